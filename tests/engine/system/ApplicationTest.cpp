// Application services: quit, links handed to a recording opener, the data folder.
#include "engine/system/Application.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Replaces the opener with one that records the links, so no test starts a browser or a store. The
// opener holds `this`, and the application is a member of the same fixture, so it does not outlive
// the list it writes to.
class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() {
        app.SetOpener([this](const std::string& url) { opened.push_back(url); });
    }
    Application app;
    std::vector<std::string> opened;
};

// The scheme is recognised in upper case too, yet the link is passed on as written, not
// normalised.
TEST_F(ApplicationTest, WebAndStoreLinksReachTheOpenerUnchanged) {
    const std::vector<std::string> links = {
        "https://example.org/privacy?lang=fr&v=2#top",
        "http://127.0.0.1:8080/config",
        "HTTPS://EXAMPLE.ORG/",
        "market://details?id=org.example.breakfast",
        "itms-apps://apps.apple.com/app/id123",
    };
    for (const auto& link : links) EXPECT_TRUE(app.OpenURL(link)) << link;
    // Comparing the whole list also checks that each link was handed over once and in order.
    EXPECT_EQ(opened, links);
}

TEST_F(ApplicationTest, OtherLinksAreRefusedWithAWarningAndNeverOpened) {
    const char* refused[] = {
        "",
        "-a https://example.org",  // would read as an option
        "--help",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "example.org/privacy",  // no scheme
        "https://",             // no host
        "https:///etc/passwd",
        "market:",
        "https://example.org/a b",  // a second argument in disguise
        "https://example.org/\n--version",
        "https://example.org/\t",
    };
    for (const char* link : refused) {
        SCOPED_TRACE(link);
        // A new capture for each link, so the single line expected below belongs to that link
        // alone.
        LogCapture log;
        EXPECT_FALSE(app.OpenURL(link));
        // This must stop the test when it fails, since the next checks read the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("refused"));
        EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);  // one line, escaped
    }
    // The list gathers over the whole loop, so one check at the end covers every refused link.
    EXPECT_TRUE(opened.empty());
}

TEST_F(ApplicationTest, TheOpenerCanBeSwappedAndGivenBack) {
    std::vector<std::string> other;
    // SetOpener returns the opener it replaces, which lets a caller put it back later.
    Application::Opener mine = app.SetOpener([&](const std::string& url) { other.push_back(url); });
    app.OpenURL("https://example.org/a");
    // Besides testing the return, this removes the lambda that refers to the local `other`, which
    // is gone before the fixture's application is.
    app.SetOpener(std::move(mine));
    app.OpenURL("https://example.org/b");
    EXPECT_EQ(other, std::vector<std::string>{"https://example.org/a"});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b"});
}

// Quit ends nothing by itself: it sets a flag that stays until CancelQuit clears it, so a request
// can still be withdrawn.
TEST_F(ApplicationTest, QuitIsAFlagTheFrameLoopReads) {
    EXPECT_FALSE(app.IsQuitRequested());
    app.Quit();
    EXPECT_TRUE(app.IsQuitRequested());
    app.CancelQuit();
    EXPECT_FALSE(app.IsQuitRequested());
}

TEST_F(ApplicationTest, DataPathIsWhatTheAppSetAndThisIsNeverTheEditor) {
    app.SetPersistentDataPath("/home/kid/.local/share/breakfast");
    EXPECT_EQ(app.PersistentDataPath(), "/home/kid/.local/share/breakfast");
    EXPECT_FALSE(Application::IsEditor());
}

}  // namespace
}  // namespace engine
