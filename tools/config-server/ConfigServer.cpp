/*
 * Runs a local HTTP or HTTPS server that hands out a configuration document by POST and promotion
 * files by GET, and can spoil its answers on request. Start checks the options, installs the
 * handlers, binds the port and serves on a thread of its own; Stop undoes this and can be followed
 * by another Start. Each POST or GET takes the current fault mode once, may wait in Hold, and is
 * recorded when its answer is ready. Handlers run on the library's threads, so the mode, delay,
 * latch, request list and stop flag are shared with the caller under one mutex, and a condition
 * variable wakes the waiting ones.
 */
#include "ConfigServer.h"

#include <httplib.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "DocumentRoutes.h"
#include "ServerConnections.h"

namespace configserver {

namespace fs = std::filesystem;

namespace {

// These are appended straight to basePath, which ends in a slash, so they must not begin with one.
// The folder paths need their closing slash because whatever follows it is taken as the file name.
constexpr const char* kDocumentPath = "ADN/Seladn.php";
constexpr const char* kImagesPath = "ADN/PromoImages/";
constexpr const char* kVideosPath = "ADN/PromoVideos/";
// Stands in for an answer that is not XML at all.
constexpr char kJunk[] = "\x89\x01junk\xff\xfe{\"not\": \"xml\"}\x00<<>>";

// Gives nothing only when the file cannot be opened; an empty file gives an empty string. Binary
// mode keeps pictures and videos byte for byte on every platform.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ContentType(const fs::path& path) {
    std::string ext = path.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".webm") return "video/webm";
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".xml") return "text/xml; charset=utf-8";
    return "application/octet-stream";
}

// "scheme://host:port", with an IPv6 host in brackets.
std::string Origin(const std::string& scheme, const std::string& host, int port) {
    return scheme + "://" + (host == "::1" ? "[::1]" : host) + ":" + std::to_string(port);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed first.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The file of `folder` named `name`, when the name is plain and does not lead outside it.
std::optional<fs::path> FileInside(const fs::path& folder, const std::string& name) {
    // Both paths are resolved before they are compared, so a link in the folder that points
    // elsewhere is refused too. The comparison goes by path component, not by character: a folder
    // PromoImages2 does not count as lying inside PromoImages. weakly_canonical accepts a file
    // that does not exist, which leaves the 404 to the caller, while a missing folder gives
    // nothing here.
    if (!IsPlainFileName(name)) return std::nullopt;
    std::error_code ec;
    fs::path base = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    fs::path file = fs::weakly_canonical(base / name, ec);
    if (ec) return std::nullopt;
    auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (end != base.end()) return std::nullopt;
    return file;
}

}  // namespace

// Compares with the names from FaultModeName, so each spelling is kept in one place. A new mode
// has to be added to this list as well as to that switch, or its name will not be recognised. The
// match is exact, including case.
std::optional<FaultMode> ParseFaultMode(const std::string& text) {
    for (FaultMode mode :
         {FaultMode::Normal, FaultMode::Empty, FaultMode::Junk, FaultMode::Malformed,
          FaultMode::Error, FaultMode::Hang, FaultMode::Truncated, FaultMode::Flood,
          FaultMode::Nested, FaultMode::RedirectLoop, FaultMode::RedirectToHttp})
        if (text == FaultModeName(mode)) return mode;
    return std::nullopt;
}

const char* FaultModeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::Normal:
            return "normal";
        case FaultMode::Empty:
            return "empty";
        case FaultMode::Junk:
            return "junk";
        case FaultMode::Malformed:
            return "malformed";
        case FaultMode::Error:
            return "error";
        case FaultMode::Hang:
            return "hang";
        case FaultMode::Truncated:
            return "truncated";
        case FaultMode::Flood:
            return "flood";
        case FaultMode::Nested:
            return "nested";
        case FaultMode::RedirectLoop:
            return "redirect-loop";
        case FaultMode::RedirectToHttp:
            return "redirect-to-http";
    }
    return "normal";
}

const std::string& FloodBody() {
    // Built on the first call and then shared; initialisation of a local static is thread-safe, so
    // handlers on several threads can ask at once. The starting state must not be zero, since
    // xorshift would then yield zeros for ever.
    static const std::string body = [] {
        std::string bytes(kFloodBytes, '\0');
        uint32_t state = 2463534242u;  // xorshift: the same bytes every run
        for (char& c : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            c = static_cast<char>(state & 0xff);
        }
        return bytes;
    }();
    return body;
}

std::string NestedDocument() {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AdNetwork><AdmobTestDevices>";
    // Each level costs 7 characters, 3 to open and 4 to close, and the 200 cover the fixed text
    // that follows, so the string need not grow in the loops.
    text.reserve(text.size() + kNestingDepth * 7 + 200);
    // Every level opened here is closed below, so the document stays well formed and only its
    // depth is unusual. Ordinary settings follow the deep element, for a reader that gets past it.
    for (int i = 0; i < kNestingDepth; ++i) text += "<n>";
    text += "LOCAL-TEST-DEVICE-DEEP";
    for (int i = 0; i < kNestingDepth; ++i) text += "</n>";
    text +=
        "</AdmobTestDevices>\n<interstitialRateGameOver>5</interstitialRateGameOver>\n"
        "<showCrossPromo>0</showCrossPromo>\n</AdNetwork>\n";
    return text;
}

// The other members read from options and not from opts, which has been moved from by then.
// Members are initialised in the order of their declaration, so options must be declared before
// them.
ConfigServer::ConfigServer(ServerOptions opts)
    : options(std::move(opts)),
      basePath(NormalizedBasePath(options.basePath)),
      mode(options.mode),
      delay(options.delay) {}

ConfigServer::~ConfigServer() {
    // The serving thread uses this object and must be joined before the members go; destroying a
    // joinable std::thread ends the program.
    Stop();
}

std::string ConfigServer::NormalizedBasePath(const std::string& path) {
    std::string out = path;
    // Gives a path with a slash at both ends: "cfg" becomes "/cfg/", while "" and "/" both become
    // "/". The emptiness test comes first because front() needs a character, and after this line
    // back() has one too.
    if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
    if (out.back() != '/') out.push_back('/');
    return out;
}

bool ConfigServer::IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    if (!StartsWith(host, "127.")) return false;
    int parts = 0;
    std::istringstream in(host);
    for (std::string part; std::getline(in, part, '.');) {
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
            return false;
        ++parts;
    }
    return parts == 4;
}

std::string ConfigServer::BaseUrl() const {
    // Uses the port really bound, so with a requested port of 0 the address is right only once
    // Start has succeeded.
    return Origin(IsSecure() ? "https" : "http", options.host, boundPort) + basePath;
}

void ConfigServer::SetMode(FaultMode value) {
    // A request copies the mode when its handler begins, so a change made while it is being held
    // does not affect it.
    std::lock_guard lock(mutex);
    mode = value;
}

void ConfigServer::SetDelay(std::chrono::milliseconds value) {
    std::lock_guard lock(mutex);
    delay = value;
}

void ConfigServer::HoldAnswers() {
    std::lock_guard lock(mutex);
    // From now on, document and promotion requests wait in Hold until ReleaseAnswers or Stop.
    // Redirects and answers for unknown paths are given without waiting.
    latched = true;
}

void ConfigServer::ReleaseAnswers() {
    {
        std::lock_guard lock(mutex);
        latched = false;
    }
    // Notified after the lock is gone, so the woken threads do not run straight into a mutex that
    // is still held.
    released.notify_all();
}

std::vector<ReceivedRequest> ConfigServer::Requests() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can go through it while handlers add more.
    return requests;
}

void ConfigServer::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
}

void ConfigServer::Record(ReceivedRequest request) {
    // Logging comes before the lock is taken, so the callback can call back into the server, for
    // instance Requests(), without a deadlock. At that moment this request is not in the list yet.
    Log(request.method + " " + request.path + " -> " + std::to_string(request.status) +
        (request.document.empty() ? "" : " (" + request.document + ")"));
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
}

void ConfigServer::Log(const std::string& line) const {
    if (options.log) options.log(line);
}

// Makes a request wait as the mode, latch and delay demand, and returns false when the server is
// stopping, which the handlers turn into a 503. Waiting gives up the mutex, so other requests and
// the setters carry on meanwhile.
bool ConfigServer::Hold(FaultMode current) {
    std::unique_lock lock(mutex);
    if (current != FaultMode::Hang && delay.count() <= 0 && !latched) return !stopping;
    ++held;
    if (current == FaultMode::Hang) {
        // Only Stop ends a hang: ReleaseAnswers wakes the thread as well, but the condition is
        // still false and it goes back to waiting.
        released.wait(lock, [this] { return stopping; });
    } else {
        // The latch comes first and the delay is counted from its release: with a delay of 200 ms,
        // a request released after one second is answered after about 1.2 seconds. The deadline is
        // worked out once, so a wake-up in between does not lengthen the wait.
        released.wait(lock, [this] { return stopping || !latched; });
        auto until = std::chrono::steady_clock::now() + delay;
        released.wait_until(lock, until, [this] { return stopping; });
    }
    --held;
    return !stopping;
}

int ConfigServer::HeldCount() const {
    std::lock_guard lock(mutex);
    return held;
}

std::filesystem::path ConfigServer::SampleRoot() {
    return CONFIG_SERVER_SAMPLE_DIR;
}

bool ConfigServer::Start(std::string& error) {
    // A second call while running succeeds and changes nothing. All the option checks below come
    // before any socket is opened, so a refusal leaves nothing to undo.
    if (running) return true;
    if (!IsLoopback(options.host)) {
        error = "only loopback addresses are served, not '" + options.host + "'";
        return false;
    }
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder gives false instead of an
    // exception.
    if (!fs::is_directory(options.root, ec)) {
        error = "root folder '" + options.root.string() + "' does not exist";
        return false;
    }
    if (options.port < 0 || options.port > 65535) {
        error = "port " + std::to_string(options.port) + " is out of range";
        return false;
    }
    // True when just one of the two is given; both empty means plain http.
    if (options.certificateFile.empty() != options.keyFile.empty()) {
        error = "https needs both a certificate file and its key file";
        return false;
    }
    {
        std::lock_guard lock(mutex);
        // Needed for a start after a stop: with the flag still set, Hold would return false and
        // the requests would get a 503.
        stopping = false;
    }
    if (IsSecure()) {
        auto secure = std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(),
                                                           options.keyFile.c_str());
        // The constructor does not report a bad certificate or key by itself, so this has to be
        // asked before the server is used.
        if (!secure->is_valid()) {
            error = "cannot use certificate '" + options.certificateFile.string() + "' with key '" +
                    options.keyFile.string() + "'";
            return false;
        }
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    // Must come before the bind, because the library applies the socket options when it creates
    // the socket.
    Install();
    // Port 0 lets the system choose a free port, and the call returns the one chosen. Failure in
    // either branch ends up as -1, so one check below serves both.
    if (options.port == 0) {
        boundPort = server->bind_to_any_port(options.host);
    } else {
        boundPort = server->bind_to_port(options.host, options.port) ? options.port : -1;
    }
    if (boundPort <= 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        server.reset();
        boundPort = 0;
        return false;
    }
    running = true;
    // Shared with the thread because the thread outlives this call. It lets the wait below end
    // when listening stops before the server ever counted as running.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    serving = std::thread([this, ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // A stop issued before the thread reached its accept loop would be missed by the library;
    // so Start returns only once the server runs.
    while (!server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ConfigServer::Stop() {
    if (!running) return;
    {
        std::lock_guard lock(mutex);
        // Set before anything is joined: the library waits for its handlers to finish, so one
        // still held in Hold, above all in a hang, would block the join for ever.
        stopping = true;
    }
    released.notify_all();
    server->stop();  // closes the listening socket
    // The library would finish each kept-alive connection only after its idle wait (a second
    // after its last request): they end now.
    EndAcceptedConnections(boundPort);
    // The thread is still inside the server's listen call until it is joined, so the server can be
    // destroyed only afterwards.
    if (serving.joinable()) serving.join();
    server.reset();
    running = false;
}

bool ConfigServer::Redirected(FaultMode current, const httplib::Request& req,
                              httplib::Response& res) const {
    // Paths outside the base path are left to the normal checks and get their 404 even in a
    // redirect mode.
    if (!StartsWith(req.path, basePath)) return false;
    if (current == FaultMode::RedirectLoop) {
        // Sends the client back to the path it just asked for, so one that follows redirects comes
        // round again until its own limit or a change of mode.
        res.set_redirect(req.path, 302);
        return true;
    }
    if (current == FaultMode::RedirectToHttp) {
        // Keeps host, port and path and changes only the scheme. On an https server the target
        // port therefore still expects TLS, and a plain request there gets no normal answer.
        res.set_redirect(Origin("http", options.host, boundPort) + req.path, 302);
        return true;
    }
    return false;
}

void ConfigServer::Install() {
    // Address reuse only: the library would also share the port with any other server that asks
    // (SO_REUSEPORT), which lets a second server on the same port take some of the requests.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server->set_keep_alive_timeout(options.keepAlive.count());

    // The handlers copy this lambda, since they run long after Install has returned and its locals
    // are gone.
    auto currentMode = [this] {
        std::lock_guard lock(mutex);
        return mode;
    };

    // The configuration document.
    server->Post(".*", [this, currentMode](const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest record{"POST", req.path, {}, 0, {}};
        for (const auto& [key, value] : req.params) record.form.emplace(key, value);
        FaultMode now = currentMode();
        // The order of this chain matters: a redirect has already filled the answer, hence the
        // empty branch, and a wrong path is turned down before Hold, so only requests for the
        // document wait or fail by mode.
        if (Redirected(now, req, res)) {
        } else if (req.path != basePath + kDocumentPath) {
            // A known path asked with the wrong method gets 405 and the allowed method; anything
            // else gets 404.
            res.status = StartsWith(req.path, basePath + kImagesPath) ||
                                 StartsWith(req.path, basePath + kVideosPath)
                             ? 405
                             : 404;
            if (res.status == 405) res.set_header("Allow", "GET");
        } else if (!Hold(now)) {
            res.status = 503;
        } else if (now == FaultMode::Error) {
            res.status = 500;
        } else {
            std::vector<std::string> warnings;
            // Read again for each request, so edits to the routes or documents take effect without
            // a restart.
            DocumentRoutes routes = DocumentRoutes::Load(options.root / "routes.txt", warnings);
            for (const std::string& w : warnings) Log("warning: " + w);
            auto field = [&](const char* name) {
                return req.has_param(name) ? req.get_param_value(name) : std::string();
            };
            // Stored in the record before the file is read, so the log and the request list name
            // the chosen document even when it is missing.
            record.document = routes.Choose(field("bundle"), field("platform"), field("domain"));
            std::optional<std::string> body =
                ReadFile(options.root / "documents" / record.document);
            if (!body) {
                Log("warning: document '" + record.document + "' is missing");
                res.status = 404;
            } else {
                res.status = 200;
                // The faults replace or cut a document that was really found, so a missing one is
                // a 404 in these modes too. Malformed keeps the first half: 1001 bytes become 500.
                // Junk is built with an explicit length because it contains a zero byte, at which
                // a plain C string would end. Modes not named here leave the document whole.
                if (now == FaultMode::Empty) body->clear();
                if (now == FaultMode::Junk) body = std::string(kJunk, sizeof(kJunk) - 1);
                if (now == FaultMode::Malformed) body->resize(body->size() / 2);
                if (now == FaultMode::Flood) *body = FloodBody();
                if (now == FaultMode::Nested) *body = NestedDocument();
                res.set_content(*body, "text/xml; charset=utf-8");
            }
        }
        // Every branch comes through here, so refused requests are recorded as well. A held
        // request appears in the list only after its wait; until then it shows in HeldCount.
        record.status = res.status;
        Record(std::move(record));
    });

    // Promotion pictures and videos.
    server->Get(".*", [this, currentMode](const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest record{"GET", req.path, {}, 0, {}};
        FaultMode now = currentMode();
        std::string folder, name;
        if (StartsWith(req.path, basePath + kImagesPath)) {
            folder = "PromoImages";
            // The rest of the path after the prefix is the name: with base path "/" the prefix has
            // 1 + 16 characters, and "/ADN/PromoImages/a.png" gives "a.png". The folder stays
            // empty for any other path, which is the sign for 404 or 405 below.
            name = req.path.substr(basePath.size() + std::string(kImagesPath).size());
        } else if (StartsWith(req.path, basePath + kVideosPath)) {
            folder = "PromoVideos";
            name = req.path.substr(basePath.size() + std::string(kVideosPath).size());
        }
        if (Redirected(now, req, res)) {
        } else if (folder.empty()) {
            res.status = req.path == basePath + kDocumentPath ? 405 : 404;
            if (res.status == 405) res.set_header("Allow", "POST");
        } else if (!Hold(now)) {
            res.status = 503;
        } else if (now == FaultMode::Error) {
            res.status = 500;
        } else if (auto file = FileInside(options.root / folder, name); !file) {
            Log("refused file name '" + name + "'");
            // A refused name gets 400, which keeps it apart from a fitting name with no file
            // behind it, a 404.
            res.status = 400;
        } else if (std::error_code ec; !fs::is_regular_file(*file, ec)) {
            res.status = 404;
        } else if (auto bytes = ReadFile(*file); !bytes) {
            res.status = 404;
        } else if (now == FaultMode::Truncated) {
            // The provider runs after this handler has returned, so it must share ownership of the
            // bytes.
            auto shared = std::make_shared<std::string>(std::move(*bytes));
            res.status = 200;
            // The full size is announced but only half is sent. For 1000 bytes, the first call
            // writes 500 and returns true; the next comes with offset 500 and returns false. A
            // client sees fewer bytes than the length it was promised.
            res.set_content_provider(
                shared->size(), ContentType(*file),
                [shared](size_t offset, size_t, httplib::DataSink& sink) {
                    size_t half = shared->size() / 2;
                    if (offset < half) sink.write(shared->data() + offset, half - offset);
                    return offset < half;  // false: the connection is dropped, bytes missing
                });
        } else {
            res.status = 200;
            res.set_content(*bytes, ContentType(*file));
        }
        record.status = res.status;
        Record(std::move(record));
    });

    // Browser preflights.
    server->Options(".*", [](const httplib::Request&, httplib::Response& res) {
        // Answered alike for every path and in every mode, without Hold and without a record, so
        // preflights do not show up among the counted requests. A browser may reuse the answer for
        // 600 seconds.
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    });
}

}  // namespace configserver
