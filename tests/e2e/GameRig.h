// The whole game, headless, for end-to-end tests: the app's platform with a fresh data folder,
// the recording audio backend and a scripted input source, the real scene, and the consent
// question answered. Taps land at the screen points of the live screens' buttons, found by
// name (DemoPlay::ButtonScreenPoint), never at fixed pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Platform.h"
#include "engine/AudioBackendRecording.h"
#include "engine/InputSourceScripted.h"
#include "game/GameNavigationController.h"
#include "helpers/HeadlessWorld.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "scene/SceneKit.h"
#include "services/NorqUtilities.h"

namespace e2e {

class GameRig {
  public:
    GameRig() : platform(engine::Settings{}, Options(folder.path)) {
        platform.SetInputSource(&script);
        platform.engine.scene().SetBuilder(scene::BuildBootScene);
        platform.engine.scene().ReloadNow();
        Frames(2);
        if (auto* hub = services::NorqUtilities::Instance(); hub && hub->IsAskingForConsent())
            hub->ConsentReceived(false);
        Frames(2);
    }

    static app::PlatformOptions Options(const std::filesystem::path& dir) {
        app::PlatformOptions options;
        options.dataDir = dir;
        return options;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) platform.engine.RunFrame(1.0 / 60.0);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    game::GameNavigationController& navigation() { return *game::GameNavigationController::Instance(); }
    std::vector<game::GameState> Stack() { return navigation().navigationStack; }

    // The live copy of a screen (none when it is not shown).
    engine::GameObject* Screen(game::GameState state) {
        auto found = navigation().createdPanels.find(state);
        return found == navigation().createdPanels.end() || !found->second
                   ? nullptr
                   : found->second->gameObject();
    }
    template <class T>
    T* Panel(game::GameState state) {
        engine::GameObject* screen = Screen(state);
        return screen ? screen->GetComponent<T>() : nullptr;
    }
    engine::GameObject* Find(game::GameState state, const std::string& name) {
        return scene::FindChild(Screen(state), name);
    }
    bool Shown(game::GameState state, const std::string& name) {
        engine::GameObject* object = Find(state, name);
        return object && object->activeInHierarchy();
    }

    // Taps the button and lets the tap's two frames and a few more run.
    void Tap(game::GameState state, const std::string& name) {
        engine::Vec2 point;
        ASSERT_TRUE(scene::DemoPlay::ButtonScreenPoint(state, name, point))
            << "no button " << name << " on " << game::GameStateName(state);
        script.QueueTap(script.NextFrame(), point);
        Frames(4);
    }
    // Presses at `from`, drags to `to` and releases there (screen pixels).
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        const int64_t frame = script.NextFrame();
        script.QueueDown(frame, from);
        script.QueueMove(frame + 1, (from + to) * 0.5f);
        script.QueueMove(frame + 2, to);
        script.QueueUp(frame + 3, to);
        Frames(6);
    }
    // The screen point of a world point.
    static engine::Vec2 At(float worldX, float worldY) { return scene::DemoPlay::ScreenPoint({worldX, worldY, 0}); }

    engine::AudioBackendRecording& recording() { return *platform.audio->Recording(); }
    std::vector<std::string> Plays() {
        std::vector<std::string> clips;
        for (const engine::AudioEvent& event : recording().Events())
            if (event.kind == engine::AudioEvent::Kind::Play || event.kind == engine::AudioEvent::Kind::OneShot)
                clips.push_back(event.clip);
        return clips;
    }

    testing_support::TempFolder folder;
    engine::InputSourceScripted script;
    app::Platform platform;
};

}  // namespace e2e
