// Camera conversions between world and screen points, and the window letterbox mapping.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Checks the arithmetic that links window pixels, game screen pixels and world points. The camera
// tests place an orthographic Camera, convert points both ways and compare them through ExpectVec.
// Others check where the screen size comes from and whether Render finds a renderer belonging to
// the camera's engine. The letterbox test needs no engine, as it works on plain sizes.
constexpr float kTolerance = 1e-3f;

void ExpectVec(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
    EXPECT_NEAR(a.z, b.z, kTolerance) << what;
}

TEST(RenderCamera, UiCameraMapsScreenHeightToTwoUnits) {
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, 1280, 720);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    GameObject* object = engine.scene().CreateObject("UICamera");
    object->transform().localPosition = {0, 0, -5};
    Camera* camera = object->AddComponent<Camera>();
    // The orthographic size is half the visible height: y runs from -1 to 1, and x from -16/9 to
    // 16/9 at this aspect.
    camera->orthographicSize = 1;
    EXPECT_EQ(camera->pixelWidth(), 1280);
    EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-6f);

    struct Case {
        Vec3 screen, world;
    };
    // Screen z is the distance in front of the camera, which stands at z = -5, so 5 gives world z
    // 0 and 10 gives 5. Height 540 maps to 540 / 360 - 1 = 0.5.
    const Case cases[] = {
        {{0, 0, 5}, {-16.0f / 9.0f, -1, 0}},
        {{1280, 720, 5}, {16.0f / 9.0f, 1, 0}},
        {{640, 360, 5}, {0, 0, 0}},
        {{640, 540, 10}, {0, 0.5f, 5}},
    };
    for (const Case& c : cases) {
        ExpectVec(camera->ScreenToWorldPoint(c.screen), c.world, "screen to world");
        ExpectVec(camera->WorldToScreenPoint(c.world), c.screen, "world to screen");
    }
    Ray ray = camera->ScreenPointToRay({640, 720, 0});
    ExpectVec(ray.origin, {0, 1, -5 + camera->nearClipPlane}, "ray origin on the near plane");
    ExpectVec(ray.direction, {0, 0, 1}, "ray direction");

    camera->SetAspect(1);
    // An aspect set by hand overrides the 1280 x 720 screen, so the right edge is at x = 1 instead
    // of 16/9.
    EXPECT_NEAR(camera->ScreenToWorldPoint({1280, 0, 0}).x, 1, kTolerance);
    // The manual aspect must be dropped first, or it would hide the 200 / 100 = 2 that comes from
    // the target texture.
    camera->ResetAspect();
    camera->targetTexture = Texture::Create(200, 100);
    EXPECT_EQ(camera->pixelHeight(), 100);
    EXPECT_NEAR(camera->aspect(), 2, 1e-6f);
}

TEST(RenderCamera, MovedAndTurnedCameraConvertsThroughItsTransform) {
    Engine engine;
    GameObject* object = engine.scene().CreateObject("cam");
    object->transform().localPosition = {100, 50, -10};
    object->transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});  // screen up is world -x
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize = 10;
    camera->SetAspect(1);
    camera->targetTexture = Texture::Create(100, 100);
    // The top edge is 10 units along the camera's up, world -x, so x is 100 - 10 = 90. The right
    // edge lies along world +y, giving 50 + 10 = 60.
    ExpectVec(camera->ScreenToWorldPoint({50, 100, 10}), {90, 50, 0}, "top centre");
    ExpectVec(camera->ScreenToWorldPoint({100, 50, 10}), {100, 60, 0}, "right centre");
    Vec3 world{93, 47, 2};
    ExpectVec(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, "round trip");
}

TEST(RenderCamera, WithoutRendererScreenSizeComesFromDefaults) {
    Engine engine;
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Camera* camera = engine.scene().CreateObject("cam")->AddComponent<Camera>();
    // With no renderer, Render reports false and must not crash.
    EXPECT_FALSE(camera->Render());
}

// A camera draws with the renderer of its own engine, not with that of a newer engine made
// while its own still lives.
TEST(RenderCamera, RendersOnlyWithItsOwnEnginesRenderer) {
    Engine first;
    Camera* camera = first.scene().CreateObject("cam")->AddComponent<Camera>();
    // The second engine is made while the first lives, so the current renderer belongs to an
    // engine other than the first camera's.
    Engine second;
    auto renderer = Renderer::CreateHeadless(second, 64, 48);
    ASSERT_TRUE(renderer);
    ASSERT_EQ(Renderer::Current(), renderer.get());
    EXPECT_FALSE(camera->Render());
    EXPECT_TRUE(second.scene().CreateObject("cam")->AddComponent<Camera>()->Render());
}

TEST(RenderLetterbox, WindowPixelsMapIntoTheGameScreenFromTheBottomLeft) {
    struct Case {
        int windowW, windowH;
        Vec2 window, game;
    };
    // A 1000 x 1000 window scales the game by 1000 / 1280 = 0.78125, so the picture is 562.5 high
    // with bars of (1000 - 562.5) / 2 = 218.75. Window y runs down and game y up: the point (10,
    // 100) gives x = 10 / 0.78125 = 12.8 and y = 720 - (100 - 218.75) / 0.78125 = 872. Points on a
    // bar are not clamped to the screen.
    const Case cases[] = {
        {1280, 720, {0, 0}, {0, 720}},  // top-left of the window: top-left of the game
        {1280, 720, {1280, 720}, {1280, 0}},
        {2560, 1440, {640, 360}, {320, 540}},   // doubled window
        {1000, 1000, {500, 500}, {640, 360}},   // bars above and below
        {1000, 1000, {0, 218.75f}, {0, 720}},   // top edge of the picture
        {1000, 1000, {10, 100}, {12.8f, 872}},  // on the top bar: outside the screen
        {2000, 720, {360, 0}, {0, 720}},        // bars left and right
        {2000, 720, {1000, 360}, {640, 360}},
    };
    for (const Case& c : cases) {
        Letterbox box{1280, 720, c.windowW, c.windowH};
        Vec2 g = box.WindowToGame(c.window);
        EXPECT_NEAR(g.x, c.game.x, kTolerance) << c.windowW << "x" << c.windowH;
        EXPECT_NEAR(g.y, c.game.y, kTolerance) << c.windowW << "x" << c.windowH;
    }
    Rect place = Letterbox{1280, 720, 1000, 1000}.Placement();
    EXPECT_NEAR(place.y, 218.75f, kTolerance);
    EXPECT_NEAR(place.width, 1000, kTolerance);
}

}  // namespace
}  // namespace engine
