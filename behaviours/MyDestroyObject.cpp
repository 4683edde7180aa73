/*
 * Start books one delayed call, which then has the scene destroy the whole object, not just this
 * component.
 */
#include "behaviours/MyDestroyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace behaviours {

void MyDestroyObject::Start() {
    Invoke(&MyDestroyObject::DestroyMyObject, destroyTime);
}

void MyDestroyObject::DestroyMyObject() {
    gameObject()->scene().Destroy(gameObject());
}

}  // namespace behaviours
