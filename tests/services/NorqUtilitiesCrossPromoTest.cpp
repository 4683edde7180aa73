/*
 * Drives the hub's cross promotion against a local configuration server: the banner picture, the
 * video with its copy on disk, and the store link a tap opens. Where a server takes part, it is
 * started first, then the hub starts under a package name whose document sets the promotion, and
 * the checks read game objects, log lines and the requests the server recorded. Tests that need
 * their own document write it into a copied server folder and start the hub as test.own. The rest
 * build the hub with consent already stored and fill in by hand what a document would bring.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"
#include "engine/render/ImageFile.h"
#include "services/NorqCrossPromoBannerCanvasScript.h"
#include "services/NorqCrossPromoPlacement.h"
#include "services/NorqLocalFile.h"
#include "support/Frames.h"
#include "support/TempFolder.h"
#include "support/TemporaryNames.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace services {
namespace {

using Lines = std::vector<std::string>;

// Adds lookups into a built hub and makers of server documents to the shared server fixture. The
// lookups read through hub, so they work only once it is built; RootWith must run before
// StartServer, which takes the folder it returns.
class CrossPromo : public testing::ServerFixture {
  protected:
    // Searches just the direct children of the banner canvas, active or not, so a placement can be
    // checked while it is still hidden. A name that is not there gives null, which the callers
    // dereference unchecked. The hub's bannerCanvas must be set.
    engine::GameObject* Placement(const char* name) {
        for (engine::Transform* child : hub->bannerCanvas->transform().children())
            if (child->gameObject().name == name) return &child->gameObject();
        return nullptr;
    }
    // Takes the label from the holder's first child, so the order of children in the built hub
    // matters here. Nothing is checked for null on the way.
    std::string HolderLabel() {
        return hub->crossPromoVideoHolder->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<ui::UILabel>()
            ->text;
    }
    // A server folder of our own: the sample's files and routes, plus one document.
    std::filesystem::path RootWith(const std::string& documentName, const std::string& xml) {
        // The copy does not overwrite, so it throws if an earlier call left its files here. A test
        // that calls this twice must remove the server folder in between.
        const auto root = folder / "server";
        std::filesystem::copy(configserver::ConfigServer::SampleRoot(), root,
                              std::filesystem::copy_options::recursive);
        // The stream is a temporary that closes at the end of the statement, so the document is
        // complete on disk before a server reads it.
        std::ofstream(root / "documents" / documentName) << xml;
        // Appended after the sample's routes. The leading line break keeps the new route from
        // running on from a last line that has no end of its own.
        std::ofstream(root / "routes.txt", std::ios::app)
            << "\ntest.own  *  *  " << documentName << "\n";
        return root;
    }
    // Escapes the ampersand alone, which is enough for the bundles used here:
    // "com.example.waffles&referrer=x" is sent with "&amp;" and reads back unchanged. A text with
    // "<" would still break the document.
    static std::string XmlText(const std::string& text) {
        std::string out;
        for (char c : text) out += c == '&' ? std::string("&amp;") : std::string(1, c);
        return out;
    }
    // Describes a consistent banner at the top. The bundle is escaped but the picture name goes in
    // as it is, so it must hold no XML markup characters.
    static std::string BannerDocument(const std::string& imageName, const std::string& bundle) {
        return "<AdNetwork><interstitialRateGameOver>5</interstitialRateGameOver>"
               "<showCrossPromo>1</showCrossPromo><crossPromoAdType>BannerTop</crossPromoAdType>"
               "<crossPromoGameName>Waffle Works</crossPromoGameName>"
               "<crossPromoGameBundle>" +
               XmlText(bundle) +
               "</crossPromoGameBundle>"
               "<crossPromoGameIOSID>1</crossPromoGameIOSID><isConsistent>1</isConsistent>"
               "<crossPromoBannerImageName>" +
               imageName +
               "</crossPromoBannerImageName>"
               "<promoVideoName>promo-video.webm</promoVideoName></AdNetwork>";
    }
    // Describes a video promotion that is not consistent. The name is inserted without escaping,
    // so it must hold no XML markup characters.
    static std::string VideoDocument(const std::string& videoName) {
        return "<AdNetwork><interstitialRateGameOver>5</interstitialRateGameOver>"
               "<showCrossPromo>1</showCrossPromo><crossPromoAdType>Video</crossPromoAdType>"
               "<crossPromoGameName>Waffle Works</crossPromoGameName>"
               "<crossPromoGameBundle>com.example.waffles</crossPromoGameBundle>"
               "<crossPromoGameIOSID>1</crossPromoGameIOSID><isConsistent>0</isConsistent>"
               "<crossPromoBannerImageName>promo-banner.png</crossPromoBannerImageName>"
               "<promoVideoName>" +
               videoName + "</promoVideoName></AdNetwork>";
    }
};

// Follows one banner from download to display: the picture is there at once, the placement turns
// on after the wait, and the canvas then obeys the show and hide calls.
TEST_F(CrossPromo, ABannerAppearsFourSecondsAfterItsPictureAndFollowsShowAndHide) {
    StartServer();
    StartHubFor("test.banner-promo");  // BannerCenter, not consistent
    ASSERT_TRUE(hub->crossPromoImage);
    const auto sample = engine::ImageFile::LoadPng(configserver::ConfigServer::SampleRoot() /
                                                   "PromoImages" / "promo-banner.png");
    // The size and every pixel are compared with the sample file, so a placeholder or a partly
    // decoded picture would not pass.
    EXPECT_EQ(hub->crossPromoImage->width(), sample->width());
    EXPECT_EQ(hub->crossPromoImage->GetPixels32(), sample->GetPixels32());
    EXPECT_NE(hub->crossPromoImage, hub->Games->front()->Image);  // two separate textures
    ASSERT_TRUE(hub->Games->front()->Image);
    EXPECT_TRUE(RequestedPaths().back().ends_with("ADN/PromoImages/promo-banner.png"));

    engine::GameObject* center = Placement("BannerCenter");
    // The two runs bracket the four-second wait: after 3.9 seconds the placement must still be
    // off, and after 4.1 in all it must be on.
    RunSeconds(3.9);
    EXPECT_FALSE(center->activeSelf());
    EXPECT_TRUE(hub->bannerCanvas->activeSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(center->activeSelf());
    EXPECT_EQ(center->GetComponent<ui::UITexture>()->mainTexture, hub->crossPromoImage);
    EXPECT_FALSE(hub->bannerCanvas->activeSelf());  // it waits for a show request
    EXPECT_FALSE(Placement("BannerTop")->activeSelf());

    engine::LogCapture log;
    hub->ShowCrossPromo();
    EXPECT_TRUE(hub->bannerCanvas->activeSelf());
    EXPECT_TRUE(log.Contains("setting banner canvas on"));
    hub->HideCrossPromo();
    EXPECT_FALSE(hub->bannerCanvas->activeSelf());
}

// The counterpart of the previous test: with a consistent promotion the canvas is on without a
// show request, and HideCrossPromo leaves it on.
TEST_F(CrossPromo, AConsistentBannerStaysWhenScreensAskToHideIt) {
    StartServer();
    StartHubFor("test.banner-promo-consistent");
    RunSeconds(4.1);
    EXPECT_TRUE(hub->bannerCanvas->activeSelf());
    EXPECT_TRUE(Placement("BannerBottom")->activeSelf());
    hub->HideCrossPromo();
    EXPECT_TRUE(hub->bannerCanvas->activeSelf());
}

// The first run fills the cache and plays from the file. The second builds another hub over the
// same folder and settings, so the cached file is what makes its requests differ.
TEST_F(CrossPromo, TheVideoIsDownloadedOnceAndReusedInTheNextRun) {
    StartServer();
    StartHubFor("test.video-promo");  // consistent
    const auto file = folder / "promo-cache" / "promo-video.webm";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file),
              std::filesystem::file_size(configserver::ConfigServer::SampleRoot() / "PromoVideos" /
                                         "promo-video.webm"));
    EXPECT_EQ(RequestedPaths().back(), "/GSrvrsControl/ADN/PromoVideos/promo-video.webm");
    EXPECT_EQ(hub->crossPromoVideoPlayer->Source(), file.string());
    EXPECT_TRUE(hub->crossPromoVideoPlayer->IsPlaying());
    EXPECT_TRUE(hub->crossPromoVideoHolder->activeSelf());
    EXPECT_EQ(HolderLabel(), "Pancake Party");

    // The next run finds the file and asks the server only for the document.
    server->ClearRequests();
    // The loop below advances only this engine, so the hooks of world do not run. It needs its own
    // hook to step the web, or the document request would not move on.
    engine::Engine next;
    next.services() = world.services();
    next.AddHook(engine::FrameStep::BeginFrame, [this] { web.Step(); });
    NorqUtilities* second = NorqHubBuilder::Build(next.scene(), settings);
    for (int i = 0; i < 60; ++i) next.RunFrame(testsupport::kFrame);
    Settle(next);
    // The whole list is compared, so a second request for the video would fail here even if the
    // right file were playing.
    EXPECT_EQ(RequestedPaths(), Lines{"/GSrvrsControl/ADN/Seladn.php"});
    EXPECT_EQ(second->crossPromoVideoPlayer->Source(), file.string());
}

// A name the server sends with a case name for the test's name.
struct NamedText {
    const char* caseName;
    std::string text;
};
// GoogleTest accepts only letters, digits and underscores in a case name and needs each to be
// unique in its suite. A text such as "../escape.webm" cannot serve, hence the separate caseName.
std::string CaseName(const ::testing::TestParamInfo<NamedText>& info) {
    return info.param.caseName;
}

// Cases are bound to a fixture class, so the video and picture names each have a class of their
// own; otherwise each test would run with both tables.
class CrossPromoVideoName : public CrossPromo, public ::testing::WithParamInterface<NamedText> {};

// The document itself must arrive, since it carries the name. One recorded request therefore shows
// that the name was refused before the video was asked for.
TEST_P(CrossPromoVideoName, APathLikeNameIsRefusedBeforeAnyRequest) {
    StartServer(RootWith("own.xml", VideoDocument(GetParam().text)));
    engine::LogCapture log;
    StartHubFor("test.own");
    EXPECT_TRUE(log.Contains("is not a plain file name; the video is not fetched"));
    EXPECT_EQ(RequestedPaths(), Lines{"/GSrvrsControl/ADN/Seladn.php"});
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.webm"));
}

// The encoded names become path parts when decoded: "%2e%2e" gives "..", and "%252e" gives "%2e"
// after one pass and "." after two. "..%2Fescape.webm" gives "../escape.webm". The last case is a
// plain name, but it ends in the suffix used for partial downloads in the cache.
INSTANTIATE_TEST_SUITE_P(
    PathLike, CrossPromoVideoName,
    ::testing::Values(NamedText{"ParentFolder", "../escape.webm"},
                      NamedText{"SubFolder", "sub/promo-video.webm"}, NamedText{"DotDot", ".."},
                      NamedText{"Dot", "."}, NamedText{"ThreeDots", "..."},
                      NamedText{"EncodedDotDot", "%2e%2e"},
                      NamedText{"EncodedDotDotMixedCase", "%2E%2e"},
                      NamedText{"DoublyEncodedDot", "%252e"},
                      NamedText{"EncodedSlashAfterDotDot", "..%2Fescape.webm"},
                      NamedText{"CacheTemporarySuffix", "promo-video.webm.part"}),
    CaseName);

class CrossPromoPictureName : public CrossPromo, public ::testing::WithParamInterface<NamedText> {};

// The same rule for the banner picture. The count is exact, so reporting one refused name twice in
// a start would fail as well.
TEST_P(CrossPromoPictureName, APathLikeNameIsRefusedBeforeAnyRequest) {
    StartServer(RootWith("own.xml", BannerDocument(GetParam().text, "com.example.waffles")));
    engine::LogCapture log;
    StartHubFor("test.own");
    EXPECT_EQ(log.Count("is not a plain file name; nothing is fetched"), 1u);
    EXPECT_EQ(RequestedPaths(), Lines{"/GSrvrsControl/ADN/Seladn.php"});
}

// Differs from the video table in a few forms: dots parted by a blank, a doubly encoded "..", and
// "%5C", which decodes to a backslash and so to a parent folder where that is a separator.
INSTANTIATE_TEST_SUITE_P(
    PathLike, CrossPromoPictureName,
    ::testing::Values(NamedText{"DotDot", ".."}, NamedText{"Dot", "."},
                      NamedText{"DotBlankDot", ". ."}, NamedText{"EncodedDot", "%2e"},
                      NamedText{"EncodedDotDotMixedCase", "%2E%2e"},
                      NamedText{"DoublyEncodedDotDot", "%252e%252e"},
                      NamedText{"ParentFolder", "../promo-banner.png"},
                      NamedText{"SubFolder", "sub/promo-banner.png"},
                      NamedText{"EncodedBackslashAfterDotDot", "..%5Cpromo-banner.png"}),
    CaseName);

// The fault must hit the second request only, so the hub is started step by step here and the
// server's mode is changed between the document and the video.
TEST_F(CrossPromo, AFailedOrPartialVideoDownloadLeavesNoFile) {
    const configserver::FaultMode modes[] = {configserver::FaultMode::Truncated,
                                             configserver::FaultMode::Error};
    std::error_code ignored;
    for (configserver::FaultMode mode : modes) {
        SCOPED_TRACE(configserver::FaultModeName(mode));
        // RootWith copies into this folder on each pass and would throw on the files of the pass
        // before. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(folder / "server", ignored);
        StartServer(RootWith("own.xml", VideoDocument("promo-video.webm")));
        // The document comes whole; the video is then spoilt.
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName = "test.own";
        BuildHub();
        RunSeconds(1);
        // The limit is on real time because the server answers in real time. Frames of zero
        // seconds let the request progress without moving game time, and the guard ends the wait
        // if no document comes.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!hub->Games && std::chrono::steady_clock::now() < guard) {
            world.RunFrame(0);
            // A count of one means that just the document has been asked for, so the mode set here
            // is in force when the video is requested.
            if (server->Requests().size() == 1) server->SetMode(mode);
        }
        Settle();
        // Two requests prove that the video was really asked for; without this the missing file
        // below could simply mean that no download was tried.
        ASSERT_EQ(server->Requests().size(), 2u);
        const auto file = folder / "promo-cache" / "promo-video.webm";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(folder / "promo-cache"))
            << "no partial file is left in the cache";
        EXPECT_FALSE(hub->crossPromoVideoPlayer->IsOpen());
        server->Stop();
        // The next pass builds its hub in the same scene, so this one has to be gone first.
        world.scene().DestroyImmediate(hub->gameObject());
    }
}

// Covers both ways a bad file can turn up: fresh from the server, where it is dropped, and left in
// the cache, where it is replaced by a new download.
TEST_F(CrossPromo, AVideoThatDoesNotPlayIsNeverKept) {
    // Downloaded: random bytes under a video's name are not kept.
    StartServer(RootWith("own.xml", VideoDocument("random-bytes.webm")));
    {
        // The inner block ends this capture before the second half opens its own, which keeps the
        // two counts apart.
        engine::LogCapture log;
        StartHubFor("test.own");
        EXPECT_EQ(
            log.Count(
                "services: the downloaded promotion video \"random-bytes.webm\" does not play"),
            1u);
        EXPECT_EQ(RequestedPaths().back(), "/GSrvrsControl/ADN/PromoVideos/random-bytes.webm");
        EXPECT_FALSE(std::filesystem::exists(folder / "promo-cache")) << "an empty cache goes";
        EXPECT_FALSE(hub->crossPromoVideoPlayer->IsOpen());
    }
    server->Stop();
    world.scene().DestroyImmediate(hub->gameObject());

    // Kept from an earlier run: a copy that does not play is fetched again and then plays.
    const auto file = folder / "promo-cache" / "promo-video.webm";
    // The first half ends with no cache folder, so it has to be made again before a file can be
    // put in it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "not a video at all";
    StartServer();
    engine::LogCapture log;
    StartHubFor("test.video-promo");
    EXPECT_EQ(log.Count("services: the kept promotion video " + file.string() + " does not play"),
              1u);
    EXPECT_EQ(RequestedPaths().back(), "/GSrvrsControl/ADN/PromoVideos/promo-video.webm");
    // The planted file is 18 bytes long, so a size equal to the sample's shows that it was
    // replaced and not merely reopened.
    EXPECT_EQ(std::filesystem::file_size(file),
              std::filesystem::file_size(configserver::ConfigServer::SampleRoot() / "PromoVideos" /
                                         "promo-video.webm"));
    EXPECT_TRUE(hub->crossPromoVideoPlayer->IsPlaying());
}

// Links planted in the cache at the partial names a download's write could take (the one older
// builds used, and the next ones of this process): the server's bytes never reach the file they
// name, a video that plays is kept as a regular file, one that does not leaves nothing at its name.
TEST_F(CrossPromo, ALinkPlantedAtADownloadsPartialNameWritesNothingOutside) {
    testsupport::TempFolder outside;
    const auto victim = outside.path / "victim";
    std::ofstream(victim) << "outside bytes";
    const auto cache = folder / "promo-cache";
    std::filesystem::create_directory(cache);
    std::vector<std::filesystem::path> links;
    // Each video gets a link at its fixed ".part" name and at the names foretold for its next
    // writes, ten being asked for. They are gathered before any download starts, since they depend
    // on what this process would use next.
    for (const char* name : {"random-bytes.webm", "promo-video.webm"}) {
        links.push_back(cache / (std::string(name) + ".part"));
        for (const auto& next :
             testsupport::NextTemporaryNames(cache / name, ".part", 10, outside.path))
            links.push_back(next);
    }
    for (const auto& link : links) std::filesystem::create_symlink(victim, link);

    StartServer(RootWith("own.xml", VideoDocument("random-bytes.webm")));
    StartHubFor("test.own");
    EXPECT_FALSE(hub->crossPromoVideoPlayer->IsOpen());
    // symlink_status looks at the name itself. A plain exists would follow a link and report a
    // dangling one as absent.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(cache / "random-bytes.webm")));
    server->Stop();
    world.scene().DestroyImmediate(hub->gameObject());

    StartServer();
    StartHubFor("test.video-promo");
    EXPECT_TRUE(hub->crossPromoVideoPlayer->IsPlaying());
    const auto kept = cache / "promo-video.webm";
    // file_size follows links, so the size check below means little until the kept name is known
    // to be a regular file.
    EXPECT_FALSE(std::filesystem::is_symlink(kept));
    EXPECT_EQ(std::filesystem::file_size(kept),
              std::filesystem::file_size(configserver::ConfigServer::SampleRoot() / "PromoVideos" /
                                         "promo-video.webm"));
    std::ifstream in(victim);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "outside bytes");
    // The links must also still be in place, which shows that the downloads neither wrote through
    // them nor took over their names.
    for (const auto& link : links) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
}

// An empty name stops the picture alone: the document is still read and Games is filled.
TEST_F(CrossPromo, ABannerWithoutAPictureNameFetchesNothing) {
    StartServer();
    engine::LogCapture log;
    StartHubFor("test.bad_input.promo_fields_empty");
    ASSERT_TRUE(hub->Games);
    EXPECT_EQ(log.Count("services: the promotion banner picture has no name; nothing is fetched"),
              1u);
    EXPECT_EQ(RequestedPaths(), Lines{"/GSrvrsControl/ADN/Seladn.php"});
}

// No server runs here. The picture is made by hand and the routine is started directly, so the
// missing canvas is the only thing it can be waiting for.
TEST_F(CrossPromo, TheBannerWaitsForItsCanvas) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();
    BuildHub();
    RunSeconds(1);
    // The plain pointer is kept because the hub's own reference is cleared next, and the test
    // needs the object to switch it on again.
    engine::GameObject* canvas = hub->bannerCanvas.Get();
    hub->bannerCanvas = nullptr;
    canvas->SetActive(false);
    hub->crossPromoImage = engine::Texture::Create(4, 2);
    hub->StartRoutine(hub->SetBannerOnCanvas(nullptr, CrossPromoAdType::BannerTop, true));
    RunSeconds(4.1);
    EXPECT_FALSE(hub->bannerCanvas);  // looked for twice, not active yet
    canvas->SetActive(true);
    // Leaves the routine time for another look after the canvas turns active; it must then restore
    // the hub's reference and fill the placement.
    RunSeconds(2);
    ASSERT_TRUE(hub->bannerCanvas);
    EXPECT_TRUE(Placement("BannerTop")->activeSelf());
    EXPECT_EQ(Placement("BannerTop")->GetComponent<ui::UITexture>()->mainTexture,
              hub->crossPromoImage);
}

// Taps in three states: no game known, a game with the default target, and the same game with the
// Amazon target. Just the last two may add a link, and the order of opened shows which target made
// which.
TEST_F(CrossPromo, ATapOpensThePromotedGamesStorePage) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();
    BuildHub();
    auto* banner = hub->gameObject()->GetComponentInChildren<NorqCrossPromoBannerCanvasScript>();
    banner->BannerClicked();  // no game known yet
    EXPECT_TRUE(opened.empty());
    auto waffles = std::make_shared<CrossPromoGame>();
    waffles->Bundle = "com.example.waffles";
    hub->Games = std::vector<std::shared_ptr<CrossPromoGame>>{waffles};
    banner->BannerClicked();
    hub->androidTarget = NorqUtilities::AndroidTarget::Amazon;
    banner->BannerClicked();
    EXPECT_EQ(opened, (Lines{"market://details?id=com.example.waffles",
                             "amzn://apps/android?p=com.example.waffles"}));
}

// The promoted game's bundle as the server sends it, and whether a tap makes a store link of it.
struct BundleCase {
    const char* caseName;
    std::string bundle;
    bool linked;
};

class CrossPromoBundle : public CrossPromo, public ::testing::WithParamInterface<BundleCase> {};

// Follows a bundle from the document to the tap. The hub keeps the text as sent, even when
// unusable, and the decision falls when a link is to be made.
TEST_P(CrossPromoBundle, OnlyAPackageNameBecomesAStoreLink) {
    const BundleCase& c = GetParam();
    StartServer(RootWith("own.xml", BannerDocument("promo-banner.png", c.bundle)));
    engine::LogCapture log;
    StartHubFor("test.own");
    ASSERT_TRUE(hub->Games);
    EXPECT_EQ(hub->Games->front()->Bundle, c.bundle);
    // Drops whatever was opened during the start, so the comparison below sees the two taps alone.
    opened.clear();
    // Two taps tell the outcomes apart: a good bundle opens its link twice, while a refused one
    // opens nothing and is logged once, not once per tap.
    hub->ItemClicked();
    hub->ItemClicked();
    const Lines links = c.linked ? Lines(2, "market://details?id=" + c.bundle) : Lines{};
    EXPECT_EQ(opened, links);
    EXPECT_EQ(log.Count("is not a package name; a tap on the promotion opens nothing"),
              c.linked ? 0u : 1u);
}

// Only the first bundle is dotted words and nothing else. "waffles" fails for having no dot, the
// others for a query, a path, a blank or no text. The lambda stands in for CaseName, which takes
// NamedText.
INSTANTIATE_TEST_SUITE_P(
    Bundles, CrossPromoBundle,
    ::testing::Values(BundleCase{"PackageName", "com.example.waffles", true},
                      BundleCase{"WithAQuery", "com.example.waffles&referrer=x", false},
                      BundleCase{"WithAPath", "com.example/../../evil", false},
                      BundleCase{"OneWord", "waffles", false}, BundleCase{"Empty", "", false},
                      BundleCase{"WithABlank", "com.example.waffles x", false}),
    [](const auto& info) { return std::string(info.param.caseName); });

TEST_F(CrossPromo, APlacementShowsThePromotionWhileItIsEnabled) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();
    BuildHub();
    RunSeconds(1);
    // Hidden first, so that the active canvas seen below can only come from the placement. No
    // frame runs in between: enabling and disabling must act at once.
    hub->HideCrossPromo();
    engine::GameObject* screen = world.scene().CreateObject("screen");
    screen->AddComponent<NorqCrossPromoPlacement>();
    EXPECT_TRUE(hub->bannerCanvas->activeSelf());
    screen->SetActive(false);
    EXPECT_FALSE(hub->bannerCanvas->activeSelf());
}

TEST_F(CrossPromo, ASecondBannerCanvasRemovesItself) {
    prefs.SetInt("USERCONSENT", 1);
    BuildHub();
    engine::GameObject* copy = world.scene().CreateObject("NorqCrossPromoBannerCanvas");
    copy->AddComponent<NorqCrossPromoBannerCanvasScript>();
    // The reference turns false once its object is destroyed, whereas the plain pointer would
    // dangle after the frame below.
    engine::Ref<engine::GameObject> handle = copy;
    RunFrames(1);
    EXPECT_FALSE(handle);
    // Checks that the hub's own canvas is the survivor; removing both, or the older one, would
    // fail here.
    EXPECT_TRUE(hub->gameObject()->GetComponentInChildren<NorqCrossPromoBannerCanvasScript>());
}

}  // namespace
}  // namespace services
