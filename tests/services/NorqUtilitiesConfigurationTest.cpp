/*
 * Runs the hub's ad configuration request against a local server and checks what each kind of
 * answer leaves behind in the hub and the log. Starting the hub sends the request; a usable
 * document starts the networks, and otherwise the fallback starts them with the defaults once six
 * seconds of game time have passed. The tests tell the two paths apart by their closing log lines
 * and by the order of the prioritized networks. Tests that loop over cases share one server but
 * give each case its own engine and log, so no hub state carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ServerFixture.h"

namespace services {
namespace {

using Lines = std::vector<std::string>;

class Configuration : public testing::ServerFixture {
  protected:
    // Reading the same sample folder the server serves keeps the expected log text in step with
    // the documents. A document that cannot be opened gives an empty string.
    static std::string Sample(const std::string& document) {
        std::ifstream in(configserver::ConfigServer::SampleRoot() / "documents" / document);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A document as the log shows it: each line after the first marked as the server's.
    static std::string AsLogged(const std::string& document) {
        std::string logged;
        // "a\nb" becomes "a\n    | b"; a document that ends in a newline gets a trailing marker
        // too.
        for (char c : document) {
            logged += c;
            if (c == '\n') logged += "    | ";
        }
        return logged;
    }
};

TEST_F(Configuration, AGoodAnswerWithinSixSecondsStartsTheNetworksFromTheDocument) {
    StartServer();
    engine::LogCapture log;
    StartHubFor("com.example.unrouted");  // the server's default document
    RunSeconds(6);
    const std::string url = server->BaseUrl() + "ADN/Seladn.php";
    // The comparison is exact, so an extra, missing or reordered line fails. The priorities are
    // listed before any request, and the first network of each list is the one requested at the
    // start.
    EXPECT_EQ(NorqLines(log), (Lines{"URL = " + url,
                                     "Xml Text = " + AsLogged(Sample("default.xml")),
                                     "ADMOB TEST IDs ---",
                                     "LOCAL-TEST-DEVICE-1",
                                     "LOCAL-TEST-DEVICE-2",
                                     "BANNER PRIORITY ---",
                                     IS,
                                     "LIVE INTERSTITIAL PRIORITIES ARE ---",
                                     IS,
                                     UA,
                                     "LIVE VIDEO PRIORITIES ---",
                                     IS,
                                     UA,
                                     "Following AdNetworks Are Initializing:",
                                     IS,
                                     UA,
                                     "IronSource Interstitial Requested",
                                     "Top Priority Int Requested in the start",
                                     "IronSource Video Requested",
                                     "Top Priority Video Requested in the start",
                                     "ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH"}));
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The whole form is compared, so an additional field would fail as well as a wrong one.
    EXPECT_EQ(requests[0].form,
              (std::map<std::string, std::string>{{"bundle", "com.example.unrouted"},
                                                  {"platform", "Android"},
                                                  {"domain", "examplekids"}}));
    EXPECT_EQ(hub->platform, "Android");
}

TEST_F(Configuration, AnAmazonBuildSendsItsPlatformWord) {
    StartServer();
    // The store target must be set before the hub starts, because the platform word goes out with
    // its request.
    settings.storeTarget = HubSettings::StoreTarget::Amazon;
    StartHubFor("test.by-platform");
    EXPECT_EQ(hub->platform, "Amazon");
    EXPECT_EQ(server->Requests().at(0).form.at("platform"), "Amazon");
    EXPECT_EQ(server->Requests().at(0).document, "video-promo.xml");
}

TEST_F(Configuration, EachDocumentAppliesUpToItsFirstFault) {
    // fromFetch tells which path started the networks; the other fields are what the hub must hold
    // afterwards. They are checked even when fromFetch is false, because values read before a
    // fault are kept.
    struct Case {
        const char* bundle;
        bool fromFetch;
        Lines interstitial;
        Lines video;
        int rate;
        Lines testIds;  // empty: the built-in list
        bool promoted;
        CrossPromoAdType placement;
        bool consistent;
    };
    // Expected in the rows that promote no game, where the document leaves the placement alone.
    const auto BL = CrossPromoAdType::BannerTopLeft;
    const Lines defaults = {IS, UA};
    // Two rows show the partial effect. "test.missing-show-promo" falls back to the timer yet
    // keeps its own lists and its rate of 2. "test.pattern-blanks" shows that entries are neither
    // trimmed nor merged: the video list holds UA twice, and the test devices keep a leading blank
    // and two empty strings.
    const Case cases[] = {
        {"test.unity-first", true, {UA, IS}, defaults, 3, {}, false, BL, false},
        {"test.pattern-blanks",
         true,
         {IS},
         {UA, UA},
         4,
         {"LOCAL-TEST-DEVICE-1", " LOCAL-TEST-DEVICE-2", "", ""},
         false,
         BL,
         false},
        {"test.no-known-tokens", true, {}, {}, 5, {}, false, BL, false},
        {"test.promo-off-text", true, defaults, defaults, 5, {}, false, BL, false},
        {"test.unknown-placement",
         true,
         defaults,
         defaults,
         5,
         {"LOCAL-TEST-DEVICE-1"},
         true,
         CrossPromoAdType::BannerBottom,
         false},
        {"test.video-promo",
         true,
         defaults,
         defaults,
         5,
         {"LOCAL-TEST-DEVICE-1"},
         true,
         CrossPromoAdType::Video,
         true},
        {"test.missing-rate",
         false,
         defaults,
         defaults,
         5,
         {"LOCAL-TEST-DEVICE-9"},
         false,
         BL,
         false},
        {"test.bad-rate", false, defaults, defaults, 5, {"LOCAL-TEST-DEVICE-8"}, false, BL, false},
        {"test.missing-show-promo", false, {UA}, {UA, IS}, 2, {}, false, BL, false},
        // Stops before the placement is set: what came before (the lists) stays.
        {"test.missing-promo-element",
         false,
         defaults,
         defaults,
         5,
         {"LOCAL-TEST-DEVICE-1"},
         false,
         BL,
         false},
        {"test.bad-consistency",
         false,
         defaults,
         defaults,
         5,
         {"LOCAL-TEST-DEVICE-1"},
         false,
         BL,
         false},
        {"test.wrong-root", false, defaults, defaults, 5, {}, false, BL, false},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        engine::Engine run;  // a fresh run of the game for each document
        ShareServices(run);
        // A new agent for each document starts its call count at zero, so the LoadInterstitial
        // check below sees this run alone.
        sdk::MediationAgent agent;
        engine::LogCapture log;
        NorqUtilities* h = StartHubIn(run, c.bundle);
        // 360 frames of 1/60 s make the six seconds after which the fallback steps in.
        for (int i = 0; i < 6 * 60; ++i) run.RunFrame(1.0 / 60.0);

        EXPECT_EQ(log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH"), c.fromFetch);
        EXPECT_EQ(log.Contains("ADNETWORK INITIALIZED FROM TIME EXPIRATION"), !c.fromFetch);
        EXPECT_EQ(Kinds(h->interstitialImplementsPrioritized), c.interstitial);
        EXPECT_EQ(Kinds(h->videoAdImplementsPrioritized), c.video);
        EXPECT_EQ(h->INTERSTITIALRATE, c.rate);
        // An empty expectation stands for the built-in list, which is not spelled out here; the
        // check after this one just requires it to hold something.
        if (!c.testIds.empty()) {
            EXPECT_EQ(*h->ADMOBTESTIDS, c.testIds);
        }
        EXPECT_EQ(h->ADMOBTESTIDS->empty(), false);
        EXPECT_EQ(h->Games.has_value(), c.promoted);
        EXPECT_EQ(h->fetchedGameCrossPromoAdType, c.placement);
        EXPECT_EQ(h->local_isConsistent, c.consistent);
        // The banner network is the same in every row, whatever happened to the other two lists.
        EXPECT_EQ(Kinds(std::vector<engine::Ref<BasicAdNetwork>>{h->BANNERNETWORK}), Lines{IS});
        // An empty list asks nothing of its networks.
        const bool interstitialsOn = !c.interstitial.empty();
        // Either network may head the list, and each leaves a different trace: IronSource a call
        // on the agent, Unity a log line. One of them is enough, and with an empty list both must
        // be absent.
        EXPECT_EQ(agent.Calls().Count("LoadInterstitial") > 0 ||
                      log.Contains("UnityAds Interstitial Requested"),
                  interstitialsOn);
        Settle(run);  // promotion downloads end in this run
    }
}

TEST_F(Configuration, FailedAnswersLeaveEverythingToTheFallback) {
    StartServer();
    using configserver::FaultMode;
    // Some warnings are cut off before a part that varies, such as the size limit or the transfer
    // error's wording, so they are matched as parts of a line.
    const std::pair<FaultMode, const char*> modes[] = {
        {FaultMode::Empty, "services: the ad configuration server's answer is empty"},
        {FaultMode::Junk, "services: the ad configuration is not a well-formed XML document"},
        {FaultMode::Malformed, "services: the ad configuration is not a well-formed XML document"},
        {FaultMode::Error,
         "services: no answer from the ad configuration server (HTTP status 500)"},
        {FaultMode::Flood,
         "services: no answer from the ad configuration server (response larger than"},
        {FaultMode::Nested, "services: the ad configuration document nests deeper than"},
        {FaultMode::RedirectLoop,
         "services: no answer from the ad configuration server (Maximum (5) redirects"},
        {FaultMode::Hang, "services: no answer from the ad configuration server ("},
    };
    for (auto [mode, warning] : modes) {
        SCOPED_TRACE(configserver::FaultModeName(mode));
        server->SetMode(mode);
        // Short only for the hanging server, which fails by it; a loaded machine must not turn
        // the other answers into time-outs.
        settings.requestTimeoutSeconds = mode == FaultMode::Hang ? 0.5f : 20.0f;
        engine::Engine run;
        ShareServices(run);
        engine::LogCapture log;
        NorqUtilities* h = StartHubIn(run, "test.unity-first");
        // A failed answer does not start the defaults by itself; the networks wait for the six
        // seconds to run out.
        EXPECT_FALSE(h->ADNETWORKSTARTED);
        for (int i = 0; i < 6 * 60; ++i) run.RunFrame(1.0 / 60.0);
        const Lines lines = NorqLines(log);
        // Guards the index below: the first line is the URL and the second the answer's text.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[1].starts_with("Xml Text = "));
        EXPECT_LE(lines[1].size(), 4200u) << "only the start of a long answer is logged";
        // The c >= 0 test keeps bytes from 0x80 up, which are negative where char is signed, from
        // being counted as control characters.
        EXPECT_EQ(
            std::count_if(lines[1].begin(), lines[1].end(),
                          [](char c) { return c >= 0 && c < 0x20 && c != '\n' && c != '\r'; }),
            0)
            << "no control bytes of the answer reach the log";
        // Those three modes deliver a body that is logged before it is refused. In the other five
        // nothing is kept, not even the start of the oversized answer.
        if (mode != FaultMode::Junk && mode != FaultMode::Malformed && mode != FaultMode::Nested) {
            EXPECT_EQ(lines[1], "Xml Text = ");
        }
        EXPECT_EQ(log.Count(warning), 1u) << warning;
        // curl names the phase the time ran out in: "Operation", or "Connection" when a loaded
        // machine stalls the loopback connect.
        if (mode == FaultMode::Hang) {
            // The pattern stops after the 5 because the reported time can run slightly over the
            // 500 ms limit.
            EXPECT_TRUE(log.Contains(" timed out after 5"));
        }
        EXPECT_EQ(lines.back(), "ADNETWORK INITIALIZED FROM TIME EXPIRATION");
        // A good answer for this bundle would give UA before IS and a rate of 3, so these values
        // show that nothing of it was applied.
        EXPECT_EQ(Kinds(h->interstitialImplementsPrioritized), (Lines{IS, UA}));
        EXPECT_EQ(h->INTERSTITIALRATE, 5);
    }
}

TEST_F(Configuration, NoServerTextCanForgeALogLine) {
    // Colour codes, line breaks and a fake log line in every value the log quotes.
    const std::string forged = "\x1b[31m\r\n[error] forged\x07";
    const std::string document =
        "<AdNetwork><AdmobTestDevices>ID-1," + forged +
        "</AdmobTestDevices><interstitialRateGameOver>5</interstitialRateGameOver>"
        "<showCrossPromo>1</showCrossPromo><crossPromoAdType>Video</crossPromoAdType>"
        "<crossPromoGameName>x</crossPromoGameName><crossPromoGameBundle>com.x" +
        forged +
        "</crossPromoGameBundle><crossPromoGameIOSID>1</crossPromoGameIOSID>"
        "<isConsistent>0</isConsistent><crossPromoBannerImageName>b" +
        forged + "</crossPromoBannerImageName><promoVideoName>v" + forged +
        "</promoVideoName></AdNetwork>\r\n" + forged;
    const auto root = folder / "server";
    // The samples are copied into the test's own folder, so the added document and route do not
    // touch the originals.
    std::filesystem::copy(configserver::ConfigServer::SampleRoot(), root,
                          std::filesystem::copy_options::recursive);
    // Binary mode keeps the CRLFs exactly as written, which the checks on the logged document rely
    // on.
    std::ofstream(root / "documents" / "forged.xml", std::ios::binary) << document;
    // The leading newline keeps the new route on a line of its own even if the file does not end
    // with one.
    std::ofstream(root / "routes.txt", std::ios::app) << "\ntest.forged  *  *  forged.xml\n";
    StartServer(root);
    engine::LogCapture log;
    StartHubFor("test.forged");
    ASSERT_TRUE(hub->ADMOBTESTIDS);
    // The comma splits the value into "ID-1" and the forged text, so the forged text is quoted as
    // a device of its own.
    EXPECT_EQ(hub->ADMOBTESTIDS->size(), 2u);
    // The reader turns the values' CRLF into LF; the document keeps its own, as a marked line.
    EXPECT_EQ(log.Count("\\x1B[31m\\x0A[error] forged\\x07"), 3u)
        << "the test device, the bundle and the video name lines";
    // The forged text stands five times in the document, but the document is one log entry and
    // counts once. Its CR is dropped, and its LF is followed by the continuation mark.
    EXPECT_EQ(log.Count("\\x1B[31m\n    | [error] forged\\x07"), 1u) << "the document";
    for (const std::string& line : log.Texts()) {
        SCOPED_TRACE(line);
        for (size_t i = 0; i < line.size(); ++i) {
            // Unsigned, so that bytes from 0x80 up pass the range check instead of turning
            // negative.
            const auto byte = static_cast<unsigned char>(line[i]);
            // A newline must be followed by the six-character mark. One at the very end of an
            // entry fails too, as compare then sees an empty rest.
            if (line[i] == '\n')
                EXPECT_EQ(line.compare(i + 1, 6, "    | "), 0) << "a continuation line is marked";
            else
                EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << int(byte) << " at " << i;
        }
    }
}

TEST_F(Configuration, ServerDownStartsTheDefaultsAfterSixSeconds) {
    StartServer();
    server->Stop();  // nothing listens on its port any more
    engine::LogCapture log;
    StartHubFor("test.unity-first");
    // The refused connection is logged at once as an empty answer, while the networks still wait
    // for the fallback.
    EXPECT_TRUE(log.Contains("<color=yellow>NORQINFO - \"Xml Text = \"</color>"));
    EXPECT_FALSE(hub->ADNETWORKSTARTED);
    RunSeconds(6);
    EXPECT_EQ(NorqLines(log).back(), "ADNETWORK INITIALIZED FROM TIME EXPIRATION");
    EXPECT_EQ(Kinds(hub->interstitialImplementsPrioritized), (Lines{IS, UA}));
    EXPECT_EQ(Kinds(hub->videoAdImplementsPrioritized), (Lines{IS, UA}));
}

// A build with no server address (the browser build's page names none) asks nobody and starts
// the defaults as the heavy start-up runs (1 s in for a returning player), not after the 6 s
// fallback, with one line saying why.
TEST_F(Configuration, NoServerAddressStartsTheDefaultsAtOnceWithoutARequest) {
    settings.baseUrl.clear();
    engine::LogCapture log;
    // The stored consent makes this a returning player, for whom the heavy start-up comes after 1
    // s; the 1.1 s below end just past it.
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName = "test.unity-first";
    BuildHub();
    RunSeconds(1.1);
    EXPECT_TRUE(hub->ADNETWORKSTARTED);
    // No transfer is under way, and the loop below confirms that no request address was logged
    // either.
    EXPECT_EQ(web.ActiveCount(), 0u);
    for (const std::string& line : NorqLines(log)) EXPECT_FALSE(line.starts_with("URL = ")) << line;
    EXPECT_TRUE(log.Contains(
        "services: no configuration server address; the ad networks start with the defaults"));
    EXPECT_EQ(Kinds(hub->interstitialImplementsPrioritized), (Lines{IS, UA}));
    EXPECT_EQ(Kinds(hub->videoAdImplementsPrioritized), (Lines{IS, UA}));
}

TEST_F(Configuration, AnAnswerAfterSixSecondsStillSetsThePacingAndThePromotion) {
    StartServer();
    // The latch is set before the hub exists, so the answer cannot slip through ahead of the six
    // seconds.
    server->HoldAnswers();
    engine::LogCapture log;
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName = "test.banner-promo";
    BuildHub();
    RunSeconds(1);
    // The request is at the server, held by the latch until the test lets it go; 6 s of game
    // time pass meanwhile (the guard is against a hung test, not a speed check).
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->HeldCount() == 0 && std::chrono::steady_clock::now() < guard) {
        // A frame of zero length lets the request advance without using up game time, and the
        // sleep gives the server real time to receive it.
        world.RunFrame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server->HeldCount(), 1) << "the request never reached the server";
    RunSeconds(6);
    // The answer is still held, so the start seen in the next check can only come from the timer.
    ASSERT_EQ(server->HeldCount(), 1);
    EXPECT_TRUE(log.Contains("ADNETWORK INITIALIZED FROM TIME EXPIRATION"));
    // The document's rate and the default are both 5, so a marker value is needed to prove that
    // the late answer really writes the rate.
    hub->INTERSTITIALRATE = 99;
    server->ReleaseAnswers();
    Settle();
    EXPECT_EQ(hub->INTERSTITIALRATE, 5);
    ASSERT_TRUE(hub->Games.has_value());
    EXPECT_EQ(hub->fetchedGameCrossPromoAdType, CrossPromoAdType::BannerCenter);
    // The networks are already running, so the late answer must not start them a second time.
    EXPECT_FALSE(log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH"));
    EXPECT_FALSE(log.Contains("LIVE INTERSTITIAL PRIORITIES ARE ---"));  // lists already built
}

}  // namespace
}  // namespace services
