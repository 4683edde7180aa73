// A material: a name, a shader name and named properties (textures and a colour) that the
// renderer reads when it draws a mesh.
//
// Shaders are known by name; each declares the properties it has:
//   "Unlit/Transparent"  _MainTex, _Color; alpha blended (the default)
//   "Unlit/Texture"      _MainTex, _Color; opaque
//   "Unlit/Color"        _Color; opaque, no texture
//   "Unlit/Masked"       _MainTex, _MaskTex, _Color; alpha blended (the mask is read by code)
// An unknown shader name logs a warning and draws like "Unlit/Transparent". SetTexture on a
// property the shader does not declare still stores it (HasProperty then answers true).
//
// Materials are shared (std::shared_ptr): renderers showing the same material show the same
// textures. A texture that was destroyed reads as none through GetTexture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    explicit Material(std::string name = "Material", std::string shaderName = "Unlit/Transparent");
    static MaterialPtr Create(std::string name = "Material",
                              std::string shaderName = "Unlit/Transparent") {
        return std::make_shared<Material>(std::move(name), std::move(shaderName));
    }

    std::string name;
    const std::string& shaderName() const { return materialShaderName; }
    void SetShader(std::string shaderName);

    bool HasProperty(const std::string& property) const;
    void SetTexture(const std::string& property, TexturePtr texture);
    // None when unset or destroyed.
    TexturePtr GetTexture(const std::string& property) const;
    std::vector<std::string> GetTexturePropertyNames() const;

    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

    // The tint "_Color", multiplied with the texture's pixels (white: unchanged).
    Color color = Color::White();
    // The draw order the material asks for (kept for the components that set it; -1: the shader's
    // own order). Copies of a material carry it along.
    int renderQueue = -1;

    bool IsAlphaBlended() const { return blended; }
    bool UsesTexture() const { return textured; }

  private:
    std::string materialShaderName;
    std::vector<std::string> declared;
    std::map<std::string, TexturePtr> textures;
    bool blended = true;
    bool textured = true;
};

}  // namespace engine
