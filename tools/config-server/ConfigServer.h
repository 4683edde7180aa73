// The local configuration server: plain HTTP, or https with a certificate made for it, on a
// loopback address, standing in for the maker's configuration server during development and in
// tests. Under its base path (the path of the game's base address, "/GSrvrsControl/" by default)
// it answers
//   POST ADN/Seladn.php             the configuration document chosen by the form fields
//                                   "bundle", "platform" and "domain" (DocumentRoutes.h)
//   GET  ADN/PromoImages/<name>     a file of the root's "PromoImages" folder
//   GET  ADN/PromoVideos/<name>     a file of the root's "PromoVideos" folder
// and sends "Access-Control-Allow-Origin: *" on every answer (OPTIONS preflights included), so
// a browser page may call it. A file name must be one plain name: anything with a path
// separator, a leading dot or a NUL (after URL decoding), or a name that resolves outside its
// folder through a link, is refused with 400; a missing file is 404. Other paths are 404, other
// methods on these paths 405.
//
// https: with a certificate and key file (make-test-certificate writes a pair for 127.0.0.1 and
// the authority the client is to trust) the server speaks only TLS and its base address starts
// with "https://".
//
// Fault modes for tests: Empty, Junk and Malformed spoil the document's body (200 with no body,
// with bytes that are not XML, with the document cut off halfway); Flood answers the document
// request with 10 MiB of bytes that are not XML (kFloodBytes); Nested answers a well-formed
// document whose test-device element holds elements nested kNestingDepth deep; Error answers 500
// to every request; Hang accepts requests and never answers until the server stops; Truncated
// sends files with their full length announced but only the first half of the bytes before
// closing; RedirectLoop answers every request under the base path with a redirect to the same
// address; RedirectToHttp redirects it to the same address on plain http (a downgrade when the
// server speaks https). A delay holds every answer back by that long. Mode and delay can change
// while the server runs. HoldAnswers() closes a latch that keeps every answer back until
// ReleaseAnswers() (or Stop), so a test decides when an answer leaves, not the clock.
//
// Lifecycle: created stopped; Start binds (synchronously, so the port is known and a failure is
// reported at once) and serves on a thread of its own until Stop or destruction. Stop also
// releases delayed, latched and hanging answers, and ends the connections kept open for a next
// request at once, so it returns as soon as the answers under way have gone out. Failures to start
// are returned as text; nothing throws. Every answer is recorded (Requests) so tests can check what
// a client asked for.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace configserver {

enum class FaultMode {
    Normal,
    Empty,
    Junk,
    Malformed,
    Error,
    Hang,
    Truncated,
    Flood,
    Nested,
    RedirectLoop,
    RedirectToHttp
};

constexpr size_t kFloodBytes = 10u * 1024u * 1024u;
constexpr int kNestingDepth = 100'000;

// The bodies of the Flood and Nested modes.
const std::string& FloodBody();
std::string NestedDocument();

std::optional<FaultMode> ParseFaultMode(const std::string& text);
const char* FaultModeName(FaultMode mode);

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback only
    int port = 8765;                 // 0: any free port (see Port())
    std::filesystem::path root;      // documents/, PromoImages/, PromoVideos/, routes.txt
    std::string basePath = "/GSrvrsControl/";
    std::chrono::milliseconds delay{0};
    // How long an idle connection stays open for the client's next request.
    std::chrono::seconds keepAlive{1};
    FaultMode mode = FaultMode::Normal;
    // Both set: https with this certificate (PEM) and its private key; both empty: plain http.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    // Receives one line per answer and per problem (from the server's threads); none: silent.
    std::function<void(const std::string&)> log;
};

struct ReceivedRequest {
    std::string method;
    std::string path;                         // URL-decoded
    std::map<std::string, std::string> form;  // POST fields
    int status = 0;                           // of the answer (0: never answered)
    std::string document;                     // the document chosen, for configuration POSTs
};

class ConfigServer {
  public:
    explicit ConfigServer(ServerOptions options);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Binds and starts serving. False, with `error` filled, when the options are unusable or the
    // address cannot be bound.
    bool Start(std::string& error);
    void Stop();
    bool IsRunning() const { return running; }

    int Port() const { return boundPort; }
    // "http://<host>:<port><basePath>" ("https://" when serving TLS), what the game's base
    // address setting should be.
    std::string BaseUrl() const;
    bool IsSecure() const { return !options.certificateFile.empty(); }

    void SetMode(FaultMode mode);
    void SetDelay(std::chrono::milliseconds delay);
    // Closes the latch: answers that reach their hold from now on wait until ReleaseAnswers().
    void HoldAnswers();
    // Opens it: the answers held by it go on (through the delay, if one is set).
    void ReleaseAnswers();

    std::vector<ReceivedRequest> Requests() const;
    void ClearRequests();
    // Answers being held back right now by the latch, the delay or the hang mode.
    int HeldCount() const;

    // The sample folder next to this tool in the source tree.
    static std::filesystem::path SampleRoot();

    // The base path as served: with a leading and a trailing '/'.
    static std::string NormalizedBasePath(const std::string& path);
    // The address is a loopback one (127.0.0.0/8, ::1, "localhost").
    static bool IsLoopback(const std::string& host);

  private:
    void Install();
    // Waits for the latch, then the delay (or the hang); false when the server stopped meanwhile.
    bool Hold(FaultMode mode);
    // In the redirect modes, turns the answer into a redirect to the same address (or to it on
    // plain http).
    bool Redirected(FaultMode mode, const httplib::Request& req, httplib::Response& res) const;
    void Record(ReceivedRequest request);
    void Log(const std::string& line) const;

    ServerOptions options;
    std::string basePath;
    std::unique_ptr<httplib::Server> server;
    std::thread serving;
    std::atomic<bool> running{false};
    int boundPort = 0;

    mutable std::mutex mutex;  // guards everything below
    std::condition_variable released;
    bool stopping = false;
    bool latched = false;
    FaultMode mode;
    std::chrono::milliseconds delay;
    std::vector<ReceivedRequest> requests;
    int held = 0;
};

}  // namespace configserver
