/*
 * Resolves a shader name against a fixed table and copies that entry's property list and flags
 * into the material, while textures live in a separate map keyed by property name. Switching
 * shaders replaces the copied values but leaves stored textures alone, so the property queries
 * combine both sources.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
struct ShaderInfo {
    const char* name;
    std::vector<std::string> properties;
    bool blended;
    bool textured;
};

const std::vector<ShaderInfo>& Shaders() {
    // Order matters: SetShader falls back to the first entry when a name is unknown.
    static const std::vector<ShaderInfo> shaders = {
        {"Unlit/Transparent", {"_MainTex", "_Color"}, true, true},
        {"Unlit/Texture", {"_MainTex", "_Color"}, false, true},
        {"Unlit/Color", {"_Color"}, false, false},
        {"Unlit/Masked", {"_MainTex", "_MaskTex", "_Color"}, true, true},
    };
    return shaders;
}
}  // namespace

Material::Material(std::string name_, std::string shaderName) : name(std::move(name_)) {
    SetShader(std::move(shaderName));
}

void Material::SetShader(std::string shaderName) {
    materialShaderName = std::move(shaderName);
    const auto& shaders = Shaders();
    auto it = std::find_if(shaders.begin(), shaders.end(),
                           [&](const ShaderInfo& s) { return materialShaderName == s.name; });
    if (it == shaders.end()) {
        Log::Warning("render: material '" + name + "': unknown shader '" + materialShaderName +
                     "', drawn as Unlit/Transparent");
        // Only the behaviour falls back; shaderName() still returns the unknown name.
        it = shaders.begin();
    }
    declared = it->properties;
    blended = it->blended;
    textured = it->textured;
}

bool Material::HasProperty(const std::string& property) const {
    return std::find(declared.begin(), declared.end(), property) != declared.end() ||
           textures.count(property) > 0;
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    textures[property] = std::move(texture);
}

TexturePtr Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    // The entry stays in the map, so HasProperty can answer true while this returns null.
    if (it == textures.end() || !it->second || it->second->IsDestroyed()) return nullptr;
    return it->second;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    // Declared names come first, whether set or not, without the colour. Stored extras follow in
    // map order, with no repeats.
    for (const std::string& p : declared)
        if (p != "_Color") names.push_back(p);
    for (const auto& entry : textures)
        if (std::find(names.begin(), names.end(), entry.first) == names.end())
            names.push_back(entry.first);
    return names;
}

}  // namespace engine
