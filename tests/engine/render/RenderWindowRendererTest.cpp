// Which renderer a window draws with: the setting's three choices, and what Auto makes of the
// machine (a GPU device, Mesa told to draw in software).
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/ScreenSettings.h"
#include "engine/render/WindowRenderer.h"

namespace engine {
namespace {

// Auto chooses software when there is no GPU or when Mesa is told to draw in software. The other
// two choices decide alone, whatever the outlook says.
TEST(RenderWindowRenderer, AutoDrawsInSoftwareOnlyWhereOpenGlWouldBeSoftwareToo) {
    struct Case {
        const char* what;
        WindowRenderer choice;
        // The first flag says whether there is a GPU, the second whether Mesa was told to draw in
        // software.
        OpenGlOutlook outlook;
        bool software;
    };
    const Case cases[] = {
        {"auto with a GPU", WindowRenderer::Auto, {true, false}, false},
        {"auto without a GPU", WindowRenderer::Auto, {false, false}, true},
        {"auto with Mesa told to draw in software", WindowRenderer::Auto, {true, true}, true},
        {"accelerated without a GPU", WindowRenderer::Accelerated, {false, true}, false},
        {"software with a GPU", WindowRenderer::Software, {true, false}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawsInSoftware(c.choice, c.outlook), c.software) << c.what;
}

// Names match without regard to case, as `Accelerated` shows. An unknown name is logged and leaves
// the choice at Auto.
TEST(RenderWindowRenderer, TheSettingNamesTheChoiceAndABadValueKeepsAuto) {
    struct Case {
        const char* line;
        WindowRenderer read;
        bool refused;
    };
    const Case cases[] = {
        {"windowRenderer=software", WindowRenderer::Software, false},
        {"windowRenderer=Accelerated", WindowRenderer::Accelerated, false},
        {"windowRenderer=auto", WindowRenderer::Auto, false},
        {"windowRenderer=vulkan", WindowRenderer::Auto, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Settings are made anew for each case, so an override from one line cannot carry over
        // into the next.
        Settings settings(ScreenSettings::Keys());
        LogCapture log;
        settings.ApplyOverride(c.line);
        EXPECT_EQ(ScreenSettings::Read(settings).windowRenderer, c.read);
        // The log must have lines exactly when the value is refused, so an accepted value that
        // logs fails as well.
        EXPECT_EQ(!log.Lines().empty(), c.refused);
    }
}

}  // namespace
}  // namespace engine
