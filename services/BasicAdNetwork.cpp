/*
 * Compares adapters by their run-time class, and looks the hub up again at each call on the object
 * the adapter sits on.
 */
#include "services/BasicAdNetwork.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "services/NorqAdNetworkHost.h"

namespace services {

bool BasicAdNetwork::IsSameKind(const BasicAdNetwork& other) const {
    return typeid(*this) == typeid(other);
}

NorqAdNetworkHost* BasicAdNetwork::Host() const {
    return gameObject() ? gameObject()->GetComponent<NorqAdNetworkHost>() : nullptr;
}

}  // namespace services
