// Adapter tests: a run built by the run assembly (an in-memory preference store, recording
// audio, no web, no renderer), both SDK stand-ins (stepped only when a test says so) and an
// object carrying the adapters and a host that records every call an adapter makes into it, and
// the show number each reward or final ending names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"
#include "run/Platform.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "services/BasicAdNetwork.h"
#include "services/NorqAdNetworkHost.h"
#include "support/Frames.h"
#include "support/RunOptions.h"

namespace services::testing {

class RecordingHost : public engine::Component, public NorqAdNetworkHost {
  public:
    bool consent = false;
    std::vector<std::string> calls;
    std::vector<int> shows;  // the show named by each reward and final ending, in order

    bool USERCONSENT() const override { return consent; }
    void InterstitialLoadSuccess(BasicAdNetwork* a) override {
        Record("InterstitialLoadSuccess", a);
    }
    void InterstitialLoadFailed(BasicAdNetwork* a) override { Record("InterstitialLoadFailed", a); }
    void InterstitialCompleted() override { calls.push_back("InterstitialCompleted"); }
    void VideoAdLoadSuccess(BasicAdNetwork* a) override { Record("VideoAdLoadSuccess", a); }
    void VideoAdLoadFailed(BasicAdNetwork* a) override { Record("VideoAdLoadFailed", a); }
    void VideoAdCompleted(BasicAdNetwork* a, int show) override {
        Record("VideoAdCompleted", a);
        shows.push_back(show);
    }
    void VideoAdEndedUnrewarded(BasicAdNetwork* a, int show) override {
        Record("VideoAdEndedUnrewarded", a);
        shows.push_back(show);
    }
    void AdEndedWithoutCompletion(BasicAdNetwork* a) override {
        Record("AdEndedWithoutCompletion", a);
    }

  private:
    void Record(const std::string& name, BasicAdNetwork* adapter) {
        calls.push_back(name + "(" + (adapter ? adapter->KindName() : "none") + ")");
    }
};

class AdapterFixture : public ::testing::Test {
  protected:
    AdapterFixture() {
        hubObject = world.scene().CreateObject("NorqUtilities");
        host = hubObject->AddComponent<RecordingHost>();
    }
    void RunFrames(int count) { testsupport::RunFrames(world, count); }

    run::Platform platform{{}, testsupport::TestRunOptions()};
    engine::Engine& world = platform.engine;
    engine::Preferences& prefs = *platform.preferences;
    sdk::MediationAgent mediation;
    sdk::VideoAds videoAds;
    sdk::TestControl control{&mediation, &videoAds};
    engine::GameObject* hubObject = nullptr;
    RecordingHost* host = nullptr;
};

}  // namespace services::testing
