// The service logger's two outputs, the log view's toggle and the message popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "services/Norq.h"
#include "services/NorqLogScrollViewScript.h"
#include "services/NorqMessagePanel.h"
#include "services/NorqUtilities.h"
#include "support/HeadlessWorld.h"
#include "ui/UILabel.h"

namespace services {
namespace {

// The parentheses matter: in braces, 34 would be taken as a character code and the string would
// hold two characters instead of 34 dashes.
const std::string kSeparator(34, '-');

class NorqLog : public ::testing::Test {
  protected:
    // The counter is static and keeps its value from test to test, so each test starts it at 1 to
    // get the same numbers.
    void SetUp() override { Norq::logCounter = 1; }
    // "NorqLogScrollView" / panel / label, as the scenes build it.
    ui::UILabel* AddLogView() {
        engine::GameObject* view = world.scene().CreateObject("NorqLogScrollView");
        engine::GameObject* panel = world.scene().CreateObject("Scroll", view);
        return world.scene().CreateObject("Text", panel)->AddComponent<ui::UILabel>();
    }
    // Built before log, so lines written while the world is set up are not among the captured
    // ones.
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
};

TEST_F(NorqLog, WithoutAViewOnlyTheDeveloperLogGetsTheLine) {
    Norq::Log("abc");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "<color=yellow>NORQINFO - \"abc\"</color>");
    // No block was written, so no number was used up.
    EXPECT_EQ(Norq::logCounter, 1);
}

TEST_F(NorqLog, AViewGetsNumberedBlocksAndTheDeveloperLogEveryLine) {
    ui::UILabel* label = AddLogView();
    label->text = "log:";
    Norq::Log("first");
    Norq::Log("second");
    // Each call appends a line break, the separator, another line break and the numbered text.
    // After "1 - first" and "2 - second" the counter stands at 3, the number of the next block.
    EXPECT_EQ(label->text, "log:\n" + kSeparator + "\n1 - first\n" + kSeparator + "\n2 - second");
    EXPECT_EQ(Norq::logCounter, 3);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"<color=yellow>NORQINFO - \"first\"</color>",
                                        "<color=yellow>NORQINFO - \"second\"</color>"}));
}

TEST_F(NorqLog, AnInactiveViewIsNotWrittenAndAViewWithoutItsLabelIsAWarning) {
    ui::UILabel* label = AddLogView();
    engine::GameObject* view = world.scene().Find("NorqLogScrollView");
    view->SetActive(false);
    Norq::Log("hidden");
    EXPECT_EQ(label->text, "");

    view->SetActive(true);
    // Destroyed immediately because no frame runs before the next Log call. The label pointer must
    // not be used from here on.
    world.scene().DestroyImmediate(label->gameObject());
    log.Clear();
    Norq::Log("lost label");
    // Still 1: neither the line for the inactive view nor the one without a label took a number.
    EXPECT_EQ(Norq::logCounter, 1);
    EXPECT_EQ(log.Count("has no text label"), 1u);
    EXPECT_EQ(log.Count("<color=yellow>NORQINFO - \"lost label\"</color>"), 1u);
}

TEST_F(NorqLog, LogErrorWritesNothing) {
    Norq::LogError("Game Bundle Not Set");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(NorqLogScrollView, EnablingHidesThePanelAndEachPressToggles) {
    testsupport::HeadlessWorld world;
    engine::GameObject* holder = world.scene().CreateObject("NorqLogScrollView");
    // Stays inactive until the panel is assigned, because the script moves the panel when it is
    // enabled and needs scrollview by then.
    holder->SetActive(false);
    engine::GameObject* panel = world.scene().CreateObject("Scroll", holder);
    auto* toggle = holder->AddComponent<NorqLogScrollViewScript>();
    toggle->scrollview = panel;
    holder->SetActive(true);
    // Hiding moves the panel aside instead of deactivating it. Presses switch it between x = 1000
    // and x = 0, and visible changes along with the position.
    EXPECT_EQ(panel->transform().localPosition, (engine::Vec3{1000, 0, 0}));
    EXPECT_FALSE(toggle->visible);
    toggle->Button_ShowHideLogClicked();
    EXPECT_EQ(panel->transform().localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(toggle->visible);
    toggle->Button_ShowHideLogClicked();
    EXPECT_EQ(panel->transform().localPosition, (engine::Vec3{1000, 0, 0}));
}

TEST(NorqMessagePanel, TheHubShowsTheMessageAndOkayHidesIt) {
    testsupport::HeadlessWorld world;
    auto* hub = world.scene().CreateObject("NorqUtilities")->AddComponent<NorqUtilities>();
    engine::GameObject* popup = world.scene().CreateObject("NorqMessagePanel", hub->gameObject());
    auto* panel = popup->AddComponent<NorqMessagePanel>();
    panel->text_title = world.scene().CreateObject("Title", popup)->AddComponent<ui::UILabel>();
    panel->text_message = world.scene().CreateObject("Message", popup)->AddComponent<ui::UILabel>();
    popup->SetActive(false);
    // The hub is given its popup through this field. The popup is inactive up to here, so the
    // check after ShowMessagePopUp proves that the call raised it.
    hub->norqMessagePanel = popup;

    hub->ShowMessagePopUp("Oops", "No video right now");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(panel->text_title->text, "Oops");
    EXPECT_EQ(panel->text_message->text, "No video right now");
    panel->Button_OkayClicked();
    EXPECT_FALSE(popup->activeSelf());
}

// OK hides the popup of the hub the panel lies under, also while another run's hub is the
// Instance (two runs alive at once, as a test may make them).
TEST(NorqMessagePanel, OkayHidesThePopupOfItsOwnHub) {
    testsupport::HeadlessWorld first;
    auto* firstHub = first.scene().CreateObject("NorqUtilities")->AddComponent<NorqUtilities>();
    testsupport::HeadlessWorld second;
    auto* hub = second.scene().CreateObject("NorqUtilities")->AddComponent<NorqUtilities>();
    // Guards the set-up: the first hub has to be the Instance. If it were the second one, the test
    // would pass even if OK went through the Instance instead of the hub above the panel.
    ASSERT_EQ(NorqUtilities::Instance(), firstHub);
    engine::GameObject* popup = second.scene().CreateObject("NorqMessagePanel", hub->gameObject());
    auto* panel = popup->AddComponent<NorqMessagePanel>();
    hub->norqMessagePanel = popup;
    hub->ShowMessagePopUp("Oops", "No video right now");
    panel->Button_OkayClicked();
    EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
}  // namespace services
