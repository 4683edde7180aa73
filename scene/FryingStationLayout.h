// The layout the three frying screens share: the kitchen counter with the pan on the hob in the
// middle, the oil bottle and the fire switch on the left, the two pieces, salt and pepper on the
// right, the next button where the pieces were. Each step's button pulses when it is armed; the
// cooked look of a piece fades in over the raw one while it fries, and the flame flickers. The pan
// and the lit fire switch take no step: a touch on them wiggles them with the not-now sound.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/FryingStation.h"

namespace engine {
class GameObject;
}

namespace scene {

// The pictures of one station's piece ("cooking/egg" gives cooking/egg_raw, cooking/egg_cooked)
// and the places of the two pieces in the pan.
struct FryingPieces {
    std::string rawPicture;
    std::string cookedPicture;
    engine::Vec3 firstInPan;
    engine::Vec3 secondInPan;
    float pieceRotation = 0;
};

// One piece's three fields on its station. The objects they hold are named as the fields are:
// `stem`, the kind (Btn, Simple, Baked), then `tail` ("egg" and "2": eggBtn2, eggSimple2,
// eggBaked2).
struct FryingPieceFields {
    std::string stem;
    std::string tail;
    game::FryingStation::ObjectRef& button;
    game::FryingStation::ObjectRef& simple;
    game::FryingStation::ObjectRef& baked;
};

// Builds the shared objects into `station`, the two pieces into their fields; the caller binds
// the piece buttons to its own handlers.
void BuildFryingStation(engine::GameObject* screen, game::FryingStation* station,
                        const FryingPieces& pieces, const FryingPieceFields& first,
                        const FryingPieceFields& second);

}  // namespace scene
