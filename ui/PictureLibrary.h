// The game's pictures by name: "button_play" is <folder>/button_play.png, "breakfast/breads/4" is
// <folder>/breakfast/breads/4.png. The default folder is the pictures/ folder of the build's
// asset folder (engine/base/InstallPaths.h): the installed one beside the program, else the
// build's data folder, where the pictures made from assets/pictures/ land at build time.
//
// A picture is decoded when it is first asked for and shared by everyone who shows it. The
// library holds it until KeepOnly lets it go (the pictures no live screen names): it is freed
// once no one else holds it, and the next Get decodes the file again, the same picture. Size
// reads the file's header alone, so sizing a widget decodes nothing.
//
// Failures: a name that is empty, absolute or climbs out of the folder ("..") logs an error; a
// missing or broken file logs once (by the PNG loader). Both give the visible placeholder
// texture (IsPlaceholder() true), which the library remembers for good (KeepOnly keeps it), so a
// missing picture costs one log line and one try.
#pragma once

#include <filesystem>
#ifndef __EMSCRIPTEN__
#include <future>
#endif
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/ImageFile.h"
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
    // Whether the picture is decoded and at hand (Get then reads no file).
    bool IsLoaded(const std::string& name) const;
    // The picture's size in pixels from its file's header (or the loaded picture); none when the
    // file is missing, is no PNG or is outside the loader's limits.
    std::optional<engine::Vec2> Size(const std::string& name);
    // Lets go of every loaded picture not named in `names` (placeholders stay remembered).
    void KeepOnly(const std::set<std::string>& names);

    // Starts decoding the picture on a thread of its own, so that no frame waits for it (in the
    // browser, which has no threads here, at once); false when it is loaded or on its way
    // already. A Get meanwhile takes that decode when it is done and otherwise decodes the file
    // itself rather than wait for a thread that runs behind the frames.
    bool DecodeAhead(const std::string& name);
    // Whether a picture decoded ahead is still on its way.
    bool IsDecoding() const { return !pending.empty(); }
    // Takes in the pictures decoded ahead that are done (held as Get holds them), and returns
    // them; a broken file logs its one line here.
    std::vector<engine::TexturePtr> TakeDecoded();
    void Clear();

  private:
    struct Entry {
        engine::TexturePtr held;                // none once let go
        std::weak_ptr<engine::Texture> shared;  // still shown by someone after it was let go
    };
    std::optional<std::filesystem::path> PathOf(const std::string& name) const;
    engine::TexturePtr Live(const std::string& name) const;
    engine::TexturePtr Adopt(const std::string& name, engine::ImageFile::DecodedPng&& decoded,
                             const std::filesystem::path& path);

    std::filesystem::path root;
    std::map<std::string, Entry> loaded;
    std::map<std::string, std::optional<engine::Vec2>> sizes;
    struct Pending {
        std::filesystem::path path;
#ifdef __EMSCRIPTEN__
        engine::ImageFile::DecodedPng decoded;  // no threads: decoded at once
#else
        std::future<engine::ImageFile::DecodedPng> decoded;
#endif
    };
    static bool IsDone(Pending& pending);
    static engine::ImageFile::DecodedPng Result(Pending& pending);
    std::map<std::string, Pending> pending;
};

}  // namespace ui
