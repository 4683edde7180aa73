#include "behaviours/MyDestroyObject.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace behaviours {

void MyDestroyObject::Start() {
    Invoke(&MyDestroyObject::DestroyMyObject, destroyTime);
}

void MyDestroyObject::DestroyMyObject() {
    gameObject()->scene().Destroy(gameObject());
}

}  // namespace behaviours
