/*
 * Turns picture names into shared textures, decoding a file on demand or ahead of time on a worker
 * thread. Get first asks Live for a texture still in use, then adopts a finished decode, and
 * otherwise reads the file at once; the outcome goes into `loaded`. Decodes ahead stay in
 * `pending` until they are collected, so a caller of DecodeAhead should go on calling TakeDecoded.
 * The worker gets only a copy of the path, so the maps, which have no lock, belong to the calling
 * thread.
 */
#include "ui/PictureLibrary.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/base/InstallPaths.h"
#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace ui {

#ifndef __EMSCRIPTEN__
namespace {
// A decode ahead must not hold up the frames where the decoding thread shares a core with them:
// it runs at a lower priority (on Linux the nice value is the thread's own).
void YieldToTheFrames() {
#ifdef __linux__
    // gettid names the calling thread, so this has to run inside the decode task; called elsewhere
    // it would slow that thread instead.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
}
}  // namespace
#endif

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
    Clear();
}

// The check goes by path component: "a/../b" is refused, while "a..b" passes. An absolute name has
// to be refused because operator/ would drop the root in its favour.
std::optional<std::filesystem::path> PictureLibrary::PathOf(const std::string& name) const {
    std::filesystem::path relative(name);
    bool climbs = false;
    for (const auto& part : relative)
        if (part == "..") climbs = true;
    if (name.empty() || relative.is_absolute() || climbs) return std::nullopt;
    return root / (name + ".png");
}

// Falls back to the weak reference, so a picture that KeepOnly released but a widget still shows
// is found again without a decode. A destroyed texture counts as absent.
engine::TexturePtr PictureLibrary::Live(const std::string& name) const {
    auto it = loaded.find(name);
    if (it == loaded.end()) return nullptr;
    engine::TexturePtr texture = it->second.held ? it->second.held : it->second.shared.lock();
    return texture && !texture->IsDestroyed() ? texture : nullptr;
}

void PictureLibrary::Clear() {
    // The destructor of a future from std::async blocks until its task ends, so this can stall the
    // caller for the rest of a decode.
    pending.clear();  // a decode on its way is waited for
    loaded.clear();
    sizes.clear();
}

engine::TexturePtr PictureLibrary::Adopt(const std::string& name,
                                         engine::ImageFile::DecodedPng&& decoded,
                                         const std::filesystem::path& path) {
    engine::TexturePtr texture = engine::ImageFile::ToTexture(std::move(decoded), path.string());
    if (!texture->IsPlaceholder()) {
        texture->SetPixelFile(path.string());
        texture->name = name;
    }
    // Fills both the owning and the weak reference; the weak one lets Live find the texture after
    // `held` is reset.
    loaded[name] = {texture, texture};
    return texture;
}

bool PictureLibrary::IsDone(Pending& pending) {
#ifdef __EMSCRIPTEN__
    (void)pending;
    return true;
#else
    return pending.decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#endif
}

engine::ImageFile::DecodedPng PictureLibrary::Result(Pending& pending) {
#ifdef __EMSCRIPTEN__
    return std::move(pending.decoded);
#else
    return pending.decoded.get();
#endif
}

bool PictureLibrary::DecodeAhead(const std::string& name) {
    if (Live(name) || pending.contains(name)) return false;
    std::optional<std::filesystem::path> path = PathOf(name);
    if (!path) return false;  // Get logs it
#ifdef __EMSCRIPTEN__
    pending[name] = {*path, engine::ImageFile::DecodePngFile(*path)};
#else
    // The async policy matters: a deferred task would never report ready to IsDone, and its entry
    // would stay in `pending`.
    pending[name] = {*path, std::async(std::launch::async, [file = *path] {
                         YieldToTheFrames();
                         return engine::ImageFile::DecodePngFile(file);
                     })};
#endif
    return true;
}

std::vector<engine::TexturePtr> PictureLibrary::TakeDecoded() {
    std::vector<engine::TexturePtr> taken;
    for (auto it = pending.begin(); it != pending.end();) {
        if (!IsDone(it->second)) {
            ++it;
            continue;
        }
        // A live texture wins, so that widgets already showing it and later callers share one
        // object.
        if (engine::TexturePtr live = Live(it->first)) {
            Result(it->second);  // decoded meanwhile by a Get that could not wait
        } else {
            taken.push_back(Adopt(it->first, Result(it->second), it->second.path));
        }
        it = pending.erase(it);
    }
    return taken;
}

engine::TexturePtr PictureLibrary::Get(const std::string& name) {
    if (engine::TexturePtr texture = Live(name)) {
        // Takes ownership again, since Live may have found the texture through the weak reference
        // alone.
        loaded[name].held = texture;
        return texture;
    }
    // A decode ahead still on its way may be running behind the frames (its thread runs at a
    // lower priority): the picture is decoded here instead, and that decode's result dropped.
    if (auto waiting = pending.find(name); waiting != pending.end() && IsDone(waiting->second)) {
        engine::TexturePtr texture = Adopt(name, Result(waiting->second), waiting->second.path);
        pending.erase(waiting);
        return texture;
    }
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
    // Failures are stored too, so the next Get finds the placeholder through Live and neither logs
    // nor reads again.
    loaded[name] = {texture, texture};
    return texture;
}

bool PictureLibrary::Has(const std::string& name) const {
    std::optional<std::filesystem::path> path = PathOf(name);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

bool PictureLibrary::IsLoaded(const std::string& name) const {
    return Live(name) != nullptr;
}

std::optional<engine::Vec2> PictureLibrary::Size(const std::string& name) {
    if (engine::TexturePtr texture = Live(name)) {
        if (texture->IsPlaceholder()) return std::nullopt;
        return engine::Vec2{static_cast<float>(texture->width()),
                            static_cast<float>(texture->height())};
    }
    if (auto known = sizes.find(name); known != sizes.end()) return known->second;
    std::optional<engine::Vec2> size;
    if (std::optional<std::filesystem::path> path = PathOf(name)) {
        // The signature and the header chunk are the first 33 bytes of a PNG.
        std::error_code error;
        const auto fileBytes = std::filesystem::file_size(*path, error);
        std::vector<uint8_t> head(33);
        std::ifstream in(*path, std::ios::binary);
        if (!error && fileBytes <= engine::ImageFile::kMaxFileBytes && in &&
            in.read(reinterpret_cast<char*>(head.data()),
                    static_cast<std::streamsize>(head.size())))
            if (auto header = engine::ImageFile::ReadPngSize(head))
                if (header->width >= 1 && header->height >= 1 &&
                    header->width <= static_cast<uint32_t>(engine::ImageFile::kMaxSide) &&
                    header->height <= static_cast<uint32_t>(engine::ImageFile::kMaxSide))
                    size = engine::Vec2{static_cast<float>(header->width),
                                        static_cast<float>(header->height)};
    }
    // An empty result is remembered as well, so a file that appears later is not noticed here
    // until Clear, unless Get loads it.
    sizes[name] = size;
    return size;
}

void PictureLibrary::KeepOnly(const std::set<std::string>& names) {
    // Placeholders are skipped because releasing one could make the next Get retry and log the
    // same failure.
    for (auto& [name, entry] : loaded)
        if (entry.held && !entry.held->IsPlaceholder() && !names.contains(name)) entry.held.reset();
}

}  // namespace ui
