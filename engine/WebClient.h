// Web requests on libcurl's multi interface, stepped once per frame on the main thread.
// Get/PostForm start a transfer and return its request at once; Step() moves every transfer on
// without blocking (curl_multi_perform) and fills in the requests that finished. Certificates are
// always verified, only http and https are spoken (redirects included), bodies are capped by a
// size limit, and connect and total timeouts end servers that never answer. Each failure is
// logged once as a warning and recorded on its request; nothing is thrown. Destroying the client
// with transfers in flight ends them as failed ("web client shut down").
// (libcurl may resolve host names on a helper thread of its own; no engine code runs there.)
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/WebRequest.h"

namespace engine {

class WebClient {
public:
    static constexpr size_t kDefaultLimit = WebRequestOptions::kDefaultMaxBytes;
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url, size_t maxBytes = kDefaultLimit);
    std::shared_ptr<WebRequest> Get(std::string url, const WebRequestOptions& options);
    // Fields are sent as application/x-www-form-urlencoded, each name and value escaped.
    std::shared_ptr<WebRequest> PostForm(std::string url, FormFields fields,
                                         size_t maxBytes = kDefaultLimit);
    std::shared_ptr<WebRequest> PostForm(std::string url, FormFields fields,
                                         const WebRequestOptions& options);

    // Non-blocking: performs whatever the sockets allow, then collects finished transfers.
    void Step();
    // Transfers started and not yet collected.
    size_t ActiveCount() const;

private:
    struct Impl;
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request,
                                      const WebRequestOptions& options, std::string postBody);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
