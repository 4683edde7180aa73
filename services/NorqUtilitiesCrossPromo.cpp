// The hub's cross promotion: downloads the promoted game's banner picture or video from the
// configuration server, places the picture on the banner canvas or the video in its holder,
// shows and hides the promotion when screens ask, and opens the promoted game's store page.
//
// Downloads are checked: a picture or video name must be a plain file name (NorqLocalFile.h),
// a video name also a cache file name, before any request; names are percent-encoded into the
// address, each download has a size limit, and a failed or partial video download never becomes
// the local file (it is written beside it and renamed only when complete). Videos live in the
// data folder's cache folder of their own, never beside the preference file; once a
// configuration names the run's promotion, the cache keeps only the video it plays (none for a
// banner or no promotion) and drops every partial download, while a run that fell back to the
// defaults leaves the cache as it is. A video kept or
// downloaded must play (its first frame decodes); one that does not is removed from the cache,
// so that a later run fetches it again instead of keeping a broken copy for good: a kept copy
// that does not play is fetched again at once, a downloaded one is not kept. A failed download
// is logged and the promotion stays as it was. A tap opens a store link only for a valid
// package name, through the grown-ups' gate when that is on. Every name and error text the server
// had a hand in is logged escaped.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/render/ImageFile.h"
#include "engine/system/Application.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebClient.h"
#include "services/NorqLocalFile.h"
#include "services/NorqPackageName.h"
#include "services/NorqPromoCache.h"
#include "services/NorqUrl.h"
#include "services/NorqUtilities.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace services {

namespace {
constexpr size_t kPictureLimit = 8u * 1024u * 1024u;
constexpr size_t kVideoLimit = 64u * 1024u * 1024u;
constexpr double kBannerDelaySeconds = 4;
constexpr double kCanvasRetrySeconds = 2;

engine::GameObject* DirectChild(const engine::GameObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.transform().children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}

// The label at "Text_Label_Name" under `parent`; false (logged) when the scene lacks it.
bool SetNameLabel(const engine::GameObject& parent, const std::string& text) {
    engine::GameObject* holder = DirectChild(parent, "Text_Label_Name");
    ui::UILabel* label = holder ? holder->GetComponent<ui::UILabel>() : nullptr;
    if (!label) {
        engine::Log::Warning("services: the promotion placement \"" + parent.name +
                             "\" has no Text_Label_Name label");
        return false;
    }
    label->text = text;
    return true;
}

std::shared_ptr<engine::WebRequest> Download(engine::Engine& world, const std::string& url,
                                             const engine::WebRequestOptions& options) {
    engine::WebClient* web = world.services().web;
    if (!web) {
        engine::Log::Warning("services: no web client; " + url + " is not fetched");
        return nullptr;
    }
    return web->Get(url, options);
}

// The file plays: it opens as a video and its first frame decodes. False with the reason.
bool Playable(const std::string& path, std::string& reason) {
    engine::VideoDecoder decoder;
    if (!decoder.Open(path, reason)) return false;
    std::vector<uint8_t> frame;
    double seconds = 0;
    switch (decoder.DecodeNext(frame, seconds, reason)) {
        case engine::VideoDecoder::Result::Frame:
            return true;
        case engine::VideoDecoder::Result::End:
            reason = "it holds no frame";
            return false;
        case engine::VideoDecoder::Result::Error:
            return false;
    }
    return false;
}
}  // namespace

std::string NorqUtilities::LocalVideoPath(const std::string& videoName) const {
    engine::Application* application = engine().services().application;
    if (!application || application->PersistentDataPath().empty()) return {};
    return (std::filesystem::path(application->PersistentDataPath()) /
            NorqLocalFile::kCacheFolderName / videoName)
        .string();
}

void NorqUtilities::KeepOnlyPromotionVideo(const std::string& videoName) {
    engine::Application* application = engine().services().application;
    if (!application || application->PersistentDataPath().empty()) return;
    NorqPromoCache::KeepOnly(
        std::filesystem::path(application->PersistentDataPath()) / NorqLocalFile::kCacheFolderName,
        videoName);
}

void NorqUtilities::FetchImages(CrossPromoAdType p_cpat, bool p_isCons) {
    if (!Games) return;
    for (size_t i = 0; i < Games->size(); ++i)
        StartRoutine(
            FetchSingleImage(Param((*Games)[i], static_cast<int32_t>(i), p_cpat, p_isCons)));
}

engine::Routine NorqUtilities::FetchSingleImage(Param p) {
    if (!p.game) co_return;
    if (fetchedGameCrossPromoAdType == CrossPromoAdType::Video) {
        const std::string name = p.game->videoName;
        if (!NorqLocalFile::IsCacheFileName(name)) {
            engine::Log::Warning("services: the promotion video name \"" +
                                 engine::LogText::OneLine(name) +
                                 "\" is not a plain file name; the video is not fetched");
            co_return;
        }
        engine::Application* application = engine().services().application;
        if (!application || application->PersistentDataPath().empty()) {
            engine::Log::Warning("services: no data folder; the promotion video is not fetched");
            co_return;
        }
        const std::optional<std::filesystem::path> cache =
            NorqLocalFile::CacheFolder(application->PersistentDataPath());
        if (!cache) co_return;
        const std::filesystem::path path = *cache / name;
        if (NorqLocalFile::IsKeptFile(path)) {
            std::string reason;
            if (Playable(path.string(), reason)) {
                SetVideoOnCanvas(*p.game, p.isConsistent);
                co_return;
            }
            NorqLocalFile::Remove(*cache, path);
            engine::Log::Warning("services: the kept promotion video " +
                                 engine::LogText::OneLine(path.string()) + " does not play (" +
                                 engine::LogText::OneLine(reason) +
                                 "); it is removed and fetched again");
        }
        const std::string url = baseUrl + "ADN/PromoVideos/" + NorqUrl::EncodePathSegment(name);
        auto request = Download(engine(), url, ServerRequestOptions(kVideoLimit));
        if (!request) co_return;
        co_await engine::WaitForRequest(request);
        if (!request->Ok()) {
            engine::Log::Warning("services: the promotion video download failed (" +
                                 engine::LogText::OneLine(request->Error()) +
                                 "); nothing is stored");
            NorqLocalFile::RemoveFolderIfEmpty(*cache);
            co_return;
        }
        if (!NorqLocalFile::WriteComplete(path, request->Body())) {
            NorqLocalFile::RemoveFolderIfEmpty(*cache);
            co_return;
        }
        if (std::string reason; !Playable(path.string(), reason)) {
            NorqLocalFile::Remove(*cache, path);
            NorqLocalFile::RemoveFolderIfEmpty(*cache);
            engine::Log::Warning("services: the downloaded promotion video \"" +
                                 engine::LogText::OneLine(name) + "\" does not play (" +
                                 engine::LogText::OneLine(reason) + "); it is not kept");
            co_return;
        }
        SetVideoOnCanvas(*p.game, p.isConsistent);
        co_return;
    }

    if (p.game->ImageURL.empty()) {
        engine::Log::Warning(
            "services: the promotion banner picture has no name; nothing is fetched");
        co_return;
    }
    if (!NorqLocalFile::IsPlainFileName(p.game->ImageURL)) {
        engine::Log::Warning("services: the promotion banner picture name \"" +
                             engine::LogText::OneLine(p.game->ImageURL) +
                             "\" is not a plain file name; nothing is fetched");
        co_return;
    }
    const std::string url =
        baseUrl + "ADN/PromoImages/" + NorqUrl::EncodePathSegment(p.game->ImageURL);
    auto request = Download(engine(), url, ServerRequestOptions(kPictureLimit));
    if (!request) co_return;
    co_await engine::WaitForRequest(request);
    if (!request->Ok()) {
        engine::Log::Warning("services: the promotion banner download failed (" +
                             engine::LogText::OneLine(request->Error()) + ")");
        co_return;
    }
    const std::string& body = request->Body();
    engine::TexturePtr picture = engine::ImageFile::LoadPngBytes(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), url);
    if (!picture || picture->IsPlaceholder()) co_return;  // the loader logged why
    p.game->Image = picture;
    crossPromoImage = picture->Duplicate();
    co_await engine::WaitForSeconds(kBannerDelaySeconds);
    StartRoutine(SetBannerOnCanvas(p.game, p.crossPromoAdType, p.isConsistent));
}

engine::Routine NorqUtilities::SetBannerOnCanvas(std::shared_ptr<CrossPromoGame> game,
                                                 CrossPromoAdType p_cpat, bool p_isCons) {
    if (!bannerCanvas) {
        co_await engine::WaitForSeconds(kCanvasRetrySeconds);
        bannerCanvas = engine().scene().Find("NorqCrossPromoBannerCanvas");
        StartRoutine(SetBannerOnCanvas(std::move(game), p_cpat, p_isCons));
        co_return;
    }
    engine::GameObject* canvas = bannerCanvas.Get();
    if (!p_isCons) canvas->SetActive(false);
    engine::GameObject* placement = DirectChild(*canvas, CrossPromoAdTypeName(p_cpat));
    if (!placement) {
        engine::Log::Warning("services: the promotion banner canvas has no child \"" +
                             CrossPromoAdTypeName(p_cpat) + "\"");
        co_return;
    }
    placement->SetActive(true);
    ui::UITexture* image = placement->GetComponent<ui::UITexture>();
    if (!image) {
        engine::Log::Warning("services: the promotion placement \"" + placement->name +
                             "\" has no picture widget");
        co_return;
    }
    image->mainTexture = crossPromoImage;
}

void NorqUtilities::SetVideoOnCanvas(const CrossPromoGame& p_game, bool p_isCons) {
    engine::GameObject* holder = crossPromoVideoHolder.Get();
    if (!holder) return;
    engine::VideoPlayer* player = crossPromoVideoPlayer.Get();
    if (player) {
        player->Open(LocalVideoPath(p_game.videoName));
        if (auto* screen = holder->GetComponent<ui::UITexture>())
            screen->mainTexture = player->OutputTexture();
    }
    if (!SetNameLabel(*holder, p_game.Name)) return;
    if (p_isCons) ShowCrossPromo();
    for (const auto& object : customVideoCrossPromoObjects) {
        engine::GameObject* placement = object.Get();
        if (!placement) continue;
        if (player) player->Play();
        engine::Transform* first = placement->transform().GetChild(0);
        if (!first || !SetNameLabel(first->gameObject(), p_game.Name)) return;
        placement->SetActive(true);
    }
}

void NorqUtilities::ShowCrossPromo() {
    if (fetchedGameCrossPromoAdType == CrossPromoAdType::Video) {
        if (engine::GameObject* holder = crossPromoVideoHolder.Get()) {
            holder->SetActive(true);
            if (engine::VideoPlayer* player = crossPromoVideoPlayer.Get()) player->Play();
        }
        return;
    }
    if (engine::GameObject* canvas = bannerCanvas.Get()) {
        engine::Log::Info("setting banner canvas on");
        canvas->SetActive(true);
    }
}

void NorqUtilities::HideCrossPromo() {
    if (local_isConsistent) return;
    engine::GameObject* shown = fetchedGameCrossPromoAdType == CrossPromoAdType::Video
                                    ? crossPromoVideoHolder.Get()
                                    : bannerCanvas.Get();
    if (shown) shown->SetActive(false);
}

void NorqUtilities::ItemClicked() {
    if (!Games || Games->empty() || !Games->front()) return;
    // A bundle that is not a package name was reported once when the document was applied.
    if (!NorqPackageName::IsValid(Games->front()->Bundle)) return;
    OpenLinkOut(StoreLink(androidTarget, Games->front()->Bundle));
}

}  // namespace services
