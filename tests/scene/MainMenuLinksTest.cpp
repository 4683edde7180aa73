// The main menu's store links, tapped on the real menu: each one reaches the system's opener
// (recorded here) after the click sound, the menu stays, and a publisher name with blanks or
// query characters still makes a link the opener takes. With the grown-ups' gate on (as the game
// ships), the links open only once the gate is passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "engine/base/Settings.h"
#include "game/MainMenuPanel.h"
#include "scene/SceneRig.h"
#include "services/NorqParentalGate.h"

namespace scene {
namespace {

using game::GameState;
using game::MainMenuPanel;

TEST(MainMenuLinks, TheStoreNameIsPercentEncodedByteByByte) {
    struct Case {
        const char* name;
        const char* encoded;
    } cases[] = {
        {"ExampleKids", "ExampleKids"},
        {"Example Kids Games", "Example%20Kids%20Games"},
        {"Toast & Jam #1", "Toast%20%26%20Jam%20%231"},
        {"a+b=c?d/e:f%", "a%2Bb%3Dc%3Fd%2Fe%3Af%25"},
        {"Caf\xC3\xA9", "Caf%C3%A9"},
        {"-._~", "-._~"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuPanel::PercentEncoded(c.name), c.encoded) << c.name;
}

// The real menu with the given settings; every link opened is recorded with the clicks heard
// before it.
class MainMenuScreen : public ::testing::Test {
  protected:
    void Boot(const engine::Settings& given) {
        rig = std::make_unique<SceneRig>(given);
        rig->world.application.SetOpener([this](const std::string& url) {
            opened.push_back(url);
            clicksBeforeOpening.push_back(Clicks());
        });
    }
    void Tap(const std::string& name) { rig->Tap(GameState::MainMenu, name); }
    static engine::Vec2 HubPoint(const engine::GameObject* object) {
        engine::Vec2 point;
        EXPECT_TRUE(object && DemoPlay::HubScreenPoint(object->transform().position(), point));
        return point;
    }
    services::NorqParentalGate* Gate() {
        return services::NorqUtilities::Instance()->parentalGate.Get();
    }
    // Taps the numbers the shown gate asks for, as a grown-up reads them.
    void PassGate() {
        services::NorqParentalGate* gate = Gate();
        ASSERT_TRUE(gate && gate->IsShown());
        for (int number : std::vector<int>(gate->AskedNumbers()))
            rig->TapAt(HubPoint(gate->AnswerButton(number)));
        EXPECT_FALSE(gate->IsShown());
    }
    size_t Clicks() {
        size_t count = 0;
        for (const engine::AudioEvent& event : rig->world.recording().Events())
            count +=
                event.clip == "button_click" && (event.kind == engine::AudioEvent::Kind::Play ||
                                                 event.kind == engine::AudioEvent::Kind::OneShot);
        return count;
    }

    std::unique_ptr<SceneRig> rig;
    std::vector<std::string> opened;
    std::vector<size_t> clicksBeforeOpening;
};

TEST_F(MainMenuScreen, RateAndMoreGamesReachTheOpenerAfterTheirClickAndTheMenuStays) {
    engine::Settings given = app::DeclaredSettings();
    ASSERT_TRUE(given.Set("packageName", "org.example.breakfast"));
    ASSERT_TRUE(given.Set("publisherStoreName", "Sunny Side & Co"));
    Boot(given);
    ASSERT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});

    Tap("RateButton");
    Tap("MoreButton");
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=org.example.breakfast",
                                                "market://search?q=pub:Sunny%20Side%20%26%20Co"}));
    EXPECT_EQ(clicksBeforeOpening, (std::vector<size_t>{1, 2})) << "each click is heard first";
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
}

TEST_F(MainMenuScreen, TheShippedSettingsMakeLinksTheOpenerTakes) {
    engine::Settings shipped = app::DeclaredSettings();
    ASSERT_TRUE(shipped.LoadFile(engine::Settings::DefaultFile()));
    Boot(shipped);
    for (const char* button : {"RateButton", "MoreButton"}) {
        Tap(button);
        PassGate();  // the game ships with the grown-ups' gate on
    }
    ASSERT_EQ(opened.size(), 2u) << "a refused link never reaches the opener";
    EXPECT_EQ(opened[1].rfind("market://search?q=pub:", 0), 0u);
}

TEST_F(MainMenuScreen, WithTheGrownUpsGateOnTheLinksOpenOnlyOnceItIsPassed) {
    engine::Settings given = app::DeclaredSettings();
    ASSERT_TRUE(given.ApplyOverride("parentalGate=true"));
    ASSERT_TRUE(given.Set("packageName", "org.example.breakfast"));
    ASSERT_TRUE(given.Set("publisherStoreName", "Sunny"));
    Boot(given);
    services::NorqParentalGate* gate = Gate();
    ASSERT_NE(gate, nullptr);

    Tap("RateButton");
    EXPECT_TRUE(gate->IsShown());
    rig->TapAt(HubPoint(rig->world.scene().Find("Button_Cancel")));
    EXPECT_FALSE(gate->IsShown());
    Tap("MoreButton");
    EXPECT_TRUE(gate->IsShown());
    Tap("RateButton");  // under the gate: a wrong answer, which only turns the gate away
    EXPECT_FALSE(gate->IsShown());
    EXPECT_TRUE(opened.empty()) << "nothing opens until the gate is passed";

    for (const char* button : {"RateButton", "MoreButton"}) {
        Tap(button);
        PassGate();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=org.example.breakfast",
                                                "market://search?q=pub:Sunny"}));
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
}

}  // namespace
}  // namespace scene
