// Web requests on libcurl's multi interface, stepped once per frame on the main thread.
// Get/PostForm start a transfer and return its request at once; Step() moves every transfer on
// without blocking (curl_multi_perform) and fills in the requests that finished. Certificates are
// always verified, against the system's store or a certificate-authority file the owner names
// (tests and local play against a server with a certificate made for it). Only http and https
// are spoken; redirects are followed up to a bound, and never downgrade: a request that starts
// on https follows only https redirects, a redirect to plain http fails it. Bodies are capped by
// a size limit, and connect and total timeouts end servers that never answer. Each failure is
// logged once as a warning and recorded on its request; nothing is thrown. Destroying the client
// with transfers in flight ends them as failed ("web client shut down").
// (libcurl may resolve host names on a helper thread of its own; no engine code runs there.)
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/WebRequest.h"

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

    // Trusts the certificate authorities of this PEM file instead of the system's store, for
    // transfers started from now on; empty: the system's store. A file that cannot be read is
    // logged here and makes every https request fail; verification is never switched off. The
    // browser's client keeps to the browser's own store and only notes the setting.
    void SetCertificateAuthorityFile(std::string path);
    const std::string& CertificateAuthorityFile() const { return certificateAuthorityFile; }

  private:
    struct Impl;
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request,
                                      const WebRequestOptions& options, std::string postBody);
    std::unique_ptr<Impl> impl;
    std::string certificateAuthorityFile;
};

}  // namespace engine
