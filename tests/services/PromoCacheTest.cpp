// The promotion's downloads against the files the game keeps in its data folder: whatever the
// server names its picture or video, and whether it serves it or not, the preference file and
// its companions stay as they are and the next start remembers the player's answers.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ServerFixture.h"
#include "ServerRoot.h"
#include "engine/system/DataFolder.h"
#include "support/Frames.h"

namespace services {
namespace {

namespace fs = std::filesystem;

class PromoCache : public testing::ServerFixture {
  protected:
    // The data folder as a returning player's run left it: the preference file with the consent
    // answer and an unlocked item, a file of its name with the cache's temporary suffix, a file
    // moved aside, the cache. (The store's own "prefs.dat.tmp" lives only during its saves.)
    void SetUp() override {
        stored = std::make_unique<engine::Preferences>(engine::DataFolder::PreferencesFile(folder));
        stored->SetInt("USERCONSENT", 1);
        stored->SetInt("strawberry_fruits", 1);
        ASSERT_TRUE(stored->Save());
        kept = {{"prefs.dat.part", "not the cache's"},
                {"prefs.dat.corrupt-20240101T000000Z", "moved aside"}};
        for (const auto& [name, bytes] : kept) testing::ServerRoot::Write(folder / name, bytes);
        fs::create_directory(folder / "promo-cache");
        fs::create_directory(folder / "servers");
    }

    // Every file is in place, and nothing else came into the data folder.
    void ExpectEveryKeptFileInPlace() {
        for (const auto& [name, bytes] : kept) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::is_regular_file(folder / name));
            EXPECT_EQ(testing::ServerRoot::Read(folder / name), bytes);
        }
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        names.erase("promo-cache");  // gone when it held nothing
        EXPECT_EQ(names, (std::set<std::string>{"prefs.dat", "prefs.dat.part",
                                                "prefs.dat.corrupt-20240101T000000Z", "servers"}));
    }

    // A new run over the data folder: its store loaded from the file, the hub built on it.
    void ExpectTheNextStartRemembers() {
        engine::Preferences next(engine::DataFolder::PreferencesFile(folder));
        ASSERT_TRUE(next.Load());
        EXPECT_EQ(next.GetInt("USERCONSENT"), 1);
        EXPECT_EQ(next.GetInt("strawberry_fruits"), 1);
        engine::Engine run;
        run.services() = world.services();
        run.services().preferences = &next;
        settings.packageName.clear();  // no configuration request this time
        NorqUtilities* again = NorqHubBuilder::Build(run.scene(), settings);
        run.RunFrame(testsupport::kFrame);
        EXPECT_FALSE(again->IsAskingForConsent());
        EXPECT_TRUE(again->USERCONSENT());
    }

    std::unique_ptr<engine::Preferences> stored;
    std::map<std::string, std::string> kept;
};

TEST_F(PromoCache, NoServerNameReachesTheFilesTheGameKeeps) {
    enum class Served { Missing, Junk };
    const std::string names[] = {"prefs.dat", "prefs.dat.tmp", "prefs.dat.part",
                                 "prefs.dat.corrupt-20240101T000000Z", "promo-cache"};
    int run = 0;
    for (const std::string& name : names) {
        for (const char* placement : {"Video", "BannerTop"}) {
            for (Served served : {Served::Missing, Served::Junk}) {
                SCOPED_TRACE(name + " " + placement +
                             (served == Served::Junk ? " served as junk" : " missing"));
                testing::ServerRoot root(folder / "servers" / std::to_string(++run));
                root.Route("test.own", "own.xml", testing::PromoDocument(placement, name, name));
                if (served == Served::Junk)
                    root.Picture(name, "junk, not a picture").Video(name, "junk, not a video");
                StartServer(root.path);

                world.services().preferences = stored.get();
                const int flush =
                    world.AddHook(engine::FrameStep::EndFrame, [this] { stored->FlushIfDirty(); });
                settings.packageName = "test.own";
                BuildHub();
                RunSeconds(1);
                Settle();
                RunSeconds(5);
                ASSERT_TRUE(hub->Games) << "the document was applied";
                // A video name ending like the cache's temporary files is refused unasked.
                const bool refused = placement == std::string("Video") && name.ends_with(".part");
                EXPECT_EQ(server->Requests().size(), refused ? 1u : 2u);
                ASSERT_TRUE(stored->Save());
                world.RemoveHook(flush);

                ExpectEveryKeptFileInPlace();
                ExpectTheNextStartRemembers();
                server->Stop();
                world.scene().DestroyImmediate(hub->gameObject());
            }
        }
    }
}

}  // namespace
}  // namespace services
