// Layers: every scene object is on one of 32 layers; cameras and ray casts take a mask of layer
// bits. A layer outside 0..31 has no bit and is in no mask.
#pragma once

namespace engine {

constexpr int kAllLayers = ~0;
constexpr int LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1 << layer) : 0;
}

}  // namespace engine
