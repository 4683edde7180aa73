// Stand-in for the video-ads SDK: ads by placement name, polled for readiness, shown with a
// result callback. Reached through Current(); it serves house ads made for this game.
//
// Behaviour, as an adapter sees it:
//  - Nothing is ready before Initialize. After it, a placement starts loading the first time it
//    is asked about (IsReady or Show) and is ready after the load latency when the load found an
//    ad (chance: the fill rate); after no fill it loads again after the retry time. A shown
//    placement loads its next ad once the house ad has closed.
//  - Show(placement, callback) with the placement ready puts a full-screen house ad up at once
//    (HouseAd.h); the callback runs once when it ends: Finished when the player closed it after
//    its countdown, Skipped before, Failed when it failed while showing. Show of a placement that
//    is not ready, or while an ad is up, calls back Failed at the next step. Show(placement)
//    does the same without a callback.
//  - Initialize with an empty game id logs a warning; no placement ever becomes ready then.
//
// Answers never arrive inside the call that asked; they come from Step, called once per frame
// with the unscaled frame time. Presses on the house ad are taken by HandlePress and never reach
// the game. Main thread only. What it shares with the mediation stand-in (the tuning, the
// journal, Current(), the frame hook) is StandIn's. AdOverlay draws it, NativeViewInput gives it
// its presses.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/HouseAd.h"
#include "sdk/MetaData.h"
#include "sdk/StandIn.h"

namespace sdk {

// Numbered as the adapters expect them.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VideoAds : public StandIn<VideoAds> {
  public:
    using ShowCallback = std::function<void(ShowResult)>;

    explicit VideoAds(const StandInConfig& config = {}, engine::Engine* engine = nullptr);

    // Operations of the SDK.
    void SetMetaData(const MetaData& metaData);
    void Initialize(const std::string& gameId, bool testMode);
    bool IsReady(const std::string& placement);
    void Show(const std::string& placement, ShowCallback callback);
    void Show(const std::string& placement);

    // What the game asked and set and what is on screen (tests, the overlay).
    size_t ReadyQueries() const { return readyQueries; }
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }
    std::optional<std::string> MetaDataValue(const std::string& category,
                                             const std::string& key) const;
    const HouseAd* ShowingAd() const { return showing ? &showing->ad : nullptr; }

    void Step(double unscaledSeconds);
    // True when the press landed on the house ad (it is taken there and must not reach the
    // game); a press on the close button closes it.
    bool HandlePress(engine::Vec2 screenPoint);
    // The back key: closes the house ad as its close button would. True when one was shown.
    bool HandleBack();

  private:
    friend class TestControl;
    struct Placement {
        LoadState state = LoadState::Idle;
        StandInScheduler::Token load = 0;
    };
    struct Showing {
        HouseAd ad;
        ShowCallback callback;
    };

    bool CanLoad() const { return initialized && !gameId.empty(); }
    Placement* Find(const std::string& name);
    Placement& Known(const std::string& name);
    void StartLoad(const std::string& name);
    void SetPlacement(const std::string& name, LoadState state);
    void StartShow(const std::string& placement, ShowCallback callback);
    void EndShow(ShowResult result);

    std::map<std::string, MetaData> metaData;
    std::map<std::string, Placement> placements;
    std::string gameId;
    bool testMode = false;
    size_t readyQueries = 0;
    std::optional<Showing> showing;
};

}  // namespace sdk
