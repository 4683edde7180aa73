/*
 * Checks links and file paths, then hands the accepted ones to a replaceable callback or, when
 * none is set, to the system starter. OpenURL takes both its verdict and its logged reason from
 * IsOpenableURL, so asking beforehand gives the same answer. Refused text passes through Printable
 * on its way to the log, while accepted text is logged as it stands, its control characters
 * already ruled out. Child processes listed in openers are reaped without blocking.
 */
#include "engine/system/Application.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr size_t kMaxUrlLength = 4096;
constexpr std::array<std::string_view, 5> kSchemes = {"http", "https", "market", "amzn",
                                                      "itms-apps"};

// The link as it may appear in a log line: printable ASCII, the rest as \xNN, cut when long.
std::string Printable(std::string_view url) {
    std::string text;
    // The cut counts input bytes, so 200 unprintable ones still give 800 characters.
    for (unsigned char c : url.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            static const char* digits = "0123456789abcdef";
            text += "\\x";
            // High half first: byte 0x1b gives digits[1] and digits[11], written as \x1b.
            text += digits[c >> 4];
            text += digits[c & 15];
        }
    }
    if (url.size() > 200) text += "...";
    return text;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

}  // namespace

Application::~Application() {
    ReapFinishedOpeners();
}

void Application::ReapFinishedOpeners() {
    // waitpid returns 0 while a child still runs, and that id stays listed for a later call. A
    // reaped id must go, since the system may reuse the number.
    std::erase_if(openers, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // finished (pid) or gone (-1)
    });
}

bool Application::IsOpenableURL(std::string_view url, std::string* reason) {
    if (url.empty()) return Refuse(reason, "empty link");
    if (url.size() > kMaxUrlLength) return Refuse(reason, "link too long");
    if (url.front() == '-') return Refuse(reason, "link looks like an option");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return Refuse(reason, "space or control character in link");
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Refuse(reason, "link without a scheme");
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end())
        return Refuse(reason, "scheme is not http, https or a store");
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/')
            return Refuse(reason, "web link without a host");
    } else if (rest.empty()) {
        return Refuse(reason, "store link without a target");
    }
    return true;
}

bool Application::OpenURL(std::string url) {
    std::string reason;
    if (!IsOpenableURL(url, &reason)) {
        Log::Warning("system: refused to open '" + Printable(url) + "': " + reason);
        return false;
    }
    Log::Info("system: opening " + url);
    if (opener) {
        opener(url);
    } else {
        StartSystemOpener(url);
    }
    return true;
}

Application::Opener Application::SetOpener(Opener value) {
    Opener previous = std::move(opener);
    opener = std::move(value);
    return previous;
}

bool Application::ShareFile(const std::string& file) {
    // Unlike in links, spaces are allowed here. The empty test comes first because front() needs a
    // character.
    if (file.empty() || file.front() != '/' || file.size() > kMaxUrlLength ||
        std::any_of(file.begin(), file.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        Log::Warning("system: refused to hand out '" + Printable(file) +
                     "': not an absolute path of printable characters");
        return false;
    }
    Log::Info("system: handing out " + file);
    if (sharer) {
        sharer(file);
    } else {
        StartSystemSharer(file);
    }
    return true;
}

Application::Sharer Application::SetSharer(Sharer value) {
    Sharer previous = std::move(sharer);
    sharer = std::move(value);
    return previous;
}

}  // namespace engine
