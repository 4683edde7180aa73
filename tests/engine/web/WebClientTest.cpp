// The web client against small HTTP and https servers of the test's own on loopback ports; the
// https ones use a certificate made for the test run (tests/support/TestCertificate.h).
#include "engine/web/WebClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "support/TestCertificate.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Serves a handful of routes from its own thread for the life of the object, over https when
// given a certificate.
class LoopbackServer {
  public:
    // Registers the routes, binds a port and then starts the thread, so no request can reach a
    // half-built route table. Members are initialised in declaration order, which lets `server`
    // bind to the object that `owned` already holds.
    explicit LoopbackServer(const testsupport::TestCertificate* tls = nullptr)
        : scheme(tls ? "https" : "http"),
          owned(tls ? std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(),
                                                           tls->keyFile.c_str())
                    : std::make_unique<httplib::Server>()),
          server(*owned) {
        server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            // Runs on a server thread while the test reads the count, hence the atomic. Tests that
            // share one server compare the count before and after a request to see whether it was
            // asked.
            ++helloCount;
            res.set_content("hello world", "text/plain");
        });
        // /redirect?to=<address> redirects there.
        server.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends four parts of 250 bytes, 1000 in total like /big, but without a
            // Content-Length. A client can notice an oversized body here only by counting what
            // arrives.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string part(250, 'y');
                for (int i = 0; i < 4; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        // /chain/N redirects N times before landing on /hello.
        server.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path counts down: /chain/3 answers with /chain/2, then /chain/1,
            // then /hello, which makes three redirects. The route's pattern admits digits only, so
            // the conversion has a number to read.
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left <= 1 ? "/hello" : "/chain/" + std::to_string(left - 1));
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread, and the accessors below read the same two
            // fields from the test's thread under this mutex.
            std::lock_guard lock(mutex);
            contentType = req.get_header_value("Content-Type");
            // Without the clear, fields of an earlier post would stay in the multimap and mix with
            // the new ones.
            received.clear();
            httplib::detail::parse_query_text(req.body, received);
            res.set_content("stored", "text/plain");
        });
        // The system picks a free port, so tests don't collide over a fixed one. Binding comes
        // before the thread starts, so `port` is already set when Url() is first called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits up to about two seconds for the listening loop to run. It also keeps a very short
        // test from reaching stop() in the destructor before there is a loop to stop.
        for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, and only then can the join finish. The join has
        // to happen here: the handlers use the mutex and strings declared after `thread`, which
        // are destroyed before it, and destroying a joinable std::thread ends the process.
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // The address of /redirect that sends the client on to `target`.
    std::string RedirectUrl(const std::string& target) const {
        // Encoding keeps a '?' or '&' inside the target from being read as part of the outer
        // query. Calls can be nested: the inner address is then encoded twice, and each /redirect
        // hop takes off one layer.
        return Url("/redirect?to=" + httplib::detail::encode_query_param(target));
    }
    int HelloCount() const { return helloCount; }
    std::multimap<std::string, std::string> Received() {
        std::lock_guard lock(mutex);
        // Copies the fields while the lock is held, so the caller gets a snapshot. The ordered
        // multimap makes the comparison independent of the order in which differently named fields
        // arrived.
        return {received.begin(), received.end()};
    }
    std::string ContentType() {
        std::lock_guard lock(mutex);
        return contentType;
    }

  private:
    std::string scheme;
    std::unique_ptr<httplib::Server> owned;
    // Refers to the plain or the https server through their common base, so one set of routes
    // serves both. It must stay declared after `owned`, which it is bound from.
    httplib::Server& server;
    std::atomic<int> helloCount{0};
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    httplib::Params received;
    std::string contentType;
};

// A socket that listens but never accepts nor answers: connections complete, replies never come.
class SilentListener {
  public:
    // Leaves the port at zero in the address, so the system chooses one, and reads it back with
    // getsockname(). The kernel completes connections into the backlog by itself, which is why
    // clients connect although accept() is never called.
    SilentListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 8);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentListener() { Close(); }
    // Can be called twice: resetting `fd` keeps the destructor from closing a descriptor number
    // that may have been reused. `port` is kept, so Url() then names a port where this object no
    // longer listens.
    void Close() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  private:
    int fd = -1;
    int port = 0;
};

// Drives the client by hand until the request ends. The loop is bounded at 5000 rounds with 2 ms
// pauses, about ten seconds plus the time spent in Step(), so a stuck request gives false and
// fails the caller's assertion instead of hanging the run.
bool StepUntilDone(WebClient& client, const WebRequest& request) {
    for (int i = 0; i < 5000 && !request.IsDone(); ++i) {
        client.Step();
        if (!request.IsDone()) std::this_thread::sleep_for(2ms);
    }
    return request.IsDone();
}

TEST(WebClient, GetDeliversBodyAndStatus) {
    LoopbackServer server;
    WebClient client;
    LogCapture log;
    auto request = client.Get(server.Url("/hello"));
    // Get() returns before the transfer has ended. The request counts as active from here until
    // the stepping below has finished it.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(client.ActiveCount(), 1u);

    ASSERT_TRUE(StepUntilDone(client, *request));
    EXPECT_TRUE(request->Ok());
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "hello world");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(WebClient, NotFoundIsDoneAndNotOkWithItsStatus) {
    LoopbackServer server;
    WebClient client;
    LogCapture log;
    auto request = client.Get(server.Url("/missing"));
    ASSERT_TRUE(StepUntilDone(client, *request));
    EXPECT_FALSE(request->Ok());
    EXPECT_EQ(request->Status(), 404);
    // An error status still delivers the page the server sent, unlike a body over the limit, which
    // is dropped.
    EXPECT_EQ(request->Body(), "no such page");
    EXPECT_NE(request->Error().find("404"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(server.Url("/missing")));
}

TEST(WebClient, FormPostFieldsArriveDecoded) {
    LoopbackServer server;
    WebClient client;
    // The values hold what form encoding must escape: '&' and '=' separate fields, '+' decodes to
    // a space and '%' starts an escape. Sent raw, "1+1=2" would arrive as "1 1=2". Multi-byte
    // UTF-8 and an empty value are covered too.
    const WebClient::FormFields fields = {
        {"who", "Ann & Bob"},       {"sum", "1+1=2"},    {"spaced name", "two words"},
        {"dish", "crème brûlée 🍳"}, {"percent", "100%"}, {"empty", ""},
    };
    auto request = client.PostForm(server.Url("/form"), fields);
    ASSERT_TRUE(StepUntilDone(client, *request));
    ASSERT_TRUE(request->Ok()) << request->Error();
    EXPECT_EQ(request->Body(), "stored");
    EXPECT_EQ(server.ContentType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.Received(),
              (std::multimap<std::string, std::string>(fields.begin(), fields.end())));
}

TEST(WebClient, BodyOverTheLimitFailsTheRequest) {
    struct Case {
        const char* path;  // both serve exactly 1000 bytes
        size_t limit;
        bool ok;
    };
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999, whether or not
    // the length is announced.
    const Case cases[] = {
        {"/big", 1000, true},
        {"/big", 999, false},
        {"/big-chunked", 1000, true},  // no length announced: caught while receiving
        {"/big-chunked", 999, false},
    };
    LoopbackServer server;
    WebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        LogCapture log;
        auto request = client.Get(server.Url(c.path), c.limit);
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_EQ(request->Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(request->Body().size(), 1000u);
        } else {
            EXPECT_EQ(request->Error(), "response larger than 999 bytes");
            // The bytes received before the limit was hit are not handed out as a partial body.
            EXPECT_EQ(request->Body(), "");
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        }
    }
}

TEST(WebClient, RedirectsAreFollowedUpToFive) {
    LoopbackServer server;
    WebClient client;
    // /chain/5 needs exactly five redirects and /chain/6 one more, which puts the two on either
    // side of the default bound. Both are in flight on one client, and Step() names no request, so
    // waiting for the first may advance the second as well.
    auto five = client.Get(server.Url("/chain/5"));
    auto six = client.Get(server.Url("/chain/6"));
    ASSERT_TRUE(StepUntilDone(client, *five));
    ASSERT_TRUE(StepUntilDone(client, *six));
    EXPECT_TRUE(five->Ok()) << five->Error();
    EXPECT_EQ(five->Body(), "hello world");
    EXPECT_FALSE(six->Ok());
}

TEST(WebClient, ANegativeRedirectBoundFollowsNoneInsteadOfAnyNumber) {
    LoopbackServer server;
    WebClient client;
    WebRequestOptions none;
    none.maxRedirects = -1;
    // /chain/1 would succeed if even one redirect were followed, and /loop would run on if the
    // bound were taken as unlimited. Both must instead fail with an error that speaks of the
    // redirect.
    for (const char* path : {"/chain/1", "/loop"}) {
        SCOPED_TRACE(path);
        auto request = client.Get(server.Url(path), none);
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_FALSE(request->Ok());
        EXPECT_NE(request->Error().find("redirect"), std::string::npos) << request->Error();
    }
}

const testsupport::TestCertificate& Certificate() {
    std::string error;
    const testsupport::TestCertificate* made = testsupport::TestCertificate::Get(error);
    // A certificate that could not be made is recorded as a test failure, and the caller gets an
    // empty one, so it needs no null check. The static keeps that reference valid after the
    // return.
    if (!made) ADD_FAILURE() << error;
    static const testsupport::TestCertificate none;
    return made ? *made : none;
}

TEST(WebClient, RedirectsFromHttpsStayOnHttps) {
    const testsupport::TestCertificate& tls = Certificate();
    LoopbackServer plain;
    LoopbackServer secure(&tls);
    LoopbackServer otherSecure(&tls);
    struct Case {
        const char* name;
        std::string url;
        bool ok;
    };
    // The third case goes from `secure` to `otherSecure` to `plain`, so the rule must hold on
    // later hops and not just the first. The last two show that a chain which began on http may
    // stay there or move up to https.
    const Case cases[] = {
        {"https to http refused", secure.RedirectUrl(plain.Url("/hello")), false},
        {"https to https followed", secure.RedirectUrl(otherSecure.Url("/hello")), true},
        {"https to https to http refused",
         secure.RedirectUrl(otherSecure.RedirectUrl(plain.Url("/hello"))), false},
        {"http to http followed", plain.RedirectUrl(plain.Url("/chain/2")), true},
        {"http to https followed", plain.RedirectUrl(secure.Url("/hello")), true},
    };
    WebClient client;
    // Without this authority the https cases would fail on the certificate, before any redirect
    // was seen.
    client.SetCertificateAuthorityFile(tls.authorityFile.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The http to http case raises this counter too, so a refusal is judged by the change
        // within its own case.
        const int plainHellos = plain.HelloCount();
        LogCapture log;
        auto request = client.Get(c.url);
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_EQ(request->Ok(), c.ok) << request->Error();
        if (c.ok) {
            EXPECT_EQ(request->Body(), "hello world");
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        } else {
            EXPECT_NE(request->Error().find("refused"), std::string::npos) << request->Error();
            EXPECT_NE(request->Error().find(plain.Url("/hello")), std::string::npos)
                << request->Error();
            EXPECT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
            EXPECT_EQ(plain.HelloCount(), plainHellos) << "the plain server was never asked";
        }
    }
}

TEST(WebClient, HttpsTrustsTheSystemStoreOrTheNamedAuthorityOnly) {
    const testsupport::TestCertificate& tls = Certificate();
    LoopbackServer secure(&tls);
    struct Case {
        const char* name;
        std::string caFile;
        bool ok;
        size_t setUpWarnings;
    };
    const Case cases[] = {
        {"the authority that signed the certificate", tls.authorityFile.string(), true, 0},
        {"the system's store, which does not know it", "", false, 0},
        {"a file that does not exist", (tls.folder / "no-such.pem").string(), false, 1},
        {"the server's key instead of an authority", tls.keyFile.string(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, so an authority set by an earlier case cannot carry over.
        WebClient client;
        LogCapture log;
        const int before = secure.HelloCount();
        client.SetCertificateAuthorityFile(c.caFile);
        // A missing file is reported when it is set, before any request. A file that exists but
        // holds a key passes this step without a warning and fails only when a connection needs
        // it.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.setUpWarnings);
        EXPECT_EQ(client.CertificateAuthorityFile(), c.caFile);
        auto request = client.Get(secure.Url("/hello"));
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_EQ(request->Ok(), c.ok) << request->Error();
        EXPECT_EQ(request->Body(), c.ok ? "hello world" : "");
        // An unchanged count shows that the connection was given up before the request for the
        // page was sent.
        EXPECT_EQ(secure.HelloCount() - before, c.ok ? 1 : 0) << "no answer without trust";
    }
}

TEST(WebClient, TransportFailuresEndAsNotOkWithOneWarning) {
    LoopbackServer server;
    SilentListener silent;
    SilentListener closed;
    // Opening and closing the listener yields a port number that was just free, so a connection
    // there is refused.
    closed.Close();
    WebRequestOptions quick;
    // The silent server accepts connections at kernel level, so only the total timeout can end
    // that request. 300 ms keeps the wait short.
    quick.totalTimeout = 300ms;

    struct Case {
        const char* name;
        std::string url;
        WebRequestOptions options;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"closed port", closed.Url(), {}, "connect"},
        {"server never answers", silent.Url(), quick, "timed out"},
        {"redirect loop", server.Url("/loop"), {}, "redirect"},
        {"not a web scheme", "file:///etc/hostname", {}, "file"},
    };
    WebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto request = client.Get(c.url, c.options);
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_FALSE(request->Ok());
        EXPECT_NE(request->Error().find(c.errorFragment), std::string::npos) << request->Error();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// An address and an error text can quote the server (names from its answer, a redirect's
// target): the failure line masks their control bytes and stays one line.
TEST(WebClient, AFailureLineCannotBeForgedByTheAddress) {
    SilentListener closed;
    closed.Close();
    WebClient client;
    LogCapture log;
    // The address carries an escape byte, a newline followed by text shaped like a log entry, and
    // a carriage return. Its port is closed, so the request fails and the address reaches the
    // warning.
    auto request = client.Get(closed.Url() + "a\x1b[31mred\n[info] forged\r", {});
    ASSERT_TRUE(StepUntilDone(client, *request));
    EXPECT_FALSE(request->Ok());
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Warning) continue;
        EXPECT_EQ(line.text.find_first_of("\x1b\n\r"), std::string::npos) << line.text;
        // The escape byte must show up as the four characters \x1B, so masking keeps it visible
        // and does not just delete it.
        EXPECT_NE(line.text.find("\\x1B"), std::string::npos) << line.text;
    }
}

TEST(WebClient, AbortEndsTheRequestAndDropsItsTransfer) {
    SilentListener silent;
    WebClient client;
    auto request = client.Get(silent.Url());
    // A few steps let the transfer get under way. The listener sends nothing, so the request is
    // still open when it is aborted.
    for (int i = 0; i < 5; ++i) client.Step();
    ASSERT_FALSE(request->IsDone());

    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Ok());
    EXPECT_EQ(request->Error(), "aborted");
    // Abort() ends the request at once, while the active count is checked after one more Step(),
    // which gives the client its turn to let go of the transfer.
    client.Step();
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(WebClient, DestroyingTheClientEndsTransfersInFlight) {
    SilentListener silent;
    std::shared_ptr<WebRequest> request;
    {
        WebClient client;
        // The shared pointer outlives the client. The client's destructor therefore has to mark
        // the request as done, or a holder that polls IsDone() would wait for ever.
        request = client.Get(silent.Url());
        client.Step();
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Ok());
    EXPECT_EQ(request->Error(), "web client shut down");
}

}  // namespace
}  // namespace engine
