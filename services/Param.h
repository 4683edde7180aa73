// The arguments of one promotion download: the game, its position in the hub's `Games`, the
// placement and whether the promotion stays on screen when screens ask to hide it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "services/CrossPromoAdType.h"
#include "services/CrossPromoGame.h"

namespace services {

struct Param {
    Param(std::shared_ptr<CrossPromoGame> game, int32_t index, CrossPromoAdType crossPromoAdType,
          bool isConsistent)
        : game(std::move(game)),
          index(index),
          crossPromoAdType(crossPromoAdType),
          isConsistent(isConsistent) {}

    std::shared_ptr<CrossPromoGame> game;
    int32_t index;
    CrossPromoAdType crossPromoAdType;
    bool isConsistent;
};

}  // namespace services
