// TrueType text rendered into textures (SDL2_ttf underneath), for the widget kit's labels.
//
// A font is a TTF file at one pixel size; Load caches them, so asking again for the same file and
// size returns the same font. Render turns UTF-8 text into an RGBA32 texture of white glyphs
// whose alpha is the coverage (row 0 at the bottom), one line per '\n', lines left-aligned; the
// drawer tints it. The fonts come from Debian's font packages (fonts-dejavu-core).
//
// Failures: a missing or unreadable font file logs one error, the first time it is asked for, and
// Load returns none for it, at every size, for the rest of the run; text that
// cannot be rendered logs a warning and Render returns none. Empty text renders as none, without
// a log line.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class Font {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMaxPixelSize = 512;

    static std::shared_ptr<Font> Load(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return fontPath; }
    int pixelSize() const { return fontPixelSize; }
    // Distance between the baselines of two lines, in pixels.
    int LineHeight() const;

    TexturePtr Render(const std::string& utf8) const;

  private:
    Font(std::string path, int pixelSize, void* handle);
    std::string fontPath;
    int fontPixelSize;
    void* handle;  // TTF_Font
};

}  // namespace engine
