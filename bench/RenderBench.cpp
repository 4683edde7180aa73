// Rendering cost: a screen of 60 rotated, alpha-blended picture quads at 1280 x 720 headless,
// drawn through the engine (cameras, drawables, draw list, projection) and the same triangles
// straight on SDL's renderer, for the engine/raw ratio; and reading the drawn screen back.
// Still screens are drawn whole every frame (drawing only what changed off), to measure the
// drawing; one more case has one picture of the still screen pulse, drawn both ways.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720, kQuads = 60, kPicture = 128;

// A picture with soft alpha: opaque in the middle, fading out to the edge.
std::vector<uint8_t> PicturePixels() {
    std::vector<uint8_t> px(kPicture * kPicture * 4);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            float dx = (x - kPicture / 2.0f) / (kPicture / 2.0f),
                  dy = (y - kPicture / 2.0f) / (kPicture / 2.0f);
            // The distance is 0 at the centre and 1 at the middle of a side. Up to 0.2 the clamp
            // keeps alpha at 1, the middle of a side gets 0.2 (stored as 51), and a corner, about
            // 1.41 away, gets 0.
            float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &px[(y * kPicture + x) * 4];
            // Doubling fits a byte only because the picture is 128 wide: the last column gives
            // 254.
            p[0] = static_cast<uint8_t>(x * 2), p[1] = static_cast<uint8_t>(y * 2), p[2] = 180;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return px;
}

// `x` and `y` are the quad's centre in screen pixels, with y counted upwards from the bottom edge;
// both the engine and the raw SDL drawing convert from this.
struct QuadPlace {
    float x, y, size, degrees;
};

std::vector<QuadPlace> Places() {
    std::vector<QuadPlace> places;
    // Ten columns by six rows: quad 59 sits in column 9, row 5, at (1205, 640). Sides of 150
    // exceed the steps of 125 and 110, so neighbours overlap and are blended over each other.
    for (int i = 0; i < kQuads; ++i)
        places.push_back({80.0f + (i % 10) * 125.0f, 90.0f + (i / 10) * 110.0f, 150.0f, i * 17.0f});
    return places;
}

// Adds one quad per place to the draw list. The animation moves on by one step per Draw call and
// not by elapsed time, so the sequence of screens does not depend on how fast the machine is.
class Pictures : public Drawable {
  public:
    TexturePtr texture;
    std::vector<QuadPlace> places;
    float turn = 0;
    bool spin = true;
    void Draw(DrawList& list, const Camera&) override {
        for (size_t i = 0; i < places.size(); ++i) {
            const QuadPlace& p = places[i];
            // Only the first picture pulses, between 135 and 165 pixels for a size of 150. The
            // phase grows by 0.1 a call, so a full cycle takes about 63 calls.
            const float size = p.size * (pulse && i == 0 ? 1.0f + 0.1f * std::sin(pulsePhase) : 1);
            QuadDraw q;
            q.texture = texture;
            // Centred on the origin, so that the rotation in `world` turns the quad about its own
            // middle.
            q.local = {-size / 2, -size / 2, size, size};
            // Places count from the screen's bottom left corner, while the camera looks at the
            // world's origin: (80, 90) becomes (-560, -270).
            q.world = Mat4::TRS({p.x - kWidth / 2.0f, p.y - kHeight / 2.0f, 0},
                                Quat::AngleAxis(p.degrees + turn, {0, 0, 1}), Vec3::One());
            q.tint = {1, 1, 1, 0.8f};
            q.depth = static_cast<float>(i);
            list.Add(q);
        }
        // Stepped after the loop, so all quads of one call share the same turn.
        if (spin) turn += 1;
        if (pulse) pulsePhase += 0.1f;
    }
    // The first picture grows and shrinks, as a button that asks to be pressed.
    bool pulse = false;
    float pulsePhase = 0;
};

// A camera over the screen and the scattered pictures (turning, unless a benchmark says not).
Pictures* AddPictures(Engine& engine) {
    GameObject* camObject = engine.scene().CreateObject("cam");
    camObject->transform().localPosition = {0, 0, -10};
    // Half the screen's height, which makes one world unit one pixel and lets places be used as
    // pixel positions.
    camObject->AddComponent<Camera>()->orthographicSize = kHeight / 2.0f;
    auto* pictures = engine.scene().CreateObject("pictures")->AddComponent<Pictures>();
    pictures->texture = Texture::Create(kPicture, kPicture);
    pictures->texture->LoadRawTextureData(PicturePixels());
    pictures->texture->Apply();
    pictures->places = Places();
    return pictures;
}

void BM_EngineQuads(benchmark::State& state) {
    Engine engine;
    // The local keeps the renderer alive through the loop, and being declared after the engine it
    // is destroyed before it.
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    AddPictures(engine);
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_EngineQuads)->Unit(benchmark::kMillisecond);

// The same pictures upright (the widget kit's common case).
void BM_EngineUprightQuads(benchmark::State& state) {
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    Pictures* pictures = AddPictures(engine);
    for (QuadPlace& p : pictures->places) p.degrees = 0;
    pictures->spin = false;
    renderer->SetDrawOnlyChanges(false);
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_EngineUprightQuads)->Unit(benchmark::kMillisecond);

// The upright pictures with one of them pulsing: drawn whole (0) or only what changed (1).
void BM_EngineOnePulsingPicture(benchmark::State& state) {
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    Pictures* pictures = AddPictures(engine);
    // With no angles and no spin, the pulse is the only thing that changes from frame to frame.
    for (QuadPlace& p : pictures->places) p.degrees = 0;
    pictures->spin = false;
    pictures->pulse = true;
    renderer->SetDrawOnlyChanges(state.range(0) != 0);
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    // This is the last frame's count, not an average, so it can vary with the phase at which the
    // loop stopped.
    state.counters["redrawn"] = static_cast<double>(renderer->LastFrameStats().redrawnPixels);
}
BENCHMARK(BM_EngineOnePulsingPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Repeats the spinning engine scene with plain SDL calls: the same places, picture pixels, opacity
// and one degree of turn per frame. Changes to Pictures::Draw or AddPictures that alter the screen
// need the same change here, or the engine/raw ratio compares different work.
void BM_RawSdlQuads(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws into `surface`, which must therefore outlive it.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_Texture* picture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPicture, kPicture);
    std::vector<uint8_t> px = PicturePixels();
    SDL_UpdateTexture(picture, nullptr, px.data(), kPicture * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    std::vector<QuadPlace> places = Places();
    float turn = 0;
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const QuadPlace& p : places) {
            float rad = (p.degrees + turn) * 3.14159265f / 180.0f, c = std::cos(rad),
                  s = std::sin(rad);
            // Corners and texture coordinates share one order, so the picture's first row lands on
            // the quad's lower side. The indices split the four corners into two triangles along
            // the diagonal from 0 to 2.
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                float lx = corners[k][0] * p.size / 2, ly = corners[k][1] * p.size / 2;
                // Rotates the corner about the centre, then flips y because SDL counts downwards.
                // Quad 0 at turn 0 has its centre at (80, 90), so its first corner is offset by
                // (-75, -75) and lands at (5, 705).
                v[k].position = {p.x + lx * c - ly * s, kHeight - (p.y + lx * s + ly * c)};
                // 204 is 0.8 of 255, the same opacity as the engine quads' tint.
                v[k].color = {255, 255, 255, 204};
                v[k].tex_coord = {uvs[k][0], uvs[k][1]};
            }
            SDL_RenderGeometry(r, picture, v, 4, indices, 6);
        }
        // SDL may queue draw commands; the flush makes it carry them out within the iteration
        // being timed.
        SDL_RenderFlush(r);
        turn += 1;
    }
    state.counters["quads"] = kQuads;
    // Destroying the renderer also frees its textures, `target` and `picture`; the surface goes
    // last because the renderer draws into it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdlQuads)->Unit(benchmark::kMillisecond);

// The eating canvas: a full-screen textured quad mesh whose 1280 x 720 picture changes (and is
// uploaded) every frame.
void BM_EngineFullScreenCanvas(benchmark::State& state) {
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    GameObject* camObject = engine.scene().CreateObject("cam");
    camObject->transform().localPosition = {0, 0, -10};
    camObject->AddComponent<Camera>()->orthographicSize = kHeight / 2.0f;
    GameObject* canvas = engine.scene().CreateObject("canvas");
    MeshPtr mesh = Mesh::Create();
    // With the camera's half height at 360, a mesh of 1280 x 720 units centred on the origin fills
    // the screen exactly, one picture pixel to each screen pixel.
    float hw = kWidth / 2.0f, hh = kHeight / 2.0f;
    mesh->vertices = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    canvas->AddComponent<MeshFilter>()->mesh = mesh;
    auto* meshRenderer = canvas->AddComponent<MeshRenderer>();
    meshRenderer->material = Material::Create("canvas");
    TexturePtr picture = Texture::Create(kWidth, kHeight);
    picture->filterMode = FilterMode::Point;
    meshRenderer->material->SetMainTexture(picture);
    uint8_t shade = 0;
    for (auto _ : state) {
        // One changed byte is enough to make the picture differ from the previous frame; `shade`
        // wraps from 255 to 0, so two frames in a row never write the same value.
        picture->GetRawTextureData()[0] = shade++;
        picture->Apply();
        engine.RunFrame(1.0 / 60);
    }
}
BENCHMARK(BM_EngineFullScreenCanvas)->Unit(benchmark::kMillisecond);

void BM_ReadScreenIntoTexture(benchmark::State& state) {
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    // One frame is run before the loop, so the timed part is just the read back and Apply, without
    // any drawing.
    engine.RunFrame(1.0 / 60);
    TexturePtr shot = Texture::Create(kWidth, kHeight, TextureFormat::ARGB32);
    for (auto _ : state) {
        shot->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
        shot->Apply();
        benchmark::DoNotOptimize(shot->GetRawTextureData().data());
    }
}
BENCHMARK(BM_ReadScreenIntoTexture)->Unit(benchmark::kMillisecond);

}  // namespace
