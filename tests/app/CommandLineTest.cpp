/*
 * Gives ParseCommandLine lists of arguments, without a program name in front, and checks both
 * outcomes: a filled result, or an empty one with the reason written to the caller's error string.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto line = ParseCommandLine(
        {"--headless", "--frames", "12", "--realtime", "--set", "a=b", "--set", "c = d",
         "--data-dir", "/tmp/x", "--screenshot-every", "5", "/tmp/s", "--consent", "no"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_TRUE(line->realtime);
    EXPECT_EQ(line->frames, 12);
    // Repeated --set flags add up in their order, and the spaces in "c = d" are kept as given.
    EXPECT_EQ(line->settingOverrides, (std::vector<std::string>{"a=b", "c = d"}));
    EXPECT_EQ(line->dataDir, "/tmp/x");
    EXPECT_EQ(line->screenshotEvery, 5);
    EXPECT_EQ(line->screenshotEveryDir, "/tmp/s");
    EXPECT_EQ(line->consent, false);
}

TEST(CommandLine, RejectsBadFlagsWithAReason) {
    // Covers missing values, unusable ones and an unknown flag. "--screenshot-every" needs both a
    // count and a folder, so "4" alone is refused.
    const std::vector<std::vector<std::string>> bad = {{"--frames"},
                                                       {"--frames", "-3"},
                                                       {"--frames", "12x"},
                                                       {"--consent", "maybe"},
                                                       {"--bogus"},
                                                       {"--screenshot-every", "4"},
                                                       {"--screenshot-every", "0", "/tmp/s"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace app
