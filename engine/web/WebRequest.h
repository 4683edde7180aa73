// One web request (GET or form POST) and its outcome, as seen by the code that asked for it.
// A request is created by a WebClient and filled in by it while the client is stepped once per
// frame; it starts not done and becomes done exactly once: ok (transport success and a 2xx
// status), failed (transport error, non-2xx status, a body over the size limit, too many
// redirects, a timeout, the client going away) or aborted. A failed request carries a readable
// error text; nothing is thrown. The request object may outlive its client.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

// Per-request limits. The defaults suit the game's small configuration and promotion fetches.
struct WebRequestOptions {
    static constexpr size_t kDefaultMaxBytes = 4 * 1024 * 1024;
    size_t maxBytes = kDefaultMaxBytes;                // a larger body fails the request
    std::chrono::milliseconds connectTimeout{10'000};  // reaching the server
    std::chrono::milliseconds totalTimeout{60'000};    // the whole transfer
    int maxRedirects = 5;                              // followed; one more fails (below 0: 0)
};

class WebRequest {
  public:
    enum class Method { Get, Post };

    WebRequest(Method method, std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done; }
    // Done, transfer succeeded and the status is 2xx.
    bool Ok() const { return done && ok; }
    // The last HTTP status received (0 when no response arrived).
    long Status() const { return status; }
    const std::string& Body() const { return body; }
    // Empty unless the request failed or was aborted.
    const std::string& Error() const { return error; }
    const std::string& Url() const { return url; }
    Method GetMethod() const { return method; }

    // Ends the request at once: done, not ok, error "aborted". The client drops the transfer at
    // its next step. Aborting a done request does nothing.
    void Abort();
    bool AbortRequested() const { return abortRequested; }

  private:
    friend class WebClientAccess;  // the client fills the request in
    void Finish(bool success, long httpStatus, std::string errorText);

    Method method;
    std::string url;
    std::string body;
    std::string error;
    long status = 0;
    bool done = false;
    bool ok = false;
    bool abortRequested = false;
};

}  // namespace engine
