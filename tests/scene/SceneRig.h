// The game's boot scene on a headless screen (1280x720 unless given), for tests of the real
// screens: the given settings, the consent question answered (unless asked not to: a first
// start), taps and drags through the scripted input at the live buttons' screen points
// (DemoPlay::ButtonScreenPoint), and every link the application opens recorded. The screen
// lookups and drags are ScreenRig's, shared with the end-to-end rig.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "engine/base/Settings.h"
#include "engine/render/Renderer.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "services/NorqUtilities.h"
#include "support/HeadlessWorld.h"
#include "support/ScreenRig.h"

namespace scene {

class SceneRig : public testsupport::ScreenRig {
  public:
    explicit SceneRig(const engine::Settings& given = app::DeclaredSettings(), int width = 1280,
                      int height = 720, bool answerConsent = true)
        : settings(given) {
        settings.Set("screenWidth", std::to_string(width));
        settings.Set("screenHeight", std::to_string(height));
        world.engine.services().settings = &settings;
        renderer = engine::Renderer::CreateHeadless(world.engine, width, height);
        world.application.SetOpener([this](const std::string& url) { opened.push_back(url); });
        BuildBootScene(world.scene());
        world.Frames(2);
        if (auto* hub = services::NorqUtilities::Instance();
            answerConsent && hub && hub->IsAskingForConsent())
            hub->ConsentReceived(false);
        world.Frames(2);
    }

    void Frames(int count) override { world.Frames(count); }

    // Pushes a screen, lets it build and settle, and returns its panel component.
    template <class T>
    T* Show(game::GameState state) {
        navigation().PushPanel(state);
        Frames(3);
        return Panel<T>(state);
    }
    // The screen point of a shown button (the test fails when there is none).
    engine::Vec2 ButtonPoint(game::GameState state, const std::string& name) {
        engine::Vec2 point;
        EXPECT_TRUE(DemoPlay::ButtonScreenPoint(state, name, point))
            << "no button " << name << " on " << game::GameStateName(state);
        return point;
    }
    // A tap at a screen point, with its two frames and a few more.
    void TapAt(engine::Vec2 point) {
        world.script.QueueTap(world.script.NextFrame(), point);
        Frames(4);
    }
    void Tap(game::GameState state, const std::string& name) { TapAt(ButtonPoint(state, name)); }

    testsupport::HeadlessWorld world;
    engine::Settings settings;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<std::string> opened;

  protected:
    engine::InputSourceScripted& Script() override { return world.script; }
};

}  // namespace scene
