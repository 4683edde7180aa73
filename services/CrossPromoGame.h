// The promoted game: a plain record filled from the configuration document. The cross promotion
// keeps it behind a shared pointer so that the download routine and the hub's `Games` list see
// the same record (the download stores the picture into it).
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace services {

struct CrossPromoGame {
    std::string Name;          // shown in the video placements' name labels
    std::string Bundle;        // store package; the tap link ends with it
    std::string ImageURL;      // file name of the banner picture on the server
    engine::TexturePtr Image;  // the downloaded banner picture
    int32_t index = 0;         // not used
    std::string appID;         // the game's id in the other mobile platform's store; not used
    std::string videoName;     // file name of the video on the server and of its local copy
};

}  // namespace services
