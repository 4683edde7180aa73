// The web clients' way into a request they carry (the desktop one on libcurl, the browser one on
// fetch): WebRequest names this class its friend, so only a client fills a request in.
#pragma once

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/web/WebRequest.h"

namespace engine {

class WebClientAccess {
  public:
    static std::string& Body(WebRequest& request) { return request.body; }
    static void Finish(WebRequest& request, bool ok, long status, std::string error) {
        request.Finish(ok, status, std::move(error));
    }
    // Finishes the request as failed with one warning line. The address and the error can
    // quote the server (a redirect's target, names from its answer), so both are escaped.
    static void Fail(WebRequest& request, long status, const std::string& error) {
        Log::Warning(std::string("web: ") +
                     (request.GetMethod() == WebRequest::Method::Get ? "GET " : "POST ") +
                     LogText::OneLine(request.Url()) + " failed: " + LogText::OneLine(error));
        Finish(request, false, status, error);
    }
};

}  // namespace engine
