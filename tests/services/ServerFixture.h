// Hub tests against the local configuration server over loopback: the server runs in-process on
// an ephemeral port over a folder (the sample one unless a test builds its own), plain http or
// https with the test run's certificate (which the fixture's web client then trusts), the hub's
// base address points at it, and the engine steps a real web client every frame.
//
// Game time and the server's answer are put in order by the test: Settle() runs frames of zero
// length until every transfer is done, so an answer arrives at the game time the test chose.
#pragma once

#include <chrono>
#include <thread>

#include "ConfigServer.h"
#include "HubFixture.h"
#include "engine/web/WebClient.h"
#include "support/TestCertificate.h"

namespace services::testing {

class ServerFixture : public HubFixture {
  protected:
    ServerFixture() {
        world.services().web = &web;
        stepHook = world.AddHook(engine::FrameStep::BeginFrame, [this] { web.Step(); });
    }
    ~ServerFixture() override {
        world.RemoveHook(stepHook);
        if (server) server->Stop();
    }

    enum class Scheme { Http, Https };
    void StartServer(std::filesystem::path root = configserver::ConfigServer::SampleRoot(),
                     Scheme scheme = Scheme::Http) {
        configserver::ServerOptions options;
        options.port = 0;
        options.root = std::move(root);
        if (scheme == Scheme::Https) {
            std::string error;
            const testsupport::TestCertificate* tls = testsupport::TestCertificate::Get(error);
            ASSERT_TRUE(tls) << error;
            options.certificateFile = tls->certificateFile;
            options.keyFile = tls->keyFile;
            web.SetCertificateAuthorityFile(tls->authorityFile.string());
        }
        server = std::make_unique<configserver::ConfigServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        settings.baseUrl = server->BaseUrl();
    }

    // Zero-length frames until no transfer is left (a guard of 20 s against a hung test).
    void Settle() { Settle(world); }
    void Settle(engine::Engine& run) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            run.RunFrame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (web.ActiveCount() > 0 && std::chrono::steady_clock::now() < guard);
        run.RunFrame(0);  // routines waiting for the finished requests go on
        ASSERT_EQ(web.ActiveCount(), 0u) << "a transfer did not finish";
    }

    // A returning player's hub for the package (the server's routes choose the document by it),
    // with its configuration request answered at 1 s of game time.
    void StartHubFor(const std::string& bundle) {
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName = bundle;
        BuildHub();
        RunSeconds(1);
        Settle();
    }

    // Gives a fresh run of the game the fixture's services, with the web client stepped each
    // frame, for tests that start the game anew for each case.
    void ShareServices(engine::Engine& run) {
        run.services() = world.services();
        run.AddHook(engine::FrameStep::BeginFrame, [this] { web.Step(); });
    }
    // StartHubFor in such a run: its configuration request is answered at 1 s of its game time.
    NorqUtilities* StartHubIn(engine::Engine& run, const std::string& bundle) {
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName = bundle;
        NorqUtilities* hub = NorqHubBuilder::Build(run.scene(), settings);
        for (int i = 0; i < 60; ++i) run.RunFrame(1.0 / 60.0);
        Settle(run);
        return hub;
    }

    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : server->Requests()) paths.push_back(request.path);
        return paths;
    }
    static std::vector<std::string> Kinds(
        const std::optional<std::vector<engine::Ref<BasicAdNetwork>>>& list) {
        std::vector<std::string> kinds;
        if (list)
            for (const auto& entry : *list) kinds.push_back(entry ? entry->KindName() : "none");
        return kinds;
    }

    engine::WebClient web;
    std::unique_ptr<configserver::ConfigServer> server;
    int stepHook = 0;
    const std::string IS = "NorqIronSourceImplementation";
    const std::string UA = "NorqUnityAdsImplementation";
};

}  // namespace services::testing
