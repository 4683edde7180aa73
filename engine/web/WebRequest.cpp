/*
 * Ends a request exactly once: Abort and the client both go through Finish, where the done flag
 * makes the first outcome stand and turns any later one into nothing.
 */
#include "engine/web/WebRequest.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"

namespace engine {

WebRequest::WebRequest(Method method_, std::string url_) : method(method_), url(std::move(url_)) {}

void WebRequest::Abort() {
    if (done) return;
    abortRequested = true;
    Log::Info("web: aborted " + LogText::OneLine(url));
    Finish(false, status, "aborted");
}

void WebRequest::Finish(bool success, long httpStatus, std::string errorText) {
    if (done) return;
    done = true;
    ok = success;
    status = httpStatus;
    error = std::move(errorText);
}

}  // namespace engine
