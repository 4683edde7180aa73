/*
 * Tracks a load state for each placement name and at most one house ad in `showing`. IsReady and
 * StartShow both go through Known, whose first sight of a name starts its load; the scheduler
 * later moves it from Loading to Ready, or back to Idle until a retry. StartShow uses up the Ready
 * state, and EndShow clears `showing`, starts the next load and reports the result. Step drives
 * both the ad's countdown and the scheduler, so without it no load is ever answered.
 */
#include "sdk/VideoAds.h"

#include "engine/base/Log.h"

namespace sdk {

VideoAds::VideoAds(const StandInConfig& tuning, engine::Engine* engine)
    : StandIn(this, tuning, engine) {}

void VideoAds::SetMetaData(const MetaData& data) {
    std::string described;
    for (const auto& [key, value] : data.Values())
        described += (described.empty() ? "" : ",") + key + "=" + value;
    journal.Add("SetMetaData", data.Category() + ":" + described);
    // A new category is stored whole; a known one is merged key by key, so earlier keys that
    // `data` lacks keep their values.
    auto [it, inserted] = metaData.try_emplace(data.Category(), data);
    if (!inserted)
        for (const auto& [key, value] : data.Values()) it->second.Set(key, value);
}

std::optional<std::string> VideoAds::MetaDataValue(const std::string& category,
                                                   const std::string& key) const {
    auto it = metaData.find(category);
    if (it == metaData.end()) return std::nullopt;
    return it->second.Get(key);
}

void VideoAds::Initialize(const std::string& id, bool test) {
    journal.Add("Initialize", id + (test ? ",test" : ""));
    // The first call wins, even with an empty id: a later call is journaled but changes nothing.
    if (initialized) return;
    initialized = true;
    gameId = id;
    testMode = test;
    if (gameId.empty())
        engine::Log::Warning(
            "sdk: the video-ads stand-in was initialised without a game id; no ads will load");
}

VideoAds::Placement* VideoAds::Find(const std::string& name) {
    auto it = placements.find(name);
    return it == placements.end() ? nullptr : &it->second;
}

VideoAds::Placement& VideoAds::Known(const std::string& name) {
    auto [it, inserted] = placements.try_emplace(name);
    // A known placement is left alone, so polling every frame does not cut short the wait after no
    // fill.
    if (inserted) StartLoad(name);
    return it->second;
}

void VideoAds::StartLoad(const std::string& name) {
    Placement& placement = placements[name];
    if (placement.state != LoadState::Idle) return;
    placement.state = LoadState::Loading;
    placement.load = scheduler.After(config.loadLatencySeconds, [this, name] {
        Placement& p = placements[name];
        p.load = 0;
        if (scheduler.Roll(config.fillRate)) {
            p.state = LoadState::Ready;
            return;
        }
        // Idle with a non-zero `load` means a retry is waiting. With the default times, a load
        // begun at 0 s that finds nothing at 0.5 s starts again at 5.5 s.
        p.state = LoadState::Idle;
        p.load = scheduler.After(config.retrySeconds, [this, name] {
            placements[name].load = 0;
            StartLoad(name);
        });
    });
}

void VideoAds::SetPlacement(const std::string& name, LoadState state) {
    Placement& placement = placements[name];
    // Without this, the pending answer or retry would later overwrite the state set here.
    if (placement.load) scheduler.Cancel(placement.load);
    placement.load = 0;
    placement.state = state;
}

bool VideoAds::IsReady(const std::string& name) {
    ++readyQueries;
    if (!CanLoad()) return false;
    return Known(name).state == LoadState::Ready;
}

void VideoAds::Show(const std::string& name, ShowCallback callback) {
    journal.Add("Show", name);
    StartShow(name, std::move(callback));
}

void VideoAds::Show(const std::string& name) {
    journal.Add("Show", name);
    StartShow(name, nullptr);
}

void VideoAds::StartShow(const std::string& name, ShowCallback callback) {
    bool ready = CanLoad() && Known(name).state == LoadState::Ready;
    if (!ready || showing) {
        if (callback) scheduler.After(0, [callback] { callback(ShowResult::Failed); });
        return;
    }
    // The state must be Idle here, or StartLoad would return early when EndShow asks for the next
    // ad.
    SetPlacement(name, LoadState::Idle);
    // A show with a result callback is what a rewarded video uses; it is drawn as one.
    HouseAdKind kind = callback ? HouseAdKind::RewardedVideo : HouseAdKind::Interstitial;
    showing.emplace(
        Showing{HouseAd(kind, "video-ads", name, config.adSeconds), std::move(callback)});
}

void VideoAds::EndShow(ShowResult result) {
    if (!showing) return;
    // Moved out and cleared before the callback runs, so the callback can itself show another
    // placement that is ready.
    Showing ended = std::move(*showing);
    showing.reset();
    StartLoad(ended.ad.Placement());
    if (ended.callback) ended.callback(result);
}

void VideoAds::Step(double unscaledSeconds) {
    // The ad steps first, so one put up by a scheduled callback does not lose this frame's time
    // from its countdown.
    if (showing) showing->ad.Step(unscaledSeconds);
    scheduler.Step(unscaledSeconds);
}

bool VideoAds::HandlePress(engine::Vec2 point) {
    if (!showing) return false;
    if (OnCloseButton(point)) HandleBack();
    return true;
}

bool VideoAds::HandleBack() {
    if (!showing) return false;
    EndShow(showing->ad.CountdownFinished() ? ShowResult::Finished : ShowResult::Skipped);
    return true;
}

}  // namespace sdk
