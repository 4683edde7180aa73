// Building server addresses from names the server sent: a name becomes one path segment with
// every byte outside the unreserved set (letters, digits, '-', '.', '_', '~') percent-encoded,
// so a name can never add a path, a query or a fragment to the address.
#pragma once

#include <string>
#include <string_view>

namespace services {

class NorqUrl {
  public:
    static std::string EncodePathSegment(std::string_view name);
};

}  // namespace services
