/*
 * Works one way only: nothing here shows the object again.
 */
#include "behaviours/HideWithObject.h"

namespace behaviours {

void HideWithObject::LateUpdate() {
    if (!watched || !watched->activeInHierarchy()) gameObject()->SetActive(false);
}

}  // namespace behaviours
