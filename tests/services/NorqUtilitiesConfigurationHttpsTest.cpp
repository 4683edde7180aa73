// The configuration request against the local server over https, with the certificate made for
// the test run: a good answer starts the networks from the document; a redirect that leaves
// https fails the request with one web warning, and the fallback starts the defaults as for any
// failed answer.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace services {
namespace {

using Lines = std::vector<std::string>;
using configserver::FaultMode;

class ConfigurationOverHttps : public testing::ServerFixture {};

TEST_F(ConfigurationOverHttps, ADowngradingRedirectFailsLikeAnyFailedAnswer) {
    struct Case {
        FaultMode mode;
        bool fromFetch;
        Lines interstitial;
    };
    const Case cases[] = {
        {FaultMode::Normal, true, {UA, IS}},
        {FaultMode::RedirectToHttp, false, {IS, UA}},
    };
    StartServer(configserver::ConfigServer::SampleRoot(), Scheme::Https);
    ASSERT_TRUE(server->BaseUrl().starts_with("https://"));
    for (const Case& c : cases) {
        SCOPED_TRACE(configserver::FaultModeName(c.mode));
        server->SetMode(c.mode);
        server->ClearRequests();
        engine::Engine run;  // a fresh run of the game for each case
        ShareServices(run);
        engine::LogCapture log;
        NorqUtilities* h = StartHubIn(run, "test.unity-first");
        for (int i = 0; i < 6 * 60; ++i) run.RunFrame(1.0 / 60.0);

        EXPECT_EQ(log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH"), c.fromFetch);
        EXPECT_EQ(log.Contains("ADNETWORK INITIALIZED FROM TIME EXPIRATION"), !c.fromFetch);
        EXPECT_EQ(Kinds(h->interstitialImplementsPrioritized), c.interstitial);
        const std::string http = "http://" + server->BaseUrl().substr(8) + "ADN/Seladn.php";
        EXPECT_EQ(log.Count("web: POST " + server->BaseUrl() +
                            "ADN/Seladn.php failed: redirect to " + http + " refused"),
                  c.fromFetch ? 0u : 1u);
        const auto requests = server->Requests();
        ASSERT_EQ(requests.size(), 1u) << "only the https address was asked";
        EXPECT_EQ(requests[0].status, c.fromFetch ? 200 : 302);
        Settle(run);  // promotion downloads end in this run
    }
}

}  // namespace
}  // namespace services
