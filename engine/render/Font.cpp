/*
 * Opens TTF files through SDL_ttf and turns UTF-8 text into RGBA32 textures. Load looks for a live
 * font under the same path and size first, then checks the set of failed files, and opens the file
 * last. The two tables it uses are function-local statics, so they last for the whole run. Render
 * draws each line to its own SDL surface, takes the texture's size from the results, and then
 * copies the rows in, flipped so that row 0 is the bottom.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Starts SDL_ttf on the first font that needs it. Only success is remembered: after a failed start
// the next call tries again, and logs again if that fails too.
bool EnsureTtf() {
    static bool ready = false;
    if (ready) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("render: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    ready = true;
    return true;
}

// Holds weak references, so the cache keeps no font open: a font closes when its last holder lets
// go, and the next Load for that key opens the file anew.
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> fonts;
    return fonts;
}

// Font files that did not open: each is named in the log once and not tried again this run
// (every label and size of a broken font would otherwise say the same thing again).
std::set<std::string>& FailedFiles() {
    static std::set<std::string> files;
    return files;
}

// Keeps empty pieces, because each one still takes up a line: "a\n\nb" gives "a", "", "b", and
// "a\n" gives "a", "". The result has at least one element, even for empty text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

Font::Font(std::string path_, int pixelSize, void* handle_)
    : fontPath(std::move(path_)), fontPixelSize(pixelSize), handle(handle_) {}

Font::~Font() {
    if (handle) TTF_CloseFont(static_cast<TTF_Font*>(handle));
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        Log::Error("render: font size " + std::to_string(pixelSize) + " of '" + path +
                   "' is out of range");
        return nullptr;
    }
    auto key = std::make_pair(path, pixelSize);
    // Looking up a missing key leaves an empty weak reference there, whose lock() gives null just
    // as an expired one does.
    if (auto cached = Cache()[key].lock()) return cached;
    if (FailedFiles().contains(path) || !EnsureTtf()) return nullptr;
    TTF_Font* handle = TTF_OpenFont(path.c_str(), pixelSize);
    if (!handle) {
        FailedFiles().insert(path);
        Log::Error("render: cannot open the font '" + path + "': " + TTF_GetError() +
                   "; its text is not drawn this run");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it. From here the Font owns
    // the handle and closes it in its destructor.
    std::shared_ptr<Font> font(new Font(path, pixelSize, handle));
    Cache()[key] = font;
    return font;
}

int Font::LineHeight() const {
    return TTF_FontLineSkip(static_cast<TTF_Font*>(handle));
}

TexturePtr Font::Render(const std::string& utf8) const {
    if (utf8.empty()) return nullptr;
    TTF_Font* ttf = static_cast<TTF_Font*>(handle);
    std::vector<std::string> lines = SplitLines(utf8);
    int lineHeight = std::max(1, LineHeight());
    std::vector<SDL_Surface*> surfaces;
    int width = 0;
    for (const std::string& line : lines) {
        // Stays null for an empty line but is still pushed, so that an index into surfaces remains
        // the line number that sets the vertical position.
        SDL_Surface* converted = nullptr;
        if (!line.empty()) {
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) {
                Log::Warning(std::string("render: cannot render text: ") + TTF_GetError());
                for (SDL_Surface* s : surfaces)
                    if (s) SDL_FreeSurface(s);
                return nullptr;
            }
            converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (converted) width = std::max(width, converted->w);
        }
        surfaces.push_back(converted);
    }
    int height = lineHeight * static_cast<int>(lines.size());
    if (width <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        for (SDL_Surface* s : surfaces)
            if (s) SDL_FreeSurface(s);
        if (width > 0) Log::Warning("render: text too large to render");
        return nullptr;  // nothing but line breaks shows nothing
    }
    TexturePtr texture = Texture::Create(width, height, TextureFormat::RGBA32);
    std::span<uint8_t> bytes = texture->GetRawTextureData();
    for (size_t i = 0; i < surfaces.size(); ++i) {
        SDL_Surface* s = surfaces[i];
        if (!s) continue;
        SDL_LockSurface(s);
        int rows = std::min(s->h, lineHeight);
        for (int y = 0; y < rows; ++y) {
            // Line i starts at the top; texture row 0 is the bottom.
            int destRow = height - 1 - (static_cast<int>(i) * lineHeight + y);
            if (destRow < 0) break;
            const uint8_t* src =
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            std::copy(src, src + static_cast<size_t>(s->w) * 4,
                      bytes.begin() + static_cast<size_t>(destRow) * width * 4);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    texture->name = "text";
    texture->Apply();
    return texture;
}

}  // namespace engine
