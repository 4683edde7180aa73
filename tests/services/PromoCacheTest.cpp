// The promotion's downloads against the files the game keeps in its data folder: whatever the
// server names its picture or video, and whether it serves it or not, the preference file and
// its companions stay as they are and the next start remembers the player's answers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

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

// The names of the files the game keeps, each with a case name for the test's name.
struct KeptName {
    const char* caseName;
    const char* name;
};
const KeptName kKeptNames[] = {
    {"PreferenceFile", "prefs.dat"},
    {"PreferenceSaveInProgress", "prefs.dat.tmp"},
    {"PreferenceFileWithTheCacheSuffix", "prefs.dat.part"},
    {"PreferenceFileMovedAside", "prefs.dat.corrupt-20240101T000000Z"},
    {"CacheFolder", "promo-cache"},
};
enum class Served { Missing, Junk };

// One server naming both its picture and its video after a kept file, for one placement, with
// the file missing on the server or served as junk.
class PromoCacheName : public PromoCache,
                       public ::testing::WithParamInterface<
                           std::tuple<KeptName, const char* /* placement */, Served>> {};

TEST_P(PromoCacheName, NoServerNameReachesTheFilesTheGameKeeps) {
    const auto& [keptName, placement, served] = GetParam();
    const std::string name = keptName.name;
    testing::ServerRoot root(folder / "servers" / "own");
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
}

std::string KeptCaseName(const ::testing::TestParamInfo<PromoCacheName::ParamType>& info) {
    const KeptName& keptName = std::get<0>(info.param);
    const char* placement = std::get<1>(info.param);
    const Served served = std::get<2>(info.param);
    return std::string(keptName.caseName) + "_" + placement + "_" +
           (served == Served::Junk ? "ServedAsJunk" : "Missing");
}

INSTANTIATE_TEST_SUITE_P(EveryKeptName, PromoCacheName,
                         ::testing::Combine(::testing::ValuesIn(kKeptNames),
                                            ::testing::Values("Video", "BannerTop"),
                                            ::testing::Values(Served::Missing, Served::Junk)),
                         KeptCaseName);

}  // namespace
}  // namespace services
