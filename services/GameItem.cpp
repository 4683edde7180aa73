/*
 * Fills a record from the constructor's arguments, moving each text it keeps into place; only the
 * promotion switch is converted.
 */
#include "services/GameItem.h"

#include <utility>

namespace services {

// Many neighbouring parameters share a type, so two swapped arguments still compile and land in
// the wrong fields. Any scp text other than "1", such as "true" or an empty one, leaves
// showCrossPromo false.
GameItem::GameItem(int32_t i, std::string gn, std::string gb, std::string p,
                   const std::string& /*ntu*/, const std::string& scp, int32_t cpgid,
                   std::string cpgn, std::string cpgb, std::string cpgiosid, std::string cpgin,
                   std::string cpgown, std::string cpgp, std::string ori, std::string cpat,
                   int32_t p_isConsistent, int32_t p_gameRank, int32_t p_isTopGame)
    : id(i),
      gameName(std::move(gn)),
      gameBundle(std::move(gb)),
      platform(std::move(p)),
      showCrossPromo(scp == "1"),
      crossPromoGameID(cpgid),
      crossPromoGameName(std::move(cpgn)),
      crossPromoGameBundle(std::move(cpgb)),
      crossPromoGameIOSID(std::move(cpgiosid)),
      crossPromoImageName(std::move(cpgin)),
      crossPromoGameOwnership(std::move(cpgown)),
      crossPromoGamePlatform(std::move(cpgp)),
      orientation(std::move(ori)),
      crossPromoAdType(std::move(cpat)),
      isConsistent(p_isConsistent),
      gameRank(p_gameRank),
      isTopGame(p_isTopGame) {}

}  // namespace services
