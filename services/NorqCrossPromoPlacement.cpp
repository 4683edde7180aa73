/*
 * Ties the promotion to its object's enabled state by forwarding both hooks to the hub, if there
 * is one.
 */
#include "services/NorqCrossPromoPlacement.h"

#include "services/NorqUtilities.h"

namespace services {

void NorqCrossPromoPlacement::OnEnable() {
    if (NorqUtilities* hub = NorqUtilities::Instance()) hub->ShowCrossPromo();
}

void NorqCrossPromoPlacement::OnDisable() {
    if (NorqUtilities* hub = NorqUtilities::Instance()) hub->HideCrossPromo();
}

}  // namespace services
