// Paint canvas costs on the game's canvas (1886 x 1080, a 1920 x 1080 screen) and a large one
// (4096 x 4096): the circular brush at the default size and at the game's size (twice the
// screen height), a 256 x 256 brush picture stamp, building the canvas from a picture, the
// per-frame upload, the exact flood fill on a uniform and on a maze-like canvas beside OpenCV's
// cv::floodFill (4-connected, exact colour, same seed; built only where OpenCV is found) and
// beside one memset of the canvas bytes, and the whole bite frame (press, paint, upload, draw) at
// 1886 x 1080, also split into its paint and draw parts.
//
// Each fill benchmark first checks that ours and OpenCV's cover the same pixels and stops with
// an error when they do not. Reading the ratios: compare the ours/OpenCV lines of one canvas;
// the goal summary under the table (Goals.h) prints the ones the fill is held to.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "paint/BrushStamp.h"
#include "paint/CircleBrush.h"
#include "paint/EatingPaint.h"
#include "paint/FloodFill.h"
#include "paint/PaintBuffers.h"
#include "ui/PictureLibrary.h"

#ifdef BREAKFAST_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using engine::Color32;
using paint::BufferSize;
using paint::CanvasView;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1886, 1080}, {4096, 4096}};

Size SizeOf(const benchmark::State& state) {
    return kSizes[state.range(0)];
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("canvas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

std::vector<uint8_t> WhiteCanvas(Size s) {
    return std::vector<uint8_t>(BufferSize(s.width, s.height), 255);
}

// ---- brushes ----

void BM_DrawCircle(benchmark::State& state) {
    const Size s = SizeOf(state);
    std::vector<uint8_t> pixels = WhiteCanvas(s);
    const paint::CircleBrush brush{
        static_cast<int32_t>(state.range(1)), {255, 0, 0, 255}, true, 0.5f, false};
    for (auto _ : state) {
        paint::DrawCircle(CanvasView::Of(pixels, s.width, s.height), s.width / 2, s.height / 2,
                          brush);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + " brushSize " +
                   std::to_string(state.range(1)));
}
BENCHMARK(BM_DrawCircle)
    ->ArgNames({"canvas", "brushSize"})
    ->Args({0, 24})
    ->Args({0, 2160})
    ->Args({1, 24})
    ->Args({1, 2160})
    ->Unit(benchmark::kMicrosecond);

void BM_CustomBrushStamp(benchmark::State& state) {
    const Size s = SizeOf(state);
    std::vector<uint8_t> pixels = WhiteCanvas(s);
    // A round bite: opaque inside, soft edge of low alpha values, transparent corners.
    std::vector<uint8_t> brush(BufferSize(256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = std::hypot(x - 127.5f, y - 127.5f);
            uint8_t* p = &brush[(x + y * 256) * 4];
            p[0] = 90, p[1] = 60, p[2] = 30;
            p[3] = d < 110 ? 255 : d < 128 ? static_cast<uint8_t>(1 + (128 - d) / 18) : 0;
        }
    paint::CustomBrushStamp stamp;
    stamp.useCustomBrushAlpha = state.range(1) != 0;
    stamp.useAdditiveColors = state.range(1) != 0;
    stamp.customBrushWidthHalf = 128;
    stamp.texWidthMinusCustomBrushWidth = s.width - 256;
    stamp.texHeightMinusCustomBrushHeight = s.height - 256;
    for (auto _ : state) {
        paint::DrawCustomBrush(CanvasView::Of(pixels, s.width, s.height),
                               paint::ImageView::Of(brush, 256, 256), s.width / 2, s.height / 2,
                               stamp);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(stamp.useAdditiveColors ? "blend by brush alpha" : "hole");
}
BENCHMARK(BM_CustomBrushStamp)
    ->ArgNames({"canvas", "blend"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// ---- the component ----

// A headless scene with the canvas component on a quad of its own (no quad is rebuilt, so
// repeated initializations add nothing to the scene).
struct CanvasScene {
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Input input;
    engine::InputSourceScripted script;
    engine::MaterialPtr material;
    paint::EatingPaint* paint = nullptr;

    CanvasScene(int screenWidth, int screenHeight, engine::TexturePtr picture) {
        engine::Log::SetEchoToStandardError(false);
        renderer = engine::Renderer::CreateHeadless(engine, screenWidth, screenHeight);
        engine.services().input = &input;
        engine.AddHook(engine::FrameStep::BeginFrame, [this] { input.BeginFrame(script); });
        engine::GameObject* cameraObject = engine.scene().CreateObject("PaintCamera");
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 1;

        engine::GameObject* canvas = engine.scene().CreateObject("EatingCanvas");
        canvas->layer = 8;
        canvas->SetActive(false);
        material = engine::Material::Create("EatingCanvas", "Unlit/Texture");
        material->SetMainTexture(picture);
        canvas->AddComponent<engine::MeshRenderer>()->material = material;
        const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
        canvas->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Quad(2 * aspect, 2);
        canvas->AddComponent<engine::MeshCollider>();
        paint = canvas->AddComponent<paint::EatingPaint>();
        paint->createCanvasMesh = false;
        paint->connectBrushStokes = false;
        paint->paintLayerMask = engine::Physics::LayerBit(8);
        canvas->SetActive(true);
    }
    ~CanvasScene() { engine::Log::SetEchoToStandardError(true); }
};

engine::TexturePtr Picture(Size s) {
    engine::TexturePtr t = engine::Texture::Create(s.width, s.height);
    auto raw = t->GetRawTextureData();
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    t->Apply();
    return t;
}

void BM_InitializeEverythingFromPicture(benchmark::State& state) {
    const Size s = SizeOf(state);
    engine::TexturePtr picture = Picture(s);
    CanvasScene scene(1920, 1080, picture);
    for (auto _ : state) {
        scene.material->SetMainTexture(picture);
        scene.paint->InitializeEverything();
        benchmark::DoNotOptimize(scene.paint->pixels.data());
    }
    if (scene.paint->texWidth != s.width)
        state.SkipWithError("the canvas did not take the picture's size");
}
BENCHMARK(BM_InitializeEverythingFromPicture)->Apply(SizeArgs);

void BM_UpdateTexture(benchmark::State& state) {
    const Size s = SizeOf(state);
    CanvasScene scene(1920, 1080, Picture(s));
    for (auto _ : state) {
        scene.paint->textureNeedsUpdate = true;
        scene.paint->UpdateTexture();
        benchmark::DoNotOptimize(scene.paint->tex->GetRawTextureData().data());
    }
}
BENCHMARK(BM_UpdateTexture)->Apply(SizeArgs);

// A press on the eating canvas at 1920 x 1080: the frame of the press takes the bite (a
// 256 x 256 brush picture, cut as a hole), uploads the canvas and draws the screen. The release
// frame in between is not timed.
void BM_BiteFrame(benchmark::State& state) {
    CanvasScene scene(1920, 1080, Picture({1886, 1080}));
    engine::TexturePtr brush = engine::Texture::Create(256, 256);
    auto raw = brush->GetRawTextureData();
    for (size_t i = 0; i < raw.size(); i += 4) raw[i + 3] = (i / 4) % 3 == 0 ? 0 : 255;
    brush->Apply();
    paint::EatingPaint& p = *scene.paint;
    p.customBrushes = {brush};
    p.drawMode = paint::DrawMode1::CustomBrush;
    p.useCustomBrushAlpha = false;
    p.useAdditiveColors = false;
    scene.material->SetMainTexture(Picture({1886, 1080}));
    p.InitializeEverything();
    p.ReadCurrentCustomBrush();
    scene.engine.RunFrame(1.0 / 60);  // start hooks
    std::mt19937 rng(7);
    for (auto _ : state) {
        const engine::Vec2 at{static_cast<float>(rng() % 1800 + 40),
                              static_cast<float>(rng() % 1000 + 40)};
        scene.script.QueueDown(scene.script.NextFrame(), at);
        scene.script.QueueUp(scene.script.NextFrame() + 1, at);
        scene.engine.RunFrame(1.0 / 60);  // press: bite, upload, draw
        state.PauseTiming();
        scene.engine.RunFrame(1.0 / 60);  // release
        state.ResumeTiming();
    }
    if (p.isPaintEnable == false) state.SkipWithError("the press was never released");
}
BENCHMARK(BM_BiteFrame)->Unit(benchmark::kMicrosecond);

// The bite frame split in two, timed from inside the frame: from the start of the frame to the
// end of the late per-frame hooks (input read, the press's ray, the bite stamped, the canvas
// copied into its texture: "paint_us") and from there to the end of the draw step (the renderer
// sends the changed texture to SDL and draws the screen: "draw_us"). The bite brush is the game's
// picture at this screen size ("eating/bite", 256 x 256).
class FrameMark : public engine::Component {
  public:
    std::chrono::steady_clock::time_point painted;

  protected:
    void LateUpdate() override { painted = std::chrono::steady_clock::now(); }
};

void BM_BiteFrameSplit(benchmark::State& state) {
    CanvasScene scene(1920, 1080, Picture({1886, 1080}));
    engine::TexturePtr brush = ui::PictureLibrary::Default().Get("eating/bite");
    if (!brush || brush->IsPlaceholder() || brush->width() != 256) {
        state.SkipWithError("the bite picture is not in the build");
        return;
    }
    paint::EatingPaint& p = *scene.paint;
    p.customBrushes = {brush};
    p.drawMode = paint::DrawMode1::CustomBrush;
    p.useCustomBrushAlpha = false;
    p.useAdditiveColors = false;
    scene.material->SetMainTexture(Picture({1886, 1080}));
    p.InitializeEverything();
    p.ReadCurrentCustomBrush();
    auto* mark = scene.engine.scene().CreateObject("FrameMark")->AddComponent<FrameMark>();
    using Clock = std::chrono::steady_clock;
    Clock::time_point begun, drawn;
    scene.engine.AddHook(engine::FrameStep::BeginFrame, [&] { begun = Clock::now(); });
    scene.engine.AddHook(engine::FrameStep::Draw,
                         [&] { drawn = Clock::now(); });  // after the renderer's
    scene.engine.RunFrame(1.0 / 60);                      // start hooks
    std::mt19937 rng(7);
    double paintSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
        const engine::Vec2 at{static_cast<float>(rng() % 1800 + 40),
                              static_cast<float>(rng() % 1000 + 40)};
        scene.script.QueueDown(scene.script.NextFrame(), at);
        scene.script.QueueUp(scene.script.NextFrame() + 1, at);
        scene.engine.RunFrame(1.0 / 60);  // press: bite, copy, draw
        const double painted = std::chrono::duration<double>(mark->painted - begun).count();
        const double drawing = std::chrono::duration<double>(drawn - mark->painted).count();
        paintSeconds += painted;
        drawSeconds += drawing;
        state.SetIterationTime(painted + drawing);
        scene.engine.RunFrame(1.0 / 60);  // release (not timed)
    }
    state.counters["paint_us"] =
        benchmark::Counter(paintSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["draw_us"] =
        benchmark::Counter(drawSeconds * 1e6, benchmark::Counter::kAvgIterations);
    if (!p.isPaintEnable) state.SkipWithError("the press was never released");
}
BENCHMARK(BM_BiteFrameSplit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same scene's frame without a press: what the bite frame costs beyond drawing the screen.
void BM_IdleFrame(benchmark::State& state) {
    CanvasScene scene(1920, 1080, Picture({1886, 1080}));
    scene.engine.RunFrame(1.0 / 60);
    for (auto _ : state) scene.engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// ---- flood fills ----

// Two colours: a perfect maze of one-pixel corridors and walls on a grid of two-pixel cells,
// carved from cell (0, 0) with a fixed seed. Every corridor pixel is one region, a fill from
// (0, 0) walks all of them through very many short spans.
std::vector<uint8_t> MazeMask(Size s) {
    const int cw = (s.width + 1) / 2, ch = (s.height + 1) / 2;
    std::vector<uint8_t> open(static_cast<size_t>(s.width) * s.height, 0);
    std::vector<uint8_t> seen(static_cast<size_t>(cw) * ch, 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    open[0] = 1;
    std::mt19937 rng(2024);
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + dx[k], ny = cy + dy[k];
            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && 2 * nx < s.width && 2 * ny < s.height &&
                !seen[nx + ny * cw])
                options[count++] = k;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int k = options[rng() % count];
        const int nx = cx + dx[k], ny = cy + dy[k];
        seen[nx + ny * cw] = 1;
        open[(2 * cx + dx[k]) + (2 * cy + dy[k]) * static_cast<size_t>(s.width)] = 1;
        open[2 * nx + 2 * ny * static_cast<size_t>(s.width)] = 1;
        stack.push_back({nx, ny});
    }
    return open;
}

struct FillFixture {
    Size size;
    std::vector<uint8_t> rgba;  // the canvas: white corridors (or all white), black walls
    std::vector<uint8_t> open;  // 1 where the canvas is white
};

FillFixture MakeFixture(Size s, bool maze) {
    FillFixture f{s, {}, {}};
    f.open = maze ? MazeMask(s) : std::vector<uint8_t>(static_cast<size_t>(s.width) * s.height, 1);
    f.rgba.resize(BufferSize(s.width, s.height));
    for (size_t i = 0; i < f.open.size(); ++i) {
        const uint8_t v = f.open[i] ? 255 : 0;
        f.rgba[i * 4 + 0] = v, f.rgba[i * 4 + 1] = v, f.rgba[i * 4 + 2] = v,
                       f.rgba[i * 4 + 3] = 255;
    }
    return f;
}

const char* FixtureName(bool maze) {
    return maze ? "maze" : "uniform";
}

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// Our FloodFill, alternating the paint colour so that every round fills the whole region again.
void BM_FloodFill(benchmark::State& state) {
    const Size s = SizeOf(state);
    const bool maze = state.range(1) != 0;
    FillFixture f = MakeFixture(s, maze);
    std::vector<uint8_t> none;
    const paint::FillBuffers buffers{&f.rgba, &none, &none, s.width, s.height};
    paint::FillSettings settings;
    bool toRed = true;
    size_t written = 0;
    for (auto _ : state) {
        settings.paintColor = toRed ? kRed : kWhite;
        written = paint::RunFill(paint::FillVariant::FloodFill, buffers, 0, 0, settings).written;
        toRed = !toRed;
        benchmark::DoNotOptimize(f.rgba.data());
    }
    state.counters["pixels"] = static_cast<double>(written);
    state.SetLabel(std::string(FixtureName(maze)) + " " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
}
BENCHMARK(BM_FloodFill)
    ->ArgNames({"canvas", "maze"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// One memset over the same canvas bytes, the floor for a fill of a uniform canvas: it writes
// every byte once and reads none. It alternates the value like the fill alternates its colour.
void BM_CanvasMemset(benchmark::State& state) {
    const Size s = SizeOf(state);
    std::vector<uint8_t> bytes = MakeFixture(s, false).rgba;
    int value = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), value, bytes.size());
        value ^= 255;
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("uniform " + std::to_string(s.width) + "x" + std::to_string(s.height));
}
BENCHMARK(BM_CanvasMemset)->Apply(SizeArgs);

#ifdef BREAKFAST_HAVE_OPENCV

// The pixels a fill from (0, 0) paints with our FloodFill, as a 0/1 map.
std::vector<uint8_t> OurRegion(const FillFixture& f) {
    std::vector<uint8_t> rgba = f.rgba;
    std::vector<uint8_t> none;
    paint::FillSettings settings;
    settings.paintColor = kRed;
    paint::RunFill(paint::FillVariant::FloodFill,
                   {&rgba, &none, &none, f.size.width, f.size.height}, 0, 0, settings);
    std::vector<uint8_t> region(f.open.size());
    for (size_t i = 0; i < region.size(); ++i)
        region[i] = std::memcmp(&rgba[i * 4], &f.rgba[i * 4], 4) != 0;
    return region;
}

// OpenCV's picture: bottom row first like ours (the seed (0, 0) is the same pixel either way).
cv::Mat OpenCvPicture(const FillFixture& f, bool threeChannels) {
    const Size s = f.size;
    cv::Mat m(s.height, s.width, threeChannels ? CV_8UC3 : CV_8UC1);
    for (int y = 0; y < s.height; ++y) {
        uint8_t* row = m.ptr<uint8_t>(y);
        for (int x = 0; x < s.width; ++x) {
            const uint8_t* p =
                &f.rgba[(static_cast<size_t>(x) + static_cast<size_t>(y) * s.width) * 4];
            if (threeChannels) {
                row[x * 3 + 0] = p[2], row[x * 3 + 1] = p[1], row[x * 3 + 2] = p[0];
            } else {
                row[x] = p[0];
            }
        }
    }
    return m;
}

cv::Scalar NewValue(bool threeChannels, bool toRed) {
    if (threeChannels) return toRed ? cv::Scalar(0, 0, 255) : cv::Scalar(255, 255, 255);
    return toRed ? cv::Scalar(128) : cv::Scalar(255);
}

void BM_OpenCvFloodFill(benchmark::State& state) {
    const Size s = SizeOf(state);
    const bool maze = state.range(1) != 0;
    const bool threeChannels = state.range(2) == 3;
    const FillFixture f = MakeFixture(s, maze);
    cv::Mat picture = OpenCvPicture(f, threeChannels);

    // Both fills must cover the same pixels.
    {
        cv::Mat copy = picture.clone();
        cv::floodFill(copy, cv::Point(0, 0), NewValue(threeChannels, true), nullptr, cv::Scalar(),
                      cv::Scalar(), 4);
        const std::vector<uint8_t> ours = OurRegion(f);
        cv::Mat changed;
        cv::compare(copy, picture, changed, cv::CMP_NE);
        if (threeChannels) cv::transform(changed, changed, cv::Matx13f(1, 1, 1));
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if ((changed.at<uint8_t>(y, x) != 0) !=
                    (ours[x + static_cast<size_t>(y) * s.width] != 0)) {
                    state.SkipWithError("OpenCV's fill and ours cover different pixels");
                    return;
                }
    }

    bool toRed = true;
    for (auto _ : state) {
        cv::floodFill(picture, cv::Point(0, 0), NewValue(threeChannels, toRed), nullptr,
                      cv::Scalar(), cv::Scalar(), 4);
        toRed = !toRed;
        benchmark::DoNotOptimize(picture.data);
    }
    state.SetLabel(std::string(FixtureName(maze)) + " " + std::to_string(s.width) + "x" +
                   std::to_string(s.height) + (threeChannels ? " 8UC3" : " 8UC1"));
}
BENCHMARK(BM_OpenCvFloodFill)
    ->ArgNames({"canvas", "maze", "channels"})
    ->Args({0, 0, 3})
    ->Args({0, 0, 1})
    ->Args({0, 1, 3})
    ->Args({0, 1, 1})
    ->Args({1, 0, 3})
    ->Args({1, 0, 1})
    ->Args({1, 1, 3})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

#endif  // BREAKFAST_HAVE_OPENCV

}  // namespace
