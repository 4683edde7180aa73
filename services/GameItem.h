// One entry of the hub's list of promoted games (`promoGamesList`), a record that nothing in
// this build fills; kept so that a host game can offer a list of the maker's games.
// The constructor takes the server's fields in their order; `ntu` is accepted and not stored,
// `scp` switches the promotion on exactly when it is "1".
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace services {

struct GameItem {
    GameItem(int32_t i, std::string gn, std::string gb, std::string p, const std::string& ntu,
             const std::string& scp, int32_t cpgid, std::string cpgn, std::string cpgb,
             std::string cpgiosid, std::string cpgin, std::string cpgown, std::string cpgp,
             std::string ori, std::string cpat, int32_t p_isConsistent, int32_t p_gameRank,
             int32_t p_isTopGame);

    int32_t id = 0;
    std::string gameName;
    std::string gameBundle;
    std::string platform;
    bool showCrossPromo = false;
    int32_t crossPromoGameID = 0;
    std::string crossPromoGameName;
    std::string crossPromoGameBundle;
    std::string crossPromoGameIOSID;
    std::string crossPromoImageName;
    std::string crossPromoGameOwnership;
    std::string crossPromoGamePlatform;
    std::string orientation;
    std::string crossPromoAdType;
    int32_t isConsistent = 0;
    int32_t updatedToLatestCrossPromo = 0;  // not set by the constructor
    engine::TexturePtr icon;                // not set by the constructor
    engine::TexturePtr promoBanner;         // not set by the constructor
    std::string promoBannerImageName;       // not set by the constructor
    int32_t gameRank = 0;
    int32_t isTopGame = 0;
};

}  // namespace services
