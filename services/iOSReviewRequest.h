// The hook for the platform's own in-app review request. This platform has none, so Request
// does nothing; nothing in the game calls it.
#pragma once

#include "engine/core/Component.h"

namespace services {

class iOSReviewRequest : public engine::Component {
  public:
    static void Request() {}
};

}  // namespace services
