// The game's pictures by name: "button_play" is <folder>/button_play.png, "breakfast/breads/4" is
// <folder>/breakfast/breads/4.png. The default folder is the pictures/ folder of the build's
// asset folder (engine/base/InstallPaths.h): the installed one beside the program, else the
// build's data folder, where the pictures made from assets/pictures/ land at build time. Each
// picture is loaded once and shared by everyone who shows it.
//
// Failures: a name that is empty, absolute or climbs out of the folder ("..") logs an error; a
// missing or broken file logs once (by the PNG loader). Both give the visible placeholder
// texture (IsPlaceholder() true), which the library remembers, so a missing picture costs one
// log line and one try.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace ui {

class PictureLibrary {
  public:
    explicit PictureLibrary(std::filesystem::path folder);

    // The library of the build's pictures.
    static PictureLibrary& Default();
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& folder() const { return root; }
    // Points the library at another folder and forgets what it loaded.
    void SetFolder(std::filesystem::path folder);

    engine::TexturePtr Get(const std::string& name);
    // Whether the file of this name exists (loads nothing).
    bool Has(const std::string& name) const;
    // The picture's size in pixels; none when it cannot be loaded.
    std::optional<engine::Vec2> Size(const std::string& name);
    void Clear() { loaded.clear(); }

  private:
    std::optional<std::filesystem::path> PathOf(const std::string& name) const;

    std::filesystem::path root;
    std::map<std::string, engine::TexturePtr> loaded;
};

}  // namespace ui
