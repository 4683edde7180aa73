// The request-making calls that every web client backend shares; each backend provides Start()
// and the form-posting call with its own escaping.
#include "engine/WebClient.h"

#include "engine/WebRequest.h"

namespace engine {

std::shared_ptr<WebRequest> WebClient::Get(std::string url, size_t maxBytes) {
    WebRequestOptions options;
    options.maxBytes = maxBytes;
    return Get(std::move(url), options);
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(WebRequest::Method::Get, std::move(url));
    return Start(std::move(request), options, {});
}

std::shared_ptr<WebRequest> WebClient::PostForm(std::string url, FormFields fields,
                                                size_t maxBytes) {
    WebRequestOptions options;
    options.maxBytes = maxBytes;
    return PostForm(std::move(url), std::move(fields), options);
}

}  // namespace engine
