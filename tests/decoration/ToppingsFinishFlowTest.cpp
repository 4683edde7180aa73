// The finish flow on a small drawn screen: a panel of 800.5 by 600 units captured from the
// screen's bottom-left corner after the frame is drawn, with the objects to turn off already
// hidden; the canvas scale; eating 0.1 s later with the kept picture replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "decoration/PlateKeeper.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "paint/EatingPaint.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "ui/UIPanel.h"

namespace decoration {
namespace {

TEST(FinishFlowNumbers, PanelSizesAreLoggedInTheGeneralFormatAndReadRoundedUp) {
    struct Logged {
        float value;
        const char* text;
    } logged[] = {
        {800.5f, "800.5"}, {600, "600"}, {1280, "1280"}, {1234.5678f, "1234.568"}, {1e8f, "1e+08"}};
    for (const Logged& c : logged)
        EXPECT_EQ(ToppingsSceneOne_Breakfast::PanelNumber(c.value), c.text);

    // Pixels are units divided by units per pixel, rounded up: 800.5 / 1 gives 801, and 1280 /
    // (720 / 1080) gives 1920. That last ratio is not exact in a float, so the 1920 and 1080 rows
    // also catch a stray rounding up to one pixel more. Zero, negative and NaN sizes give 0, and a
    // scale of 0 leaves the units as they are.
    struct Read {
        float units, unitsPerPixel;
        int pixels;
    } reads[] = {
        {800.5f, 1, 801},
        {600, 1, 600},
        {1280, 720.0f / 1080.0f, 1920},
        {720, 720.0f / 1080.0f, 1080},
        {0, 1, 0},
        {-4, 1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 1, 0},
        {100, 0, 100},
    };
    for (const Read& c : reads)
        EXPECT_EQ(ToppingsSceneOne_Breakfast::CapturePixels(c.units, c.unitsPerPixel), c.pixels)
            << c.units << " units at " << c.unitsPerPixel;
}

// A 900x640 screen seen by an orthographic camera (320 pixels per world unit, blue background),
// a screen panel of 800.5 x 600 with a red square to turn off at the screen's centre and a green
// square under its child "breakfast", and a disabled canvas.
class FinishFlow : public ::testing::Test {
  protected:
    FinishFlow() {
        renderer = engine::Renderer::CreateHeadless(world.engine, 900, 640);
        engine::GameObject* managerObject = world.scene().CreateObject("GameManager");
        managerObject->tag = std::string(game::GameManager::kTag);
        manager = managerObject->AddComponent<game::GameManager>();

        engine::GameObject* cameraObject = world.scene().CreateObject("Camera");
        cameraObject->tag = "Camera";
        cameraObject->transform().localPosition = {0, 0, -10};
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // Half the view's height in world units, so 640 pixels cover 2 units. The pixel positions
        // probed by the tests depend on this.
        camera->orthographicSize = 1;
        camera->backgroundColor = {0, 0, 1, 1};

        engine::GameObject* screenObject = world.scene().CreateObject("Decoration");
        auto* panel = screenObject->AddComponent<ui::UIPanel>();
        panel->clipping = true;
        // The half unit tells the two uses of the width apart: the capture rounds it up to 801
        // pixels, while the canvas scale is worked out from 800.5 itself.
        panel->clipSize = {800.5f, 600};
        screen = screenObject->AddComponent<ToppingsSceneOne_Breakfast>();
        red = Square(screenObject, "Button", {0, 0}, {1, 0, 0, 1});
        screen->itemToTurnoff = {engine::Ref<engine::GameObject>(red)};
        breakfast = world.scene().CreateObject("breakfast", screenObject);
        // Lands at pixel 450 - 0.8 * 320 = 194 across and 320 - 0.6 * 320 = 128 up from the
        // bottom. Moving it means changing each probe at (194, 128).
        food = Square(breakfast, "Food", {-0.8f, -0.6f}, {0, 1, 0, 1});
        finalBtn = world.scene().CreateObject("finalBtn", screenObject);
        // Starts inactive because the tests read its activation as the sign that eating has begun.
        finalBtn->SetActive(false);
        screen->finalBtn = finalBtn;

        engine::GameObject* canvasObject = world.scene().CreateObject("Canvas", screenObject);
        canvasObject->SetActive(false);  // its settings go in before its creation hook
        canvasObject->transform().localPosition = {0, 0, 5};
        // Well under a pixel in size until the finish flow scales it by 1024 and more.
        canvasObject->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Quad(0.001f, 0.001f);
        canvasMaterial = engine::Material::Create("EatingCanvas");
        canvasObject->AddComponent<engine::MeshRenderer>()->material = canvasMaterial;
        canvas = canvasObject->AddComponent<paint::EatingPaint>();
        canvas->createCanvasMesh = false;
        canvas->connectBrushStokes = false;
        engine::TexturePtr brush = engine::Texture::Create(4, 4);
        canvas->customBrushes = {brush};
        // Only the component is switched off, the object itself goes active below; the finish flow
        // has to enable it, which the capture test checks.
        canvas->SetEnabled(false);
        screen->mpaint = canvas;
        canvasObject->SetActive(true);
        world.Frames(2);
    }

    // The unlit material puts the exact colour on the screen, so the tests can compare pixels for
    // equality. Each square has a material of its own.
    engine::GameObject* Square(engine::GameObject* parent, const char* name, engine::Vec2 at,
                               engine::Color colour) {
        engine::GameObject* object = world.scene().CreateObject(name, parent);
        object->transform().localPosition = {at.x, at.y, 0};
        object->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Quad(0.25f, 0.25f);
        auto material = engine::Material::Create(name, "Unlit/Color");
        material->color = colour;
        object->AddComponent<engine::MeshRenderer>()->material = material;
        return object;
    }

    // Declared first so that it is destroyed last: the renderer is made on its engine, and the raw
    // pointers below point at objects of its scene, which the fixture never deletes.
    testsupport::HeadlessWorld world;
    std::unique_ptr<engine::Renderer> renderer;
    game::GameManager* manager = nullptr;
    ToppingsSceneOne_Breakfast* screen = nullptr;
    engine::GameObject* red = nullptr;
    engine::GameObject* breakfast = nullptr;
    engine::GameObject* food = nullptr;
    engine::GameObject* finalBtn = nullptr;
    engine::MaterialPtr canvasMaterial;
    paint::EatingPaint* canvas = nullptr;
};

TEST_F(FinishFlow, CapturesTheDrawnPanelAreaWithoutTheHiddenObjectsThenEatsAfterATenthOfASecond) {
    // This reference keeps the texture object alive after the manager drops it, so that
    // IsDestroyed can still be asked.
    const engine::TexturePtr previous = engine::Texture::Create(2, 2);
    manager->breakfastImage = previous;
    engine::LogCapture log;
    screen->NextBtnClicked();
    EXPECT_FALSE(red->activeSelf()) << "hidden at once, before the frame is drawn";
    world.Frames(1);

    EXPECT_TRUE(log.Contains("\"PanelWidth800.5\""));
    EXPECT_TRUE(log.Contains("\"PanelHeight600\""));
    ASSERT_TRUE(screen->tex);
    EXPECT_EQ(screen->tex->width(), 801);
    EXPECT_EQ(screen->tex->height(), 600);
    EXPECT_EQ(screen->tex->format(), engine::TextureFormat::ARGB32);
    const engine::Color32 blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(screen->tex->GetPixel32(450, 320), blue)
        << "the red square was hidden before drawing";
    EXPECT_EQ(screen->tex->GetPixel32(194, 128), green) << "the breakfast is in the picture";
    // The last column and row of the capture. The screen is 900 wide, so the column gained by
    // rounding up holds real background.
    EXPECT_EQ(screen->tex->GetPixel32(800, 599), blue);
    const engine::Vec3 scale = canvas->transform().localScale;
    // About 1366.19; a width of 801 would give 1367.04. The comparison is exact, so the divisions
    // stay in this order.
    EXPECT_EQ(scale.x, 1024.0f / (600.0f / 800.5f));
    EXPECT_EQ(scale.y, 1024.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(finalBtn->activeSelf()) << "eating waits 0.1 s";
    EXPECT_FALSE(previous->IsDestroyed());

    world.Frames(6);
    EXPECT_TRUE(previous->IsDestroyed());
    ASSERT_TRUE(manager->breakfastImage);
    // The manager must get a texture of its own with the same content, not the screen's capture.
    EXPECT_NE(manager->breakfastImage, screen->tex);
    EXPECT_EQ(manager->breakfastImage->GetPixel32(194, 128), green);
    EXPECT_EQ(canvas->texWidth, 801);
    EXPECT_EQ(canvas->texHeight, 600);
    EXPECT_EQ(canvas->customBrushWidth, 4) << "the brush is read for the new canvas";
    EXPECT_EQ(canvas->texWidthMinusCustomBrushWidth, 797);
    // Four bytes a pixel, rows from the bottom: (128 * 801 + 194) * 4 = 410888 is the pixel's
    // first byte, and the next one is its green.
    EXPECT_EQ(canvas->pixels[(128 * 801 + 194) * 4 + 1], 255) << "the canvas holds the picture";
    EXPECT_EQ(canvasMaterial->mainTexture(), canvas->tex);
    EXPECT_TRUE(finalBtn->activeSelf());
    EXPECT_FALSE(breakfast->activeSelf());
}

TEST_F(FinishFlow, TheFoodIsToldFromThePlateByTheFrameAfterEatingStarts) {
    // The work after the capture goes a step a frame; the food, which only the bites read,
    // comes last, and must still be known before the first bite can land.
    screen->mainCamera = world.scene().FindWithTag("Camera")->GetComponent<engine::Camera>();
    screen->eatenFood = {engine::Ref<engine::GameObject>(food)};
    screen->NextBtnClicked();
    int frames = 0;
    // The bound ends the loop if eating never starts; the assertion after it then fails.
    while (!finalBtn->activeSelf() && frames < 10) {
        world.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(finalBtn->activeSelf());
    EXPECT_EQ(frames, 6) << "the tap's frame and five more: 0.1 s at 60 frames a second";
    world.Frames(1);
    ASSERT_EQ(screen->foodPixels.size(), size_t{801} * 600);
    // One entry per captured pixel, in the capture's row order, so the index is the canvas one
    // without the factor of four.
    EXPECT_NE(screen->foodPixels[128 * 801 + 194], 0) << "the green square is food";
    EXPECT_EQ(screen->foodPixels[320 * 801 + 450], 0) << "the background is not";
    EXPECT_EQ(canvasMaterial->mainTexture(), canvas->tex);
}

// The screen's plate keeper gets the capture as eating starts and keeps it in the gallery.
TEST_F(FinishFlow, TheEatenPlateIsKeptInTheGalleryOnceEatingHasStarted) {
    // Local to the test, so it goes before the fixture's world does; the loop below must see the
    // keeping finished first.
    testsupport::TempFolder data;
    // Must come before the tap, so that the plate is written under this folder.
    world.application.SetPersistentDataPath(data.path.string());
    auto* keeper = screen->gameObject()->AddComponent<PlateKeeper>();
    screen->NextBtnClicked();
    world.Frames(6);
    ASSERT_TRUE(finalBtn->activeSelf());
    EXPECT_TRUE(keeper->IsKeeping()) << "the keeping starts with the eating";
    // The write runs on a thread of its own: frames until it is done.
    for (int frame = 0; keeper->IsKeeping() && frame < 10000; ++frame) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::filesystem::path kept = data.path / "gallery" / "plate-1.png";
    ASSERT_EQ(keeper->LastKept(), kept);
    engine::TexturePtr picture = engine::ImageFile::LoadPng(kept);
    // The height sets the scale, 360 / 600 = 0.6, and 801 * 0.6 = 480.6 comes out as 481.
    EXPECT_EQ(picture->width(), 481);
    EXPECT_EQ(picture->height(), 360);
    // The green square of the breakfast, where the capture had it (194, 128 of 801 x 600), its
    // shape kept.
    EXPECT_EQ(picture->GetPixel32(194 * 481 / 801, 128 * 360 / 600),
              (engine::Color32{0, 255, 0, 255}));
}

TEST_F(FinishFlow, WhileTimeIsStoppedTheCaptureHappensButEatingWaits) {
    world.engine.time().SetTimeScale(0);
    screen->NextBtnClicked();
    // Half a second of frames, yet no game time passes: the capture needs only a drawn frame, the
    // wait before eating needs the clock.
    world.Frames(30);
    EXPECT_TRUE(screen->tex);
    EXPECT_FALSE(finalBtn->activeSelf());
    world.engine.time().SetTimeScale(1);
    // The wait takes six frames of 1/60 s; the seventh is to spare.
    world.Frames(7);
    EXPECT_TRUE(finalBtn->activeSelf());
}

}  // namespace
}  // namespace decoration
