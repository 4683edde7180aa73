/*
 * Carries web requests on libcurl's multi interface. Start configures an easy handle for a request
 * and adds it to the multi handle; Step then moves all transfers forward, and OnData appends what
 * arrives to the request's body. When libcurl reports a transfer finished, Step completes its
 * request, drops the handle and erases the Transfer. Nothing advances between calls to Step, so
 * the owner has to keep calling it.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/web/WebClientAccess.h"

namespace engine {

namespace {

// Held by unique_ptr because libcurl keeps raw pointers to the struct, its post body and its error
// buffer: the address must not change when the list grows or shrinks.
struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    std::string postBody;  // CURLOPT_POSTFIELDS points here for the life of the transfer
    size_t maxBytes = 0;
    bool startsOnHttps = false;  // then redirects may lead to https only
    // Set by OnData, since libcurl itself would report only a write error.
    bool overLimit = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

bool StartsOnHttps(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// The first call initialises libcurl for the process; later clients reuse its result.
bool GlobalInit() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// The escaped text belongs to libcurl and is copied before curl_free. A failed escape gives an
// empty string.
std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// Fields a = "x y" and b = "1" become "a=x%20y&b=1". Names and values are escaped, so an & or =
// inside them cannot split a field.
std::string EncodeForm(CURL* easy, const WebClient::FormFields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) encoded += '&';
        encoded += Escape(easy, name);
        encoded += '=';
        encoded += Escape(easy, value);
    }
    return encoded;
}

// Returning fewer bytes than were offered makes libcurl end the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->request->AbortRequested()) return 0;
    std::string& body = WebClientAccess::Body(*transfer->request);
    // A chunk is taken whole or not at all: with a limit of 1000 and 900 bytes held, 100 more fit,
    // while 101 stop the transfer.
    if (body.size() + bytes > transfer->maxBytes) {
        transfer->overLimit = true;
        return 0;  // stops the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

// Applies every option; false (with the reason) when libcurl refuses one.
bool Configure(Transfer& t, const WebRequestOptions& options, const std::string& caFile,
               std::string& reason) {
    CURL* e = t.easy;
    CURLcode rc = CURLE_OK;
    // Keeps the first error; later options are still applied but cannot hide it.
    auto set = [&](CURLcode code) {
        if (rc == CURLE_OK && code != CURLE_OK) rc = code;
    };
    set(curl_easy_setopt(e, CURLOPT_URL, t.request->Url().c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    t.startsOnHttps = StartsOnHttps(t.request->Url());
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t.startsOnHttps ? "https" : "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    // libcurl reads -1 as "no bound": a negative count follows none instead.
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS,
                         static_cast<long>(std::max(0, options.maxRedirects))));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(options.connectTimeout.count())));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count())));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    // With no file given, libcurl's default certificate authorities apply.
    if (!caFile.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str()));
    // Known lengths are refused before any byte arrives; the write callback catches the rest.
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "Breakfast"));
    // libcurl does not copy the post data, so it must point into the Transfer, not at a local
    // string. The size is passed separately, so zero bytes in the body do not cut it short.
    if (t.request->GetMethod() == WebRequest::Method::Post) {
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.postBody.size())));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str()));
    }
    if (rc != CURLE_OK) reason = std::string("transfer set-up refused: ") + curl_easy_strerror(rc);
    return rc == CURLE_OK;
}

// An empty result means success. The order matters: the size limit comes first because it would
// otherwise read as a plain write error, and the HTTP status is judged only once the transfer
// itself went well. A 204 passes, a 404 becomes "HTTP status 404".
std::string DescribeFailure(const Transfer& t, CURLcode result, long status) {
    if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED)
        return "response larger than " + std::to_string(t.maxBytes) + " bytes";
    if (result == CURLE_UNSUPPORTED_PROTOCOL && t.startsOnHttps) {
        // libcurl stops at a redirect to a scheme it may not follow, the refused address being
        // where the transfer stands.
        long redirects = 0;
        char* at = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &at);
        // Without a followed redirect the refused scheme was not reached through one, and the
        // general text below applies.
        if (redirects > 0 && at)
            return std::string("redirect to ") + at +
                   " refused: a request that starts on https follows only https";
    }
    if (result != CURLE_OK) {
        // The buffer holds more detail than the fixed text for the code, but libcurl does not fill
        // it for every error.
        if (t.errorBuffer[0] != '\0') return t.errorBuffer;
        return curl_easy_strerror(result);
    }
    if (status < 200 || status >= 300) return "HTTP status " + std::to_string(status);
    return {};
}

}  // namespace

struct WebClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    // The handle leaves the multi handle before it is cleaned up, the order libcurl requires. The
    // caller still has to erase the Transfer.
    void Drop(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // Needs the easy handle alive, as the status and the redirect address are read from it; so it
    // runs before Drop.
    void Complete(Transfer& t, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        WebRequest& request = *t.request;
        if (request.IsDone()) return;  // aborted meanwhile
        const std::string failure = DescribeFailure(t, result, status);
        if (failure.empty()) {
            WebClientAccess::Finish(request, true, status, {});
            return;
        }
        // An oversized response leaves no partial body behind; after other failures the bytes
        // received stay, such as the page sent with a 404.
        if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED)
            WebClientAccess::Body(request).clear();
        WebClientAccess::Fail(request, status, failure);
    }
};

WebClient::WebClient() : impl(std::make_unique<Impl>()) {
    if (GlobalInit()) impl->multi = curl_multi_init();
    // The client stays usable without libcurl: Start sees the null multi handle and fails each
    // request.
    if (!impl->multi) Log::Warning("web: libcurl could not start; every request will fail");
}

WebClient::~WebClient() {
    if (!impl->transfers.empty())
        Log::Info("web: " + std::to_string(impl->transfers.size()) +
                  " transfer(s) cancelled at shutdown");
    // Requests are shared with callers and may outlive the client, so each is finished here rather
    // than left pending.
    for (auto& t : impl->transfers) {
        impl->Drop(*t);
        WebClientAccess::Finish(*t->request, false, t->request->Status(), "web client shut down");
    }
    impl->transfers.clear();
    // Comes after every easy handle has been removed.
    if (impl->multi) curl_multi_cleanup(impl->multi);
}

std::shared_ptr<WebRequest> WebClient::PostForm(std::string url, FormFields fields,
                                                const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(WebRequest::Method::Post, std::move(url));
    CURL* scratch = curl_easy_init();  // escaping only; the handle carries no settings
    std::string body = scratch ? EncodeForm(scratch, fields) : std::string();
    if (scratch) curl_easy_cleanup(scratch);
    return Start(std::move(request), options, std::move(body));
}

// Hands back the request in every case; when set-up fails it has already been failed, so callers
// check the request and not the pointer. The Transfer joins the list only after the multi handle
// has accepted it, so on the earlier exits the easy handle is cleaned up here.
std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request,
                                             const WebRequestOptions& options,
                                             std::string postBody) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->postBody = std::move(postBody);
    t->maxBytes = options.maxBytes;
    t->easy = impl->multi ? curl_easy_init() : nullptr;
    if (!t->easy) {
        WebClientAccess::Fail(*request, 0, "libcurl unavailable");
        return request;
    }
    std::string reason;
    if (!Configure(*t, options, certificateAuthorityFile, reason)) {
        curl_easy_cleanup(t->easy);
        WebClientAccess::Fail(*request, 0, reason);
        return request;
    }
    if (CURLMcode rc = curl_multi_add_handle(impl->multi, t->easy); rc != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        WebClientAccess::Fail(*request, 0,
                              std::string("could not start transfer: ") + curl_multi_strerror(rc));
        return request;
    }
    impl->transfers.push_back(std::move(t));
    return request;
}

void WebClient::Step() {
    auto& transfers = impl->transfers;
    // Aborted transfers go first, so no further data is fetched for them in this step.
    std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& t) {
        if (!t->request->AbortRequested()) return false;
        impl->Drop(*t);
        return true;
    });
    if (transfers.empty()) return;

    int running = 0;
    // Does what can be done without waiting and returns. A failure is logged only, and the
    // transfers stay listed for the next step.
    if (CURLMcode rc = curl_multi_perform(impl->multi, &running); rc != CURLM_OK)
        Log::Warning(std::string("web: transfer step failed: ") + curl_multi_strerror(rc));

    int left = 0;
    // Several transfers may finish in one step, so the queue is read until empty.
    while (CURLMsg* msg = curl_multi_info_read(impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == transfers.end()) continue;
        // Removing the handle in Drop also invalidates msg.
        const CURLcode result = msg->data.result;  // read before the handle goes away
        impl->Complete(**it, result);
        impl->Drop(**it);
        transfers.erase(it);
    }
}

size_t WebClient::ActiveCount() const {
    return impl->transfers.size();
}

}  // namespace engine
