/*
 * Turns picture names into textures kept in a map by name. Get looks in `loaded` first and goes to
 * the disk only when the name is new or its texture was destroyed. PathOf decides which names are
 * valid, for Get and Has alike, and Size goes through Get.
 */
#include "ui/PictureLibrary.h"

#include "engine/base/InstallPaths.h"
#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace ui {

PictureLibrary::PictureLibrary(std::filesystem::path folder) : root(std::move(folder)) {}

std::filesystem::path PictureLibrary::DefaultFolder() {
    return engine::InstallPaths::AssetFolder() / "pictures";
}

PictureLibrary& PictureLibrary::Default() {
    static PictureLibrary library(DefaultFolder());
    return library;
}

void PictureLibrary::SetFolder(std::filesystem::path folder) {
    root = std::move(folder);
    // Entries are keyed by name, not by path, so keeping them would go on serving the old folder's
    // pictures.
    loaded.clear();
}

std::optional<std::filesystem::path> PictureLibrary::PathOf(const std::string& name) const {
    std::filesystem::path relative(name);
    bool climbs = false;
    // Any ".." part refuses the name, even in "a/../b", which would stay inside the folder.
    for (const auto& part : relative)
        if (part == "..") climbs = true;
    if (name.empty() || relative.is_absolute() || climbs) return std::nullopt;
    // The extension is appended, not replaced: "icon.small" gives icon.small.png.
    return root / (name + ".png");
}

engine::TexturePtr PictureLibrary::Get(const std::string& name) {
    if (auto it = loaded.find(name); it != loaded.end() && !it->second->IsDestroyed())
        return it->second;
    std::optional<std::filesystem::path> path = PathOf(name);
    engine::TexturePtr texture;
    if (!path) {
        engine::Log::Error("ui: '" + name + "' is not a picture name");
        texture = engine::Texture::Placeholder();
    } else {
        texture = engine::ImageFile::LoadPng(*path);
        if (texture && !texture->IsPlaceholder()) texture->name = name;
    }
    if (!texture) texture = engine::Texture::Placeholder();
    // Placeholders are stored too, so a failed name is not tried again until SetFolder or Clear.
    loaded[name] = texture;
    return texture;
}

bool PictureLibrary::Has(const std::string& name) const {
    std::optional<std::filesystem::path> path = PathOf(name);
    // With an error code the check returns false on a failure instead of throwing.
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<engine::Vec2> PictureLibrary::Size(const std::string& name) {
    engine::TexturePtr texture = Get(name);
    if (!texture || texture->IsPlaceholder()) return std::nullopt;
    return engine::Vec2{static_cast<float>(texture->width()),
                        static_cast<float>(texture->height())};
}

}  // namespace ui
