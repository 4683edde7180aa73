// The promotion's downloads against the files the game keeps in its data folder: whatever the
// server names its picture or video, and whether it serves it or not, the preference file and
// its companions stay as they are and the next start remembers the player's answers. And the
// cache's upkeep: an applied configuration leaves only the video it plays, a run without one
// leaves the cache alone, and nothing but the cache's own regular files is ever removed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "ServerFixture.h"
#include "ServerRoot.h"
#include "engine/system/DataFolder.h"
#include "services/NorqPromoCache.h"
#include "support/Frames.h"

namespace services {
namespace {

namespace fs = std::filesystem;

class PromoCache : public testing::ServerFixture {
  protected:
    // The data folder as a returning player's run left it: the preference file with the consent
    // answer and an unlocked item, a file of its name with the cache's temporary suffix, a file
    // moved aside, the cache. (The store's own temporary files live only during its saves.)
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
    {"PreferenceSaveInProgress", "prefs.dat.4242-1.tmp"},
    {"PreferenceSaveOfOlderBuilds", "prefs.dat.tmp"},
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

// A cache as earlier runs left it: the video a configuration names, an old video, a download cut
// off for each, and what the cache must never remove (a link to a file outside, a folder, a
// file of another user's, a name of no pattern of the cache's).
class PromoCacheUpkeep : public testing::ServerFixture {
  protected:
    void SetUp() override { Seed(); }
    void Seed() {
        const fs::path sample =
            configserver::ConfigServer::SampleRoot() / "PromoVideos" / "promo-video.webm";
        fs::create_directory(cache);
        fs::copy_file(sample, cache / "promo-video.webm");
        video = testing::ServerRoot::Read(sample);
        for (const char* name : {"old-video.webm", "promo-video.webm.part", "old-video.webm.part",
                                 "old-video.webm.part-x7Kq2"})
            testing::ServerRoot::Write(cache / name, std::string(4096, 'v'));
        testing::ServerRoot::Write(folder / "outside.webm", "outside");
        fs::create_symlink(folder / "outside.webm", cache / "linked.webm");
        fs::create_directory(cache / "folder.webm.part");
        testing::ServerRoot::Write(cache / "folder.webm.part" / "inside", "inside");
        testing::ServerRoot::Write(cache / "others.webm", "another user's");
        ASSERT_EQ(::chown((cache / "others.webm").c_str(), 65534, 65534), 0);
        testing::ServerRoot::Write(cache / std::string(140, 'n'), "no cache name");
    }
    std::set<std::string> CacheNames() const {
        std::set<std::string> names;
        if (fs::is_directory(cache))
            for (const auto& entry : fs::directory_iterator(cache))
                names.insert(entry.path().filename().string());
        return names;
    }
    // What stays whatever the configuration says.
    std::set<std::string> NeverRemoved() const {
        return {"linked.webm", "folder.webm.part", "others.webm", std::string(140, 'n')};
    }
    void ExpectOutsideUntouched() {
        EXPECT_EQ(testing::ServerRoot::Read(folder / "outside.webm"), "outside");
        EXPECT_EQ(testing::ServerRoot::Read(cache / "folder.webm.part" / "inside"), "inside");
    }

    const fs::path cache = folder / "promo-cache";
    std::string video;
};

TEST_F(PromoCacheUpkeep, AnAppliedConfigurationKeepsOnlyTheVideoItPlays) {
    struct Case {
        const char* bundle;
        const char* what;
        bool keepsVideo;
    };
    const Case cases[] = {
        {"test.video-promo", "the video it names is reused", true},
        {"test.banner-promo", "a banner keeps no video", false},
        {"test.promo-off-text", "no promotion keeps no video", false},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cache);
        Seed();
        server->ClearRequests();
        engine::Engine run;
        ShareServices(run);
        engine::LogCapture log;
        StartHubIn(run, c.bundle);
        std::set<std::string> expected = NeverRemoved();
        if (c.keepsVideo) expected.insert("promo-video.webm");
        EXPECT_EQ(CacheNames(), expected);
        EXPECT_EQ(log.Count("services: the promotion cache let go of"), 1u);
        if (c.keepsVideo) {
            EXPECT_EQ(testing::ServerRoot::Read(cache / "promo-video.webm"), video);
            EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/GSrvrsControl/ADN/Seladn.php"});
        }
        ExpectOutsideUntouched();
    }
}

TEST_F(PromoCacheUpkeep, ARunWithoutAnAppliedConfigurationRemovesNothing) {
    const std::set<std::string> seeded = CacheNames();
    StartServer();
    for (const char* bundle :
         {"test.missing-document", "test.missing-show-promo", "test.missing-promo-element"}) {
        SCOPED_TRACE(bundle);
        engine::Engine run;
        ShareServices(run);
        NorqUtilities* started = StartHubIn(run, bundle);
        for (int i = 0; i < 6 * 60; ++i) run.RunFrame(testsupport::kFrame);
        EXPECT_TRUE(started->ADNETWORKSTARTED) << "the fallback started the networks";
        EXPECT_EQ(CacheNames(), seeded);
    }
}

TEST_F(PromoCacheUpkeep, NothingOutsideTheCacheIsRemovedThroughALink) {
    // The cache folder itself is a link to a folder of the same files elsewhere.
    const fs::path elsewhere = folder / "elsewhere";
    fs::rename(cache, elsewhere);
    fs::create_directory_symlink(elsewhere, cache);
    EXPECT_EQ(NorqPromoCache::KeepOnly(cache, ""), 0u);
    EXPECT_TRUE(fs::is_symlink(cache));
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "old-video.webm"));
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "promo-video.webm.part"));

    // Through the hub, a banner configuration: the link and what it names stay.
    StartServer();
    StartHubFor("test.banner-promo");
    EXPECT_TRUE(fs::is_symlink(cache));
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "old-video.webm"));
    EXPECT_EQ(testing::ServerRoot::Read(folder / "outside.webm"), "outside");
}

TEST(PromoCacheNames, PartialFilesAreCacheNamesWithThePartialSuffix) {
    for (const char* name : {"v.webm.part", "v.webm.part-x7Kq2", "v.webm.x7Kq2.part", "v.part"})
        EXPECT_TRUE(NorqPromoCache::IsPartialFileName(name)) << name;
    for (const char* name : {".part", "v.webm", "v.webm.par", "v.webm.part/x", "..part"})
        EXPECT_FALSE(NorqPromoCache::IsPartialFileName(name)) << name;
}

}  // namespace
}  // namespace services
