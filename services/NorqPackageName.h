// Store package names: the promoted game's bundle from the configuration server becomes part of a
// store link only when it is one. A valid name has at least two segments separated by single
// dots; each segment is ASCII letters, digits and underscores and starts with a letter (the
// store's rule for application ids), so nothing else can be carried into the link.
#pragma once

#include <string_view>

namespace services {

class NorqPackageName {
  public:
    static bool IsValid(std::string_view name);
};

}  // namespace services
