// The request-making calls and the settings that every web client backend shares; each backend
// provides Start() and the form-posting call with its own escaping.
#include "engine/web/WebClient.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/web/WebRequest.h"

namespace engine {

// Only the body limit comes from the caller; the timeouts and the redirect count keep the defaults
// of WebRequestOptions.
std::shared_ptr<WebRequest> WebClient::Get(std::string url, size_t maxBytes) {
    WebRequestOptions options;
    options.maxBytes = maxBytes;
    return Get(std::move(url), options);
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(WebRequest::Method::Get, std::move(url));
    return Start(std::move(request), options, {});
}

// Same shorthand as Get, for a form: the limit is wrapped in default options and the backend's
// overload posts the fields.
std::shared_ptr<WebRequest> WebClient::PostForm(std::string url, FormFields fields,
                                                size_t maxBytes) {
    WebRequestOptions options;
    options.maxBytes = maxBytes;
    return PostForm(std::move(url), std::move(fields), options);
}

// The path is kept even when the check fails, so a bad file only causes a warning here. An empty
// path is stored unchecked.
void WebClient::SetCertificateAuthorityFile(std::string path) {
    certificateAuthorityFile = std::move(path);
    if (certificateAuthorityFile.empty()) return;
    // With the error code, a missing path gives false instead of throwing; opening the file then
    // catches one that exists but denies reading.
    std::error_code ec;
    const bool readable = std::filesystem::is_regular_file(certificateAuthorityFile, ec) &&
                          std::ifstream(certificateAuthorityFile);
    if (!readable)
        Log::Warning("web: certificate authority file '" + certificateAuthorityFile +
                     "' cannot be read; https requests will fail");
}

}  // namespace engine
