// Building addresses from outside text: every byte outside the unreserved set (letters, digits,
// '-', '.', '_', '~') becomes %XX (upper-case hex). A name the server sent becomes one path
// segment that can never add a path, a query or a fragment to the address; the game's store
// link carries the publisher's name as one query value the same way (no '&', '=', '#' or blank
// survives).
#pragma once

#include <string>
#include <string_view>

namespace services {

class NorqUrl {
  public:
    static std::string EncodePathSegment(std::string_view name);
};

}  // namespace services
