// The web clients' way into a request they carry (the desktop one on libcurl, the browser one on
// fetch): WebRequest names this class its friend, so only a client fills a request in.
#pragma once

#include <string>
#include <utility>

#include "engine/web/WebRequest.h"

namespace engine {

class WebClientAccess {
  public:
    static std::string& Body(WebRequest& request) { return request.body; }
    static void Finish(WebRequest& request, bool ok, long status, std::string error) {
        request.Finish(ok, status, std::move(error));
    }
};

}  // namespace engine
