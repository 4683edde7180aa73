// The browser's web client: the same WebClient and WebRequest as on the desktop, carried by the
// browser's fetch machinery (emscripten_fetch) instead of libcurl.
//
// The browser calls back between frames on the main thread; the callbacks only note what
// happened on the transfer, and Step() fills in the requests, so a request still becomes done
// while the client is stepped, as the desktop client does it. The size limit is checked on
// every progress report (announced length and bytes so far) and once more on the whole body;
// a transfer over it is aborted and fails with the desktop client's words. The browser follows
// redirects itself and cannot be told how many; certificates are the browser's business. The
// total timeout is the transfer's timeout (the browser has no separate connect timeout).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebClientAccess.h"

namespace engine {

namespace {

enum class Outcome { Running, Finished, OverLimit };

struct Transfer {
    std::shared_ptr<WebRequest> request;
    std::string postBody;              // the fetch reads it until it is done
    std::vector<const char*> headers;  // name, value, ..., nullptr
    emscripten_fetch_t* fetch = nullptr;
    size_t maxBytes = 0;
    Outcome outcome = Outcome::Running;
    bool success = false;
    long status = 0;
    std::string statusText;
};

std::string LimitText(size_t maxBytes) {
    return "response larger than " + std::to_string(maxBytes) + " bytes";
}

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~), as
// libcurl's escaping does on the desktop.
std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string EncodeForm(const WebClient::FormFields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) encoded += '&';
        encoded += Escape(name) + '=' + Escape(value);
    }
    return encoded;
}

Transfer& Of(emscripten_fetch_t* fetch) {
    return *static_cast<Transfer*>(fetch->userData);
}

void OnDone(emscripten_fetch_t* fetch, bool success) {
    Transfer& t = Of(fetch);
    if (t.outcome != Outcome::Running) return;
    t.status = fetch->status;
    t.statusText = fetch->statusText;
    if (fetch->numBytes > t.maxBytes) {
        t.outcome = Outcome::OverLimit;
        return;
    }
    t.success = success;
    if (fetch->data && fetch->numBytes > 0)
        WebClientAccess::Body(*t.request).assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    t.outcome = Outcome::Finished;
}

void OnSuccess(emscripten_fetch_t* fetch) {
    OnDone(fetch, true);
}
void OnError(emscripten_fetch_t* fetch) {
    OnDone(fetch, false);
}

void OnProgress(emscripten_fetch_t* fetch) {
    Transfer& t = Of(fetch);
    if (t.outcome != Outcome::Running) return;
    const uint64_t sofar = fetch->dataOffset + fetch->numBytes;
    if (fetch->totalBytes > t.maxBytes || sofar > t.maxBytes) t.outcome = Outcome::OverLimit;
}

std::string DescribeFailure(const Transfer& t) {
    if (t.status == 0) return "no response (network error, refused cross-origin or timeout)";
    if (t.status < 200 || t.status >= 300) return "HTTP status " + std::to_string(t.status);
    return t.statusText.empty() ? std::string("transfer failed") : t.statusText;
}

}  // namespace

struct WebClient::Impl {
    std::vector<std::unique_ptr<Transfer>> transfers;

    static void Close(Transfer& t) {
        if (t.fetch) emscripten_fetch_close(t.fetch);  // aborts one still under way
        t.fetch = nullptr;
    }
};

WebClient::WebClient() : impl(std::make_unique<Impl>()) {}

WebClient::~WebClient() {
    if (!impl->transfers.empty())
        Log::Info("web: " + std::to_string(impl->transfers.size()) +
                  " transfer(s) cancelled at shutdown");
    for (auto& t : impl->transfers) {
        Impl::Close(*t);
        WebClientAccess::Finish(*t->request, false, t->request->Status(), "web client shut down");
    }
    impl->transfers.clear();
}

std::shared_ptr<WebRequest> WebClient::PostForm(std::string url, FormFields fields,
                                                const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(WebRequest::Method::Post, std::move(url));
    return Start(std::move(request), options, EncodeForm(fields));
}

std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request,
                                             const WebRequestOptions& options,
                                             std::string postBody) {
    const std::string& url = request->Url();
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        WebClientAccess::Fail(*request, 0, "only http and https addresses are fetched");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->postBody = std::move(postBody);
    t->maxBytes = options.maxBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = request->GetMethod() == WebRequest::Method::Post;
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeout.count());
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = t.get();
    if (post) {
        t->headers = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
        attr.requestHeaders = t->headers.data();
        attr.requestData = t->postBody.data();
        attr.requestDataSize = t->postBody.size();
    }
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) {
        WebClientAccess::Fail(*request, 0, "the browser refused to start the transfer");
        return request;
    }
    impl->transfers.push_back(std::move(t));
    return request;
}

void WebClient::Step() {
    std::erase_if(impl->transfers, [](const std::unique_ptr<Transfer>& t) {
        WebRequest& request = *t->request;
        if (request.AbortRequested()) {
            Impl::Close(*t);
            return true;
        }
        switch (t->outcome) {
            case Outcome::Running:
                return false;
            case Outcome::OverLimit:
                Impl::Close(*t);
                WebClientAccess::Body(request).clear();
                WebClientAccess::Fail(request, t->status, LimitText(t->maxBytes));
                return true;
            case Outcome::Finished:
                Impl::Close(*t);
                if (request.IsDone()) return true;
                if (t->success && t->status >= 200 && t->status < 300)
                    WebClientAccess::Finish(request, true, t->status, {});
                else
                    WebClientAccess::Fail(request, t->status, DescribeFailure(*t));
                return true;
        }
        return false;
    });
}

size_t WebClient::ActiveCount() const {
    return impl->transfers.size();
}

}  // namespace engine
