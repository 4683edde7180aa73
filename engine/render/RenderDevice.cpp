#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Letterbox.h"

namespace engine::render {

namespace {
Uint32 SdlFormat(TextureFormat format) {
    return format == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB32;
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// SDL's software triangle filler samples a texture side of exactly 2 pixels as if it were 1
// (SDL 2.26). Such textures are uploaded with that side doubled, each pixel repeated: the
// picture looks the same at any texture coordinate.
int UploadSide(int side) {
    return side == 2 ? 4 : side;
}

// Every texture is uploaded in the game target's own layout (ARGB8888, one native 32-bit word a
// pixel): SDL's software renderer copies and blends same-layout pixels on its fast paths, and
// converts other layouts pixel by pixel on a slow general one.
constexpr Uint32 kUploadFormat = SDL_PIXELFORMAT_ARGB8888;

// Our rows run bottom-up, SDL's top-down: the upload copy flips them, rewrites each pixel in
// the upload layout (and doubles a side of 2), and tells what the alpha channel holds. It is
// made a band of rows at a time, so the copy never needs a buffer of the whole picture (a
// screen-sized canvas would keep one of several megabytes for the rest of the run).
constexpr size_t kUploadBandBytes = 256 * 1024;

struct AlphaSummary {
    bool opaque = true;  // every pixel's alpha is 255
    bool clear = true;   // every pixel's alpha is 0
};
// Upload rows [firstRow, firstRow + rows) (top-down, of the upload size) into `out`; the summary
// takes in these rows' alpha.
void PrepareUploadBand(std::span<const uint8_t> data, int w, int h, TextureFormat format,
                       int firstRow, int rows, std::vector<uint32_t>& out, AlphaSummary& summary) {
    int uw = UploadSide(w), uh = UploadSide(h);
    out.resize(static_cast<size_t>(uw) * rows);
    // Byte offsets of R, G, B and A in a source pixel: RGBA32 is R, G, B, A; ARGB32 is A, R, G, B.
    const bool rgba = format == TextureFormat::RGBA32;
    const int r = rgba ? 0 : 1, g = rgba ? 1 : 2, b = rgba ? 2 : 3, a = rgba ? 3 : 0;
    uint32_t alphaAnd = 0xff000000u, alphaOr = 0;
    for (int y = firstRow; y < firstRow + rows; ++y) {
        int sy = h - 1 - y * h / uh;
        const uint8_t* src = &data[static_cast<size_t>(sy) * w * 4];
        uint32_t* dst = &out[static_cast<size_t>(y - firstRow) * uw];
        uint32_t rowAlpha = 0xff000000u, rowAny = 0;
        if (uw == w && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            // Whole words: RGBA32 reads as A B G R (swap R and B), ARGB32 as B G R A (reverse).
            std::memcpy(dst, src, static_cast<size_t>(w) * 4);
            if (rgba) {
                // In blocks of eight, which the compiler turns into vector instructions.
                auto swap = [&](int x) {
                    const uint32_t v = dst[x];
                    dst[x] = (v & 0xff00ff00u) | ((v << 16) & 0x00ff0000u) | ((v >> 16) & 0xffu);
                    rowAlpha &= v;
                    rowAny |= v;
                };
                int x = 0;
                for (; x + 8 <= w; x += 8)
                    for (int k = 0; k < 8; ++k) swap(x + k);
                for (; x < w; ++x) swap(x);
            } else {
                auto reverse = [&](int x) {
                    dst[x] = __builtin_bswap32(dst[x]);
                    rowAlpha &= dst[x];
                    rowAny |= dst[x];
                };
                int x = 0;
                for (; x + 8 <= w; x += 8)
                    for (int k = 0; k < 8; ++k) reverse(x + k);
                for (; x < w; ++x) reverse(x);
            }
        } else if (uw == w) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = src + x * 4;
                dst[x] = uint32_t{p[a]} << 24 | uint32_t{p[r]} << 16 | uint32_t{p[g]} << 8 | p[b];
                rowAlpha &= dst[x];
                rowAny |= dst[x];
            }
        } else {
            for (int x = 0; x < uw; ++x) {
                const uint8_t* p = src + (x * w / uw) * 4;
                dst[x] = uint32_t{p[a]} << 24 | uint32_t{p[r]} << 16 | uint32_t{p[g]} << 8 | p[b];
                rowAlpha &= dst[x];
                rowAny |= dst[x];
            }
        }
        alphaAnd &= rowAlpha;
        alphaOr |= rowAny;
    }
    summary.opaque = summary.opaque && (alphaAnd & 0xff000000u) == 0xff000000u;
    summary.clear = summary.clear && (alphaOr & 0xff000000u) == 0;
}
// The same for the part `part` (SDL rows, top-down) of a picture uploaded at its own size: each
// row of the part is the picture's row h - 1 - y, from column part.x on.
void PrepareUploadPart(std::span<const uint8_t> data, int w, int h, TextureFormat format,
                       const SDL_Rect& part, std::vector<uint32_t>& out, AlphaSummary& summary) {
    out.resize(static_cast<size_t>(part.w) * part.h);
    const bool rgba = format == TextureFormat::RGBA32;
    const int r = rgba ? 0 : 1, g = rgba ? 1 : 2, b = rgba ? 2 : 3, a = rgba ? 3 : 0;
    uint32_t alphaAnd = 0xff000000u, alphaOr = 0;
    uint32_t* dst = out.data();
    for (int y = part.y; y < part.y + part.h; ++y) {
        const uint8_t* src = &data[(static_cast<size_t>(h - 1 - y) * w + part.x) * 4];
        for (int x = 0; x < part.w; ++x, src += 4, ++dst) {
            *dst = uint32_t{src[a]} << 24 | uint32_t{src[r]} << 16 | uint32_t{src[g]} << 8 | src[b];
            alphaAnd &= *dst;
            alphaOr |= *dst;
        }
    }
    summary.opaque = summary.opaque && (alphaAnd & 0xff000000u) == 0xff000000u;
    summary.clear = summary.clear && (alphaOr & 0xff000000u) == 0;
}

// Whether every pixel's alpha byte is `alpha`; stops at the first that is not.
bool AllAlpha(std::span<const uint8_t> data, TextureFormat format, uint8_t alpha) {
    for (size_t i = format == TextureFormat::RGBA32 ? 3 : 0; i < data.size(); i += 4)
        if (data[i] != alpha) return false;
    return true;
}

// SDL's software triangle filler (SDL 2.26) overflows, and writes out of bounds, on textured
// triangles that cover most of a 1280 x 720 target. Textured triangles larger than this many
// pixels on a side are split at the midpoint of their longest edge until they fit; the texture
// mapping is affine, so the pieces show exactly the same picture.
constexpr float kMaxTriangleSide = 512;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 p, Uint8 q) { return static_cast<Uint8>((p + q + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
               mid(a.color.a, b.color.a)};
    return m;
}

void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
           std::vector<SDL_Vertex>& out, int depth) {
    float minX = std::min({a.position.x, b.position.x, c.position.x});
    float maxX = std::max({a.position.x, b.position.x, c.position.x});
    float minY = std::min({a.position.y, b.position.y, c.position.y});
    float maxY = std::max({a.position.y, b.position.y, c.position.y});
    if ((maxX - minX <= kMaxTriangleSide && maxY - minY <= kMaxTriangleSide) || depth >= 12) {
        out.push_back(a), out.push_back(b), out.push_back(c);
        return;
    }
    auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    float ab = length(a, b), bc = length(b, c), ca = length(c, a);
    if (ab >= bc && ab >= ca) {
        SDL_Vertex m = Midpoint(a, b);
        Split(a, m, c, out, depth + 1), Split(m, b, c, out, depth + 1);
    } else if (bc >= ca) {
        SDL_Vertex m = Midpoint(b, c);
        Split(b, m, a, out, depth + 1), Split(m, c, a, out, depth + 1);
    } else {
        SDL_Vertex m = Midpoint(c, a);
        Split(c, m, b, out, depth + 1), Split(m, a, b, out, depth + 1);
    }
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The whole pixels that drawing between these coordinates may touch, a pixel to spare.
SDL_Rect OuterPixels(float minX, float minY, float maxX, float maxY) {
    const int x0 = static_cast<int>(std::floor(minX)) - 1;
    const int y0 = static_cast<int>(std::floor(minY)) - 1;
    const int x1 = static_cast<int>(std::ceil(maxX)) + 1;
    const int y1 = static_cast<int>(std::ceil(maxY)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect VertexBounds(const SDL_Vertex* vertices, int vertexCount) {
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    return OuterPixels(minX, minY, maxX, maxY);
}

bool NeedsSplit(const SDL_Vertex* vertices, int vertexCount) {
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x),
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y),
        maxY = std::max(maxY, vertices[i].position.y);
    }
    return maxX - minX > kMaxTriangleSide || maxY - minY > kMaxTriangleSide;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(const RendererSettings& settings) {
    if (settings.width < 1 || settings.height < 1 || settings.width > Texture::kMaxSide ||
        settings.height > Texture::kMaxSide) {
        Log::Error("render: game screen " + std::to_string(settings.width) + "x" +
                   std::to_string(settings.height) + " is out of range");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->gameWidth = settings.width;
    d->gameHeight = settings.height;
    if (settings.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("render: no video: ") + SDL_GetError());
            return nullptr;
        }
        d->videoInitialised = true;
#ifdef __EMSCRIPTEN__
        // Everything is drawn flat, into a target texture, in painter's order: the page's WebGL
        // drawing buffer needs neither depth nor stencil nor multisampling. SDL asks for a 16-bit
        // depth buffer by default, and each buffer the browser need not make shortens the
        // context's creation, one of the longest pieces of the boot. (The page's GPU warm-up
        // worker asks for the same.)
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
#endif
        Uint32 flags = settings.fixedSize ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const int windowWidth = settings.fixedSize ? settings.width : settings.windowWidth;
        const int windowHeight = settings.fixedSize ? settings.height : settings.windowHeight;
        d->window =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, windowWidth), std::max(1, windowHeight), flags);
        if (!d->window) {
            Log::Error(std::string("render: cannot open the window: ") + SDL_GetError());
            return nullptr;
        }
        d->fullscreen = settings.fullscreen;
        const OpenGlOutlook outlook = OpenGlOutlook::OfThisMachine();
        if (DrawsInSoftware(settings.windowRenderer, outlook)) {
            if (settings.windowRenderer == WindowRenderer::Auto)
                Log::Info(outlook.forcedSoftware
                              ? "render: OpenGL is set to draw in software here, so the window "
                                "draws with SDL's own software renderer"
                              : "render: no GPU device, so the window draws with SDL's own "
                                "software renderer rather than OpenGL in software");
            // Straight into the window's surface: SDL would otherwise show that surface through
            // an OpenGL context of its own, which is what the software renderer saves.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (settings.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
            d->renderer = SDL_CreateRenderer(d->window, -1, rflags);
        }
        if (!d->renderer) d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        if (SDL_RendererInfo info; d->renderer && SDL_GetRendererInfo(d->renderer, &info) == 0) {
            // SDL's software renderer names vsync among its flags, but its present never waits.
            d->presentWaitsForDisplay = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                                        (info.flags & SDL_RENDERER_SOFTWARE) == 0;
            Log::Info(std::string("render: the window draws with ") + info.name +
                      ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : " (software)"));
        }
    } else {
        // Everything is drawn into the game target, never into the renderer's own surface: a
        // pixel of it is enough, not a second screen-sized picture.
        d->surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d->surface) {
            Log::Error(std::string("render: cannot make the offscreen surface: ") + SDL_GetError());
            return nullptr;
        }
        d->renderer = SDL_CreateSoftwareRenderer(d->surface);
    }
    if (!d->renderer) {
        Log::Error(std::string("render: cannot make the SDL renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_RendererInfo info; SDL_GetRendererInfo(d->renderer, &info) == 0)
        d->keepsTargetPixels = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d->gameTarget = SDL_CreateTexture(d->renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, settings.width, settings.height);
    if (!d->gameTarget) {
        Log::Error(std::string("render: cannot make the game screen target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(d->gameTarget, SDL_BLENDMODE_NONE);
    // The finished frame is stretched into the window smoothly, not pixel by pixel.
    SDL_SetTextureScaleMode(d->gameTarget, SDL_ScaleModeLinear);
    d->UseGameTarget();
    d->Clear(Color::Black());
    return d;
}

RenderDevice::~RenderDevice() {
    for (StretchedCopy& copy : stretched) SDL_DestroyTexture(copy.gpu);
    for (auto& entry : textures)
        if (entry.second.gpu) SDL_DestroyTexture(entry.second.gpu);
    if (offscreen) SDL_DestroyTexture(offscreen);
    if (backdrop) SDL_DestroyTexture(backdrop);
    if (gameTarget) SDL_DestroyTexture(gameTarget);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderDevice::UseGameTarget() {
    SDL_SetRenderTarget(renderer, gameTarget);
    onGameTarget = true;
    currentWidth = gameWidth;
    currentHeight = gameHeight;
}

bool RenderDevice::UseOffscreenTarget(int w, int h) {
    if (w < 1 || h < 1) return false;
    if (!offscreen || offscreenWidth != w || offscreenHeight != h) {
        if (offscreen) SDL_DestroyTexture(offscreen);
        offscreen =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!offscreen) {
            Log::Error(std::string("render: cannot make an offscreen target: ") + SDL_GetError());
            offscreenWidth = offscreenHeight = 0;
            return false;
        }
        offscreenWidth = w;
        offscreenHeight = h;
    }
    SDL_SetRenderTarget(renderer, offscreen);
    onGameTarget = false;
    currentWidth = w;
    currentHeight = h;
    offscreenDrawn = true;
    return true;
}

bool RenderDevice::MakeBackdropTarget() {
    if (backdrop) return true;
    backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 gameWidth, gameHeight);
    if (!backdrop) {
        Log::Error(std::string("render: cannot make the backdrop target: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
    return true;
}

bool RenderDevice::UseBackdropTarget() {
    if (!MakeBackdropTarget()) return false;
    SDL_SetRenderTarget(renderer, backdrop);
    onGameTarget = false;
    currentWidth = gameWidth;
    currentHeight = gameHeight;
    return true;
}

void RenderDevice::DrawBackdrop() {
    if (!backdrop) return;
    itemClip.reset();
    ApplyClip();
    SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
}

void RenderDevice::ReleaseBackdrop() {
    if (backdrop) SDL_DestroyTexture(backdrop);
    backdrop = nullptr;
}

void RenderDevice::Clear(Color c) {
    itemClip.reset();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    if (damage) {
        // An unblended fill writes the very pixel value a clear does.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &*damage);
        ApplyClip();
    } else {
        SDL_RenderClear(renderer);
    }
}

void RenderDevice::SetClip(const std::optional<SDL_Rect>& clip) {
    itemClip = clip;
    ApplyClip();
}

void RenderDevice::SetDamageClip(const std::optional<SDL_Rect>& rect) {
    damage = rect;
    ApplyClip();
}

bool RenderDevice::ApplyClip() {
    std::optional<SDL_Rect> clip = itemClip;
    if (damage) clip = clip ? Intersection(*clip, *damage) : *damage;
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return true;
    }
    SDL_RenderSetClipRect(renderer, &*clip);
    return clip->w > 0 && clip->h > 0;
}

bool RenderDevice::ReachesClip(const SDL_Rect& bounds) const {
    if (!damage) return true;
    SDL_Rect reach = Intersection(bounds, *damage);
    if (itemClip) reach = Intersection(reach, *itemClip);
    return reach.w > 0 && reach.h > 0;
}

SDL_Texture* RenderDevice::Upload(const TexturePtr& texture) {
    if (!texture || texture->IsDestroyed() || texture->width() == 0 || texture->height() == 0)
        return nullptr;
    Cached& entry = textures[texture->Serial()];
    if (entry.gpu && (entry.w != texture->width() || entry.h != texture->height() ||
                      entry.format != texture->format())) {
        SDL_DestroyTexture(entry.gpu);
        entry.gpu = nullptr;
    }
    if (!entry.gpu) {
        entry.source = texture;
        entry.gpu = SDL_CreateTexture(renderer, kUploadFormat, SDL_TEXTUREACCESS_STATIC,
                                      UploadSide(texture->width()), UploadSide(texture->height()));
        if (!entry.gpu) {
            Log::Error("render: cannot upload texture '" + texture->name + "': " + SDL_GetError());
            textures.erase(texture->Serial());
            return nullptr;
        }
        entry.w = texture->width();
        entry.h = texture->height();
        entry.format = texture->format();
        entry.revision = 0;
        entry.filter = FilterMode::Trilinear;  // forces the first SetTextureScaleMode
    }
    if (entry.revision != texture->Revision() && UploadChangedPart(entry, *texture)) {
        ++uploadsSinceReset;
    } else if (entry.revision != texture->Revision()) {
        // Read through the const view: an upload leaves a file picture's pixels the file's.
        const std::span<const uint8_t> data = std::as_const(*texture).GetRawTextureData();
        const int uw = UploadSide(texture->width()), uh = UploadSide(texture->height());
        const int band = std::max(1, static_cast<int>(kUploadBandBytes / (size_t{4} * uw)));
        AlphaSummary alpha;
        for (int row = 0; row < uh; row += band) {
            const int rows = std::min(band, uh - row);
            PrepareUploadBand(data, texture->width(), texture->height(), texture->format(), row,
                              rows, uploadBuffer, alpha);
            const SDL_Rect part{0, row, uw, rows};
            SDL_UpdateTexture(entry.gpu, &part, uploadBuffer.data(), uw * 4);
        }
        entry.opaque = alpha.opaque;
        entry.clear = alpha.clear;
        entry.revision = texture->Revision();
        ++uploadsSinceReset;
        // The uploaded copy is all that draws it from now on.
        texture->DropFilePixels();
    }
    FilterMode filter =
        texture->filterMode == FilterMode::Point ? FilterMode::Point : FilterMode::Bilinear;
    if (entry.filter != filter) {
        SDL_SetTextureScaleMode(
            entry.gpu, filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        entry.filter = filter;
    }
    return entry.gpu;
}

bool RenderDevice::UploadChangedPart(Cached& entry, const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    if (entry.revision == 0 || UploadSide(w) != w || UploadSide(h) != h) return false;
    const std::optional<RectInt> changed = texture.ChangedSince(entry.revision);
    if (!changed) return false;
    entry.revision = texture.Revision();
    if (changed->width <= 0 || changed->height <= 0) return true;
    const std::span<const uint8_t> data = texture.GetRawTextureData();
    const SDL_Rect part{changed->x, h - changed->y - changed->height, changed->width,
                        changed->height};
    AlphaSummary alpha;
    PrepareUploadPart(data, w, h, texture.format(), part, uploadBuffer, alpha);
    SDL_UpdateTexture(entry.gpu, &part, uploadBuffer.data(), part.w * 4);
    // The rest is as it was: the whole picture is opaque (or clear) when the part is and the
    // rest was; a part that is makes the rest worth a look.
    entry.opaque = alpha.opaque && (entry.opaque || AllAlpha(data, texture.format(), 255));
    entry.clear = alpha.clear && (entry.clear || AllAlpha(data, texture.format(), 0));
    return true;
}

bool RenderDevice::IsUploadedOpaque(const Texture& texture) const {
    auto found = textures.find(texture.Serial());
    return found != textures.end() && found->second.gpu &&
           found->second.revision == texture.Revision() && found->second.opaque;
}

bool RenderDevice::ShowsNothingBlended(const Texture& texture) const {
    auto found = textures.find(texture.Serial());
    if (found != textures.end() && found->second.gpu &&
        found->second.revision == texture.Revision())
        return found->second.clear;
    if (!texture.HasPixelsInMemory()) return false;  // told when it is uploaded
    const std::span<const uint8_t> bytes = texture.GetRawTextureData();
    for (size_t i = texture.format() == TextureFormat::RGBA32 ? 3 : 0; i < bytes.size(); i += 4)
        if (bytes[i] != 0) return false;
    return true;
}

void RenderDevice::DrawTriangles(const TexturePtr& texture, const SDL_Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount,
                                 BlendMode blend) {
    SDL_BlendMode mode = blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SDL_Texture* gpu = nullptr;
    if (texture) {
        if (mode == SDL_BLENDMODE_BLEND && ShowsNothingBlended(*texture)) return;
        gpu = Upload(texture);
        // Blended, a picture with no pixel that is not fully transparent shows nothing.
        if (!gpu || (mode == SDL_BLENDMODE_BLEND && textures[texture->Serial()].clear)) return;
        if (preparing) return;
        SDL_SetTextureBlendMode(gpu, mode);
    } else {
        if (preparing) return;
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    if (vertexCount > 0 && !ReachesClip(VertexBounds(vertices, vertexCount))) return;
    if (gpu && vertexCount > 0 && NeedsSplit(vertices, vertexCount)) {
        splitVertices.clear();
        for (int i = 0; i + 2 < indexCount; i += 3) {
            int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
                continue;
            Split(vertices[a], vertices[b], vertices[c], splitVertices, 0);
        }
        SDL_RenderGeometry(renderer, gpu, splitVertices.data(),
                           static_cast<int>(splitVertices.size()), nullptr, 0);
        return;
    }
    SDL_RenderGeometry(renderer, gpu, vertices, vertexCount, indices, indexCount);
}

void RenderDevice::DrawRect(const TexturePtr& texture, const SDL_Rect& source,
                            const SDL_FRect& destination, SDL_Color colour, BlendMode blend) {
    SDL_BlendMode mode = blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (!texture) {
        if (preparing) return;
        if (!ReachesClip(OuterPixels(destination.x, destination.y, destination.x + destination.w,
                                     destination.y + destination.h)))
            return;
        // A full-alpha fill blends to its own colour: a plain fill is several times faster.
        if (colour.a == 255) mode = SDL_BLENDMODE_NONE;
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer, &destination);
        return;
    }
    // A copy that lands wholly outside the target (or its clip) shows nothing; SDL would still
    // scale it into a scratch surface first.
    const SDL_Rect clip = itemClip ? *itemClip : SDL_Rect{0, 0, currentWidth, currentHeight};
    if (destination.x >= clip.x + clip.w || destination.y >= clip.y + clip.h ||
        destination.x + destination.w <= clip.x || destination.y + destination.h <= clip.y)
        return;
    // Nor does one less than a whole pixel wide or high, which SDL cuts to nothing: skipping it
    // before the upload spares a picture that is not really shown (a canvas before it is sized).
    if (static_cast<int>(destination.w) < 1 || static_cast<int>(destination.h) < 1) return;
    if (mode == SDL_BLENDMODE_BLEND && ShowsNothingBlended(*texture)) return;
    SDL_Texture* gpu = Upload(texture);
    if (!gpu || (mode == SDL_BLENDMODE_BLEND && textures[texture->Serial()].clear)) return;
    // Alpha blending of an opaque picture at full alpha gives the picture itself; a plain copy
    // is several times faster on the software renderer.
    if (mode == SDL_BLENDMODE_BLEND && colour.a == 255 && textures[texture->Serial()].opaque)
        mode = SDL_BLENDMODE_NONE;
    int sx = UploadSide(texture->width()) / texture->width(),
        sy = UploadSide(texture->height()) / texture->height();
    SDL_Rect src{source.x * sx, (texture->height() - source.y - source.h) * sy, source.w * sx,
                 source.h * sy};
    // SDL's software renderer places a copy on whole pixels, cutting the fractions off.
    const SDL_Rect whole{static_cast<int>(destination.x), static_cast<int>(destination.y),
                         static_cast<int>(destination.w), static_cast<int>(destination.h)};
    SDL_Texture* drawn = gpu;
    if (whole.w != src.w || whole.h != src.h) {
        // A stretched copy cut by the clip rectangle inside the target is left to SDL, which
        // stretches only the part that shows.
        const bool crossesTarget = whole.x < 0 || whole.y < 0 || whole.x + whole.w > currentWidth ||
                                   whole.y + whole.h > currentHeight;
        const bool insideClip = whole.x >= clip.x && whole.y >= clip.y &&
                                whole.x + whole.w <= clip.x + clip.w &&
                                whole.y + whole.h <= clip.y + clip.h;
        if (crossesTarget || insideClip)
            if (SDL_Texture* copy = Stretched(texture, gpu, src, whole.w, whole.h)) drawn = copy;
    }
    if (preparing) return;
    if (damage) {
        if (!ReachesClip(whole)) return;
        const SDL_Rect shown =
            Intersection(Intersection(whole, clip), SDL_Rect{0, 0, currentWidth, currentHeight});
        if (drawn == gpu && (whole.w != src.w || whole.h != src.h) && !Contains(*damage, shown))
            clipDependentDraw = true;
    }
    SDL_SetTextureBlendMode(drawn, mode);
    SDL_SetTextureColorMod(drawn, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(drawn, colour.a);
    if (drawn == gpu) {
        SDL_RenderCopyF(renderer, gpu, &src, &destination);
    } else {
        SDL_RenderCopy(renderer, drawn, nullptr, &whole);
    }
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawn, 255);
}

SDL_Texture* RenderDevice::Stretched(const TexturePtr& texture, SDL_Texture* uploaded,
                                     const SDL_Rect& source, int w, int h) {
    // Only what SDL would stretch smoothly, at a size it can hold.
    constexpr int64_t kLargestCopy = int64_t{4096} * 4096;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(uploaded, &scale) != 0 || scale != SDL_ScaleModeLinear)
        return nullptr;
    if (w < 1 || h < 1 || int64_t{w} * h > kLargestCopy || source.w < 1 || source.h < 1)
        return nullptr;
    auto same = [&](const StretchedCopy& c) {
        return c.serial == texture->Serial() && c.revision == texture->Revision() && c.w == w &&
               c.h == h && c.source.x == source.x && c.source.y == source.y &&
               c.source.w == source.w && c.source.h == source.h;
    };
    for (StretchedCopy& copy : stretched)
        if (same(copy)) {
            copy.drawn = true;
            return copy.gpu;
        }
    StretchedCopy copy{texture->Serial(), texture->Revision(), source, w, h, nullptr, !preparing};
    if (preparing) copy.preparedFrames = kPreparedFrames;
    copy.gpu = SDL_CreateTexture(renderer, kUploadFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy.gpu) return nullptr;
    // The stretch SDL makes for a blended copy: the picture alone, no blending, no tint.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_SetRenderTarget(renderer, copy.gpu);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(uploaded, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded, 255);
    const bool made = SDL_RenderCopy(renderer, uploaded, &source, nullptr) == 0;
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    if (!made) {
        SDL_DestroyTexture(copy.gpu);
        return nullptr;
    }
    stretched.push_back(copy);
    ++stretchesSinceReset;
    return copy.gpu;
}

bool RenderDevice::PrepareStretched(const TexturePtr& texture, int w, int h) {
    SDL_Texture* gpu = Upload(texture);
    if (!gpu) return false;
    if (w == texture->width() && h == texture->height()) return true;  // drawn as it is
    // The source rectangle DrawRect gives for the whole picture.
    const SDL_Rect source{0, 0, UploadSide(texture->width()), UploadSide(texture->height())};
    SDL_Texture* copy = Stretched(texture, gpu, source, w, h);
    if (!copy) return false;
    for (StretchedCopy& made : stretched)
        if (made.gpu == copy) made.kept = true;
    return true;
}

bool RenderDevice::ReadPixels(const SDL_Rect& rect, TextureFormat format, uint8_t* out, int pitch,
                              bool bottomUp) {
    // Read in the target's own layout, which SDL copies row by row, and turn the bytes here a
    // whole pixel at a time: SDL's conversion to another layout goes channel by channel and costs
    // milliseconds on a screen-sized read. Rows wanted bottom-up are swapped in the same pass.
    const bool turnHere = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (SDL_RenderReadPixels(renderer, &rect, turnHere ? kUploadFormat : SdlFormat(format), out,
                             pitch) != 0) {
        Log::Error(std::string("render: cannot read the screen: ") + SDL_GetError());
        return false;
    }
    if (!turnHere && !bottomUp) return true;
    // ARGB8888 is the word A R G B, the bytes B G R A; RGBA32 wants R G B A (swap R and B),
    // ARGB32 wants A R G B (every byte the other way round).
    const bool rgba = format == TextureFormat::RGBA32;
    auto turn = [&](uint32_t v) {
        if (!turnHere) return v;
        return rgba ? (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16)
                    : __builtin_bswap32(v);
    };
    auto rowAt = [&](int y) { return out + static_cast<ptrdiff_t>(y) * pitch; };
    if (!bottomUp) {
        for (int y = 0; y < rect.h; ++y) {
            uint8_t* row = rowAt(y);
            for (int x = 0; x < rect.w; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, row + x * 4, 4);
                v = turn(v);
                std::memcpy(row + x * 4, &v, 4);
            }
        }
        return true;
    }
    // Row y from the top goes to row h - 1 - y, turned on the way (the middle row onto itself).
    for (int top = 0, bottom = rect.h - 1; top <= bottom; ++top, --bottom) {
        uint8_t* a = rowAt(top);
        uint8_t* b = rowAt(bottom);
        for (int x = 0; x < rect.w; ++x) {
            uint32_t va = 0, vb = 0;
            std::memcpy(&va, a + x * 4, 4);
            std::memcpy(&vb, b + x * 4, 4);
            va = turn(va);
            vb = turn(vb);
            std::memcpy(a + x * 4, &vb, 4);
            std::memcpy(b + x * 4, &va, 4);
        }
    }
    return true;
}

void RenderDevice::Present() {
    if (!window) {
        SDL_RenderFlush(renderer);  // headless: finish the frame's drawing within the frame
        return;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    Rect place = Letterbox{gameWidth, gameHeight, ow, oh}.Placement();
    SDL_FRect dst{place.x, place.y, place.width, place.height};
    SDL_RenderCopyF(renderer, gameTarget, nullptr, &dst);
    SDL_RenderPresent(renderer);
    UseGameTarget();
}

void RenderDevice::ToggleFullscreen() {
    if (!window) return;
    fullscreen = !fullscreen;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("render: cannot switch full screen: ") + SDL_GetError());
        fullscreen = !fullscreen;
    }
}

bool RenderDevice::IsFullscreen() const {
    return fullscreen;
}

Vec2 RenderDevice::WindowToScreen(Vec2 p) const {
    if (!window) return {p.x, gameHeight - p.y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return Letterbox{gameWidth, gameHeight, ww, wh}.WindowToGame(p);
}

void RenderDevice::CollectTextures(bool keepStretched) {
    std::erase_if(stretched, [&](StretchedCopy& copy) {
        if (copy.kept) {
            // Until its picture is freed or uploaded with other pixels.
            auto uploaded = textures.find(copy.serial);
            TexturePtr source =
                uploaded == textures.end() ? nullptr : uploaded->second.source.lock();
            if (source && !source->IsDestroyed() && uploaded->second.revision == copy.revision)
                return false;
        } else {
            if (keepStretched) return false;
            if (copy.drawn) {
                copy.drawn = false;
                copy.preparedFrames = 0;
                return false;
            }
            if (copy.preparedFrames > 0) {
                --copy.preparedFrames;
                return false;
            }
        }
        SDL_DestroyTexture(copy.gpu);
        return true;
    });
    // A capture now and then (the plate's picture) does not keep a screen-sized target for the
    // rest of the run; one drawn into every frame stays.
    if (offscreen && !offscreenDrawn) {
        SDL_DestroyTexture(offscreen);
        offscreen = nullptr;
        offscreenWidth = offscreenHeight = 0;
    }
    offscreenDrawn = false;
    for (auto it = textures.begin(); it != textures.end();) {
        TexturePtr source = it->second.source.lock();
        if (!source || source->IsDestroyed()) {
            if (it->second.gpu) SDL_DestroyTexture(it->second.gpu);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
