// The local configuration server: the document chosen by the posted fields, the promotion
// files, refused names, methods, fault modes, the delay, the latch, https with a certificate made
// for the test run, and the command itself.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "ConfigServer.h"
#include "ServerCommandLine.h"
#include "support/ConfigServerProcess.h"
#include "support/TestCertificate.h"

namespace configserver {
namespace {

namespace fs = std::filesystem;

// Binary mode matters because pictures and videos are compared byte for byte with what the server
// sends. A file that cannot be opened gives an empty string and no failure here, so a missing
// sample shows up later as a body that differs.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The expected text comes from the same sample root that the fixture serves, so editing a sample
// document changes both sides of a comparison together.
std::string SampleDocument(const std::string& name) {
    return ReadFile(ConfigServer::SampleRoot() / "documents" / name);
}

// Sends the request line exactly as given (no client-side clean-up of the path) and returns the
// answer's status, or 0 when there was none.
int RawGetStatus(int port, const std::string& target, std::string* body = nullptr) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order, hence htons here and htonl
    // below.
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return 0;
    }
    // "Connection: close" asks the server to end the connection after its answer. The read loop
    // below runs until the stream ends, so without this header it would sit through the server's
    // idle wait.
    std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)!write(fd, request.data(), request.size());
    std::string answer;
    char buffer[4096];
    // An answer may arrive in several pieces. Both the end of the stream (0) and a read error
    // (negative) end the loop, and whatever came before is kept.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    close(fd);
    // The caller gets the whole raw answer, status line and headers included, not just the body.
    // After a failed connect the string is left untouched.
    if (body) *body = answer;
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 404 Not Found" passes this check and the
    // three characters from position 9 give 404. An empty or non-HTTP answer gives 0, which the
    // https test relies on for plain requests.
    if (answer.compare(0, 9, "HTTP/1.1 ") != 0) return 0;
    return std::stoi(answer.substr(9, 3));
}

// Gives each test a server of its own on the sample files and a client already pointed at it.
// Tests change modes, delays and latches on the running server, and none of that carries over to
// the next test.
class ConfigServerTest : public ::testing::Test {
  protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use server and
    // client without checking them first.
    void SetUp() override { StartWith(ConfigServer::SampleRoot()); }
    // Can be called again within a test to serve another root: it replaces both the server and the
    // client, since the new server listens on a new port. The caller stops the running server
    // first.
    void StartWith(const fs::path& root) {
        ServerOptions options;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // real number is known only after Start, which is why the client is made from Port()
        // below.
        options.port = 0;
        options.root = root;
        server = std::make_unique<ConfigServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(30, 0);
    }
    // Sends the fields as a form body. The result is false when no answer arrived at all, so
    // callers assert on it before they read a status or body through it.
    httplib::Result PostFields(const httplib::Params& fields) {
        return client->Post("/GSrvrsControl/ADN/Seladn.php", fields);
    }
    std::unique_ptr<ConfigServer> server;
    // Declared after the server and therefore destroyed before it, so the client's connection is
    // gone by the time the server is torn down.
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ConfigServerTest, AnswersTheDocumentChosenByBundlePlatformAndDomain) {
    struct Case {
        httplib::Params fields;
        const char* document;
    };
    // An unknown bundle and a post without fields both fall back to default.xml. The by-platform
    // rows show that the platform is compared with its case: "Android" gets banner-promo.xml,
    // "android" gets the default. The by-domain rows do the same for a domain that matches and one
    // that does not.
    const std::vector<Case> cases = {
        {{{"bundle", "test.banner-promo"}, {"platform", "Android"}, {"domain", "examplekids"}},
         "banner-promo.xml"},
        {{{"bundle", "test.video-promo"}, {"platform", "Amazon"}, {"domain", ""}},
         "video-promo.xml"},
        {{{"bundle", "com.unknown.game"}, {"platform", "Android"}, {"domain", "x"}}, "default.xml"},
        {{}, "default.xml"},
        {{{"bundle", "test.by-platform"}, {"platform", "Android"}, {"domain", "x"}},
         "banner-promo.xml"},
        {{{"bundle", "test.by-platform"}, {"platform", "Amazon"}, {"domain", "x"}},
         "video-promo.xml"},
        {{{"bundle", "test.by-platform"}, {"platform", "android"}, {"domain", "x"}}, "default.xml"},
        {{{"bundle", "test.by-domain"}, {"platform", "Amazon"}, {"domain", "examplekids"}},
         "unity-first.xml"},
        {{{"bundle", "test.by-domain"}, {"platform", "Amazon"}, {"domain", "other"}},
         "default.xml"},
        {{{"bundle", "com.example.breakfastkitchen"},
          {"platform", "Android"},
          {"domain", "examplekids"}},
         "local-play.xml"},
    };
    for (const Case& c : cases) {
        auto res = PostFields(c.fields);
        ASSERT_TRUE(res) << c.document;
        EXPECT_EQ(res->status, 200) << c.document;
        EXPECT_EQ(res->body, SampleDocument(c.document)) << c.document;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    }
    // The client posts one request at a time, so the records stand in the order of the cases and
    // the first one belongs to the first row. The size is asserted before anything is indexed.
    auto requests = server->Requests();
    ASSERT_EQ(requests.size(), cases.size());
    EXPECT_EQ(requests[0].form.at("bundle"), "test.banner-promo");
    EXPECT_EQ(requests[0].form.at("platform"), "Android");
    EXPECT_EQ(requests[0].form.at("domain"), "examplekids");
    EXPECT_EQ(requests[0].document, "banner-promo.xml");
}

// Unlike an unknown bundle, which gets the default document with status 200, this bundle must not
// fall back: the answer is a plain 404.
TEST_F(ConfigServerTest, ARouteToAMissingDocumentAnswers404) {
    auto res = PostFields({{"bundle", "test.missing-document"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_F(ConfigServerTest, ServesPromotionFilesWithTheirTypes) {
    // The path follows the base path in the URL, while the file is relative to the sample root.
    // The URL has an "ADN/" step that the folders on disk do not have.
    struct Case {
        std::string path;
        fs::path file;
        const char* type;
    };
    for (const Case& c :
         {Case{"ADN/PromoImages/promo-banner.png", "PromoImages/promo-banner.png", "image/png"},
          Case{"ADN/PromoVideos/promo-video.webm", "PromoVideos/promo-video.webm", "video/webm"}}) {
        auto res = client->Get(("/GSrvrsControl/" + c.path).c_str());
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->body, ReadFile(ConfigServer::SampleRoot() / c.file)) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    }
    auto missing = client->Get("/GSrvrsControl/ADN/PromoImages/no-such.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// The names try plain and percent-encoded parent steps, encoded slashes in both letter cases, an
// absolute path, the bare dot names, a hidden file, an encoded zero byte, a subfolder and an
// encoded backslash. Each must be turned down after decoding, not just as written.
TEST_F(ConfigServerTest, RefusesNamesThatLeaveTheirFolder) {
    for (const char* name :
         {"../routes.txt", "..%2froutes.txt", "%2e%2e%2froutes.txt",
          "..%2F..%2F..%2F..%2Fetc%2Fpasswd", "%2Fetc%2Fpasswd", "..", ".", ".hidden",
          "promo-banner.png%00.txt", "sub/promo-banner.png", "..%5croutes.txt"}) {
        std::string answer;
        int status = RawGetStatus(server->Port(),
                                  std::string("/GSrvrsControl/ADN/PromoImages/") + name, &answer);
        // Either refusal will do, but there has to be one: status 0, meaning no answer, fails as
        // well. The two searches below cover the whole raw answer, so contents that slipped into
        // an error page would be noticed too.
        EXPECT_TRUE(status == 400 || status == 404) << name << " gave " << status;
        EXPECT_EQ(answer.find("test.banner-promo"), std::string::npos) << name;  // routes.txt
        EXPECT_EQ(answer.find("root:"), std::string::npos) << name;              // /etc/passwd
    }
}

TEST_F(ConfigServerTest, RefusesALinkThatPointsOutOfItsFolder) {
    // The process id keeps test runs at the same time out of each other's folder. Removing the
    // folder first clears what an earlier run with the same id may have left behind.
    fs::path root = fs::temp_directory_path() / ("config-server-test-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "PromoImages");
    fs::create_directories(root / "documents");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the server can be asked for it.
    std::ofstream(root / "secret.txt") << "secret contents";
    std::ofstream(root / "PromoImages" / "inside.png") << "picture";
    // The link's own name is an ordinary picture name inside the right folder, so checking the
    // name cannot catch it. Only looking at where the link leads can.
    fs::create_symlink(root / "secret.txt", root / "PromoImages" / "escape.png");
    // The first server is stopped before StartWith replaces it with one that serves the temporary
    // root.
    server->Stop();
    StartWith(root);
    std::string answer;
    EXPECT_EQ(RawGetStatus(server->Port(), "/GSrvrsControl/ADN/PromoImages/escape.png", &answer),
              400);
    EXPECT_EQ(answer.find("secret contents"), std::string::npos);
    // An ordinary file in the same folder is served, which shows that the 400 above comes from the
    // link and not from the temporary root.
    EXPECT_EQ(RawGetStatus(server->Port(), "/GSrvrsControl/ADN/PromoImages/inside.png"), 200);
    fs::remove_all(root);
}

TEST_F(ConfigServerTest, OtherPathsAndMethodsAreRefused) {
    struct Case {
        std::string method, path;
        int status;
    };
    // A known path asked with the wrong method gives 405, while a path the server does not have
    // gives 404 whatever the method. The last row names a real picture but leaves out the base
    // path, so it counts as unknown.
    for (const Case& c : {Case{"GET", "/GSrvrsControl/ADN/Seladn.php", 405},
                          Case{"POST", "/GSrvrsControl/ADN/PromoImages/promo-banner.png", 405},
                          Case{"POST", "/OtherBase/ADN/Seladn.php", 404},
                          Case{"GET", "/GSrvrsControl/ADN/other.php", 404},
                          Case{"GET", "/PromoImages/promo-banner.png", 404}}) {
        auto res = c.method == "GET" ? client->Get(c.path.c_str()) : client->Post(c.path.c_str());
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.method << " " << c.path;
    }
}

TEST_F(ConfigServerTest, AnswersBrowserPreflights) {
    // Browsers send OPTIONS before some cross-origin requests and go on only if the answer allows
    // the method. The header may list several methods, so the test searches it for POST instead of
    // comparing it whole.
    auto res = client->Options("/GSrvrsControl/ADN/Seladn.php");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(res->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
}

TEST_F(ConfigServerTest, FaultModesSpoilTheAnswersTheyAreFor) {
    const std::string document = SampleDocument("banner-promo.xml");
    const std::string picture =
        ReadFile(ConfigServer::SampleRoot() / "PromoImages/promo-banner.png");
    // Each call sends a fresh request, so the same two lambdas can be used again after each
    // SetMode to see how the running server now answers.
    auto post = [&] { return PostFields({{"bundle", "test.banner-promo"}}); };
    auto get = [&] { return client->Get("/GSrvrsControl/ADN/PromoImages/promo-banner.png"); };

    server->SetMode(FaultMode::Empty);
    auto empty = post();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());

    // The status still says success and there is a body, but not one that holds the document's
    // root tag. A client has to notice this from the contents alone.
    server->SetMode(FaultMode::Junk);
    auto junk = post();
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->status, 200);
    EXPECT_FALSE(junk->body.empty());
    EXPECT_EQ(junk->body.find("<AdNetwork>"), std::string::npos);

    // The answer must be a true beginning of the real document: shorter than it, equal to its
    // first bytes, and without the closing tag. For a body of n bytes, the compare below checks
    // the first n bytes of the document against it.
    server->SetMode(FaultMode::Malformed);
    auto cut = post();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->status, 200);
    EXPECT_LT(cut->body.size(), document.size());
    EXPECT_EQ(document.compare(0, cut->body.size(), cut->body), 0);
    EXPECT_EQ(cut->body.find("</AdNetwork>"), std::string::npos);
    auto file = get();  // files are not spoiled by document faults
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, picture);

    // This mode spoils both kinds of answer, documents and files, unlike the three before it.
    server->SetMode(FaultMode::Error);
    EXPECT_EQ(post()->status, 500);
    EXPECT_EQ(get()->status, 500);

    // The reverse of the document faults: here the document arrives whole and the file is cut
    // short.
    server->SetMode(FaultMode::Truncated);
    auto whole = post();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, document);
    // The file is fetched over the raw socket because an HTTP client treats a body shorter than
    // its Content-Length as a failed read and would not hand over the part that came.
    std::string answer;
    RawGetStatus(server->Port(), "/GSrvrsControl/ADN/PromoImages/promo-banner.png", &answer);
    size_t headerEnd = answer.find("\r\n\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_NE(answer.find("Content-Length: " + std::to_string(picture.size())), std::string::npos);
    // The 4 is the length of the blank line that ends the headers, so the left side is the number
    // of body bytes received. The division rounds down: a picture of 1001 bytes must arrive as
    // 500, while the header still promises 1001.
    EXPECT_EQ(answer.size() - headerEnd - 4, picture.size() / 2);
}

TEST_F(ConfigServerTest, FloodNestedAndRedirectLoopModes) {
    auto post = [&] { return PostFields({{"bundle", "test.banner-promo"}}); };

    server->SetMode(FaultMode::Flood);
    auto flood = post();
    ASSERT_TRUE(flood);
    EXPECT_EQ(flood->status, 200);
    EXPECT_EQ(flood->body.size(), kFloodBytes);
    // Searched without the closing bracket, so that a root tag with attributes would be found as
    // well.
    EXPECT_EQ(flood->body.find("<AdNetwork"), std::string::npos);

    server->SetMode(FaultMode::Nested);
    auto nested = post();
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->status, 200);
    EXPECT_EQ(nested->body, NestedDocument());
    size_t opened = 0;
    // Steps three characters past each "<n>" it finds, so every opening tag counts once. In
    // "<n><n></n></n>" it finds tags at 0 and 3 and then none, which gives 2.
    for (size_t at = 0; (at = nested->body.find("<n>", at)) != std::string::npos; at += 3) ++opened;
    EXPECT_EQ(opened, static_cast<size_t>(kNestingDepth));
    EXPECT_LT(nested->body.size(), 1024u * 1024u) << "fits the game's document limit";

    server->SetMode(FaultMode::RedirectLoop);
    for (const std::string path :
         {"/GSrvrsControl/ADN/Seladn.php", "/GSrvrsControl/ADN/PromoImages/promo-banner.png"}) {
        // The document is posted and the picture is fetched, the methods these two paths accept.
        // The client does not follow redirects unless told to, so the test sees the 302 itself.
        auto answer =
            path.ends_with(".php") ? client->Post(path.c_str()) : client->Get(path.c_str());
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 302) << path;
        // The answer points back at the path that was asked for, so a client that follows it gets
        // the same redirect again each time.
        EXPECT_EQ(answer->get_header_value("Location"), path);
    }
}

TEST_F(ConfigServerTest, HangHoldsTheAnswerUntilTheServerStops) {
    server->SetMode(FaultMode::Hang);
    // Written by the request thread while the test thread reads it, so it has to be atomic. The
    // plain status below is read only after join, which makes the thread's write visible.
    std::atomic<bool> done{false};
    int status = -1;
    std::thread request([&] {
        auto res = PostFields({{"bundle", "test.banner-promo"}});
        status = res ? res->status : 0;
        done = true;
    });
    while (server->HeldCount() == 0) std::this_thread::yield();
    // By now the server counts a held request, so the request has really arrived. Without waiting
    // for that, this check would also pass for a thread that had not yet sent anything.
    EXPECT_FALSE(done);
    server->Stop();  // releases the held answer and returns
    request.join();
    // Stopping may cut the connection, which gives 0, or send some other status. The test only
    // rules out a normal answer.
    EXPECT_NE(status, 200);
    EXPECT_FALSE(server->IsRunning());
}

TEST_F(ConfigServerTest, DelayHoldsEveryAnswerBackThenAnswersNormally) {
    server->SetDelay(std::chrono::milliseconds(300));
    // Taken before the request is sent, so the measured time contains the whole delay. The steady
    // clock is not moved by changes to the system time, and with no upper limit a slow machine
    // does not fail the test.
    auto begin = std::chrono::steady_clock::now();
    auto res = PostFields({{"bundle", "test.video-promo"}});
    auto waited = std::chrono::steady_clock::now() - begin;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, SampleDocument("video-promo.xml"));
    EXPECT_GE(waited, std::chrono::milliseconds(300));  // never sooner than asked
    auto file = client->Get("/GSrvrsControl/ADN/PromoVideos/promo-video.webm");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
}

TEST_F(ConfigServerTest, TheLatchHoldsEveryAnswerUntilItIsReleased) {
    // Set before the request starts, so the request cannot get through before the latch closes.
    server->HoldAnswers();
    std::atomic<bool> done{false};
    int status = 0;
    std::string body;
    std::thread request([&] {
        // The status and body are copied out here because the result lives only as long as this
        // block. The test thread reads the copies after join.
        if (auto answer = PostFields({{"bundle", "test.video-promo"}})) {
            status = answer->status;
            body = answer->body;
        }
        done = true;
    });
    while (server->HeldCount() == 0) std::this_thread::yield();
    EXPECT_FALSE(done);
    // A held request shows up in HeldCount but not yet in Requests, so a test that waits for a
    // request to arrive has to watch the former.
    EXPECT_TRUE(server->Requests().empty()) << "recorded only once answered";
    server->ReleaseAnswers();
    // Returns only after the request thread has its answer, so the copied values below are
    // complete.
    request.join();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, SampleDocument("video-promo.xml"));
    EXPECT_EQ(server->HeldCount(), 0);
    auto file = client->Get("/GSrvrsControl/ADN/PromoImages/promo-banner.png");  // open again
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
}

TEST_F(ConfigServerTest, StoppingReleasesLatchedAnswers) {
    server->HoldAnswers();
    // The result is dropped on purpose: what counts is that the call comes back once the server
    // stops.
    std::thread request([&] { PostFields({{"bundle", "test.banner-promo"}}); });
    while (server->HeldCount() == 0) std::this_thread::yield();
    server->Stop();
    // If Stop left the answer held, this join would wait until the client's read timeout of 30
    // seconds ran out.
    request.join();
    EXPECT_FALSE(server->IsRunning());
}

// A client that keeps its connection open after an answer, as libcurl and browsers do: Stop
// ends it at once instead of waiting out the server's idle wait for a next request (set here
// far longer than the guard, so that only an ended connection lets Stop return within it).
TEST(ConfigServerStop, EndsKeptAliveConnectionsAtOnce) {
    ServerOptions options;
    options.port = 0;
    options.root = ConfigServer::SampleRoot();
    options.keepAlive = std::chrono::seconds(60);
    ConfigServer server(options);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Carries no "Connection: close", unlike RawGetStatus, so under HTTP/1.1 the connection stays
    // open after the answer.
    const std::string request =
        "GET /GSrvrsControl/ADN/PromoImages/no-such.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[4096];
    // Reads only as far as the blank line after the headers. Waiting for the end of the stream, as
    // RawGetStatus does, would block here because the connection is kept open.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the connection closed before its answer";
        answer.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 404"), 0) << answer;
    EXPECT_NE(answer.find("Keep-Alive"), std::string::npos) << "the connection stays open";

    // Stop runs on a thread of its own so that the wait for it can have a limit. The 20 seconds
    // lie well below the idle wait of 60, so a Stop that sat the idle wait out would miss them.
    auto stopped = std::async(std::launch::async, [&] { server.Stop(); });
    // A guard against a stop that waits for the idle connection, not a speed check.
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Needed when the limit above was missed: Stop still uses the server, so it has to finish
    // before the test goes on and the server is destroyed.
    stopped.wait();
    // A read of 0 bytes is the end of the stream, so the server's side has closed the connection
    // rather than just stopped answering on it.
    EXPECT_EQ(read(fd, buffer, sizeof buffer), 0) << "the server ended the connection";
    close(fd);
}

// The server made with the test run's certificate, and a client that trusts its authority.
class ConfigServerHttpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Gives a null pointer and a reason in error when no certificate could be made. The
        // fixture only borrows the object and does not delete it.
        tls = testsupport::TestCertificate::Get(error);
        ASSERT_TRUE(tls) << error;
        ServerOptions options;
        options.port = 0;
        options.root = ConfigServer::SampleRoot();
        options.certificateFile = tls->certificateFile;
        options.keyFile = tls->keyFile;
        server = std::make_unique<ConfigServer>(options);
        ASSERT_TRUE(server->Start(error)) << error;
        client = TrustingClient(server->Port());
    }
    std::unique_ptr<httplib::Client> TrustingClient(int port) const {
        auto trusting =
            std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port));
        // Names the authority that signed the server's certificate, not the certificate itself.
        // With verification on, the handshake succeeds only if the certificate leads back to that
        // authority.
        trusting->set_ca_cert_path(tls->authorityFile.c_str());
        trusting->enable_server_certificate_verification(true);
        trusting->set_read_timeout(30, 0);
        return trusting;
    }
    // Must be set before TrustingClient is called, which reads the authority file through it.
    const testsupport::TestCertificate* tls = nullptr;
    std::unique_ptr<ConfigServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ConfigServerHttpsTest, ServesOverTlsOnlyWithItsCertificate) {
    EXPECT_TRUE(server->IsSecure());
    EXPECT_EQ(server->BaseUrl(),
              "https://127.0.0.1:" + std::to_string(server->Port()) + "/GSrvrsControl/");
    auto document = client->Post("/GSrvrsControl/ADN/Seladn.php",
                                 httplib::Params{{"bundle", "test.banner-promo"}});
    ASSERT_TRUE(document) << httplib::to_string(document.error());
    EXPECT_EQ(document->status, 200);
    EXPECT_EQ(document->body, SampleDocument("banner-promo.xml"));
    auto file = client->Get("/GSrvrsControl/ADN/PromoImages/promo-banner.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, ReadFile(ConfigServer::SampleRoot() / "PromoImages/promo-banner.png"));

    // The server expects a TLS handshake on this port, so a plain request gets nothing that starts
    // with an HTTP status line and RawGetStatus returns 0.
    EXPECT_EQ(RawGetStatus(server->Port(), "/GSrvrsControl/ADN/PromoImages/promo-banner.png"), 0)
        << "plain http gets no answer";
    httplib::Client untrusting("https://127.0.0.1:" + std::to_string(server->Port()));
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_ca_cert_path(tls->certificateFile.c_str());  // not an authority
    // The result is false because the handshake fails, so there is no status to look at.
    EXPECT_FALSE(untrusting.Get("/GSrvrsControl/ADN/PromoImages/promo-banner.png"));
}

TEST_F(ConfigServerHttpsTest, RedirectModesKeepOrDropTheScheme) {
    const std::string path = "/GSrvrsControl/ADN/Seladn.php";
    const std::string origin = "127.0.0.1:" + std::to_string(server->Port());
    const std::pair<FaultMode, std::string> cases[] = {
        {FaultMode::RedirectLoop, path},
        {FaultMode::RedirectToHttp, "http://" + origin + path},
    };
    for (const auto& [mode, location] : cases) {
        SCOPED_TRACE(FaultModeName(mode));
        server->SetMode(mode);
        auto answer = client->Post(path.c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 302);
        EXPECT_EQ(answer->get_header_value("Location"), location);
    }
}

TEST(ConfigServerStart, RefusesUnusableTlsFiles) {
    std::string error;
    const testsupport::TestCertificate* tls = testsupport::TestCertificate::Get(error);
    ASSERT_TRUE(tls) << error;
    struct Case {
        fs::path certificate, key;
        const char* expected;
    };
    // The first two rows give only one half of the pair, which is refused in both directions. The
    // last two give both halves, but one certificate file does not exist and one key file is
    // really the authority's file.
    for (const Case& c : {Case{tls->certificateFile, "", "both"}, Case{"", tls->keyFile, "both"},
                          Case{tls->folder / "no-such.pem", tls->keyFile, "cannot use"},
                          Case{tls->certificateFile, tls->authorityFile, "cannot use"}}) {
        ServerOptions options;
        options.port = 0;
        options.root = ConfigServer::SampleRoot();
        options.certificateFile = c.certificate;
        options.keyFile = c.key;
        ConfigServer server(options);
        // Cleared in each round, so the text searched below comes from this start and not from the
        // row before.
        error.clear();
        EXPECT_FALSE(server.Start(error)) << c.certificate << " " << c.key;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FALSE(server.IsRunning());
    }
}

TEST(ConfigServerStart, RefusesUnusableOptions) {
    struct Case {
        std::string host;
        fs::path root;
        const char* expected;
    };
    for (const Case& c : {Case{"10.1.2.3", ConfigServer::SampleRoot(), "loopback"},
                          Case{"0.0.0.0", ConfigServer::SampleRoot(), "loopback"},
                          Case{"127.0.0.1", "/no/such/folder", "does not exist"}}) {
        ServerOptions options;
        options.port = 0;
        options.host = c.host;
        options.root = c.root;
        ConfigServer server(options);
        std::string error;
        EXPECT_FALSE(server.Start(error)) << c.host;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    ServerOptions options;
    options.port = 0;
    options.root = ConfigServer::SampleRoot();
    ConfigServer first(options);
    std::string error;
    ASSERT_TRUE(first.Start(error));
    // Uses the port the first server really got, not 0, which would simply pick another free one.
    // The first server stays in scope and keeps the port taken while the second tries it.
    options.port = first.Port();
    ConfigServer second(options);
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
}

TEST(ConfigServerCommandLine, ParsesFlagsAndRefusesBadOnes) {
    std::string error;
    auto line = ParseServerCommandLine({"--port", "9000", "--root", "/tmp/x", "--delay-ms", "6500",
                                        "--mode", "malformed", "--base-path", "Other"},
                                       error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->options.port, 9000);
    EXPECT_EQ(line->options.root, "/tmp/x");
    EXPECT_EQ(line->options.delay, std::chrono::milliseconds(6500));
    EXPECT_EQ(line->options.mode, FaultMode::Malformed);
    // The flag was given as "Other", and normalizing puts a slash on both ends.
    EXPECT_EQ(ConfigServer::NormalizedBasePath(line->options.basePath), "/Other/");
    EXPECT_TRUE(line->options.certificateFile.empty());
    auto tls = ParseServerCommandLine(
        {"--tls-cert", "/tmp/c.pem", "--tls-key", "/tmp/k.pem", "--mode", "redirect-to-http"},
        error);
    ASSERT_TRUE(tls) << error;
    EXPECT_EQ(tls->options.certificateFile, "/tmp/c.pem");
    EXPECT_EQ(tls->options.keyFile, "/tmp/k.pem");
    EXPECT_EQ(tls->options.mode, FaultMode::RedirectToHttp);
    // No arguments at all is a valid command line: it gives the loopback host and the sample root.
    auto defaults = ParseServerCommandLine({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->options.host, "127.0.0.1");
    EXPECT_EQ(defaults->options.root, ConfigServer::SampleRoot());

    // The rows cover a value that is not a number, a port above 65535, flags with no value after
    // them, a host that is not loopback, an unknown mode, a negative delay, an unknown flag, and
    // each TLS file without its partner.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "http"},
                                                {"--port", "70000"},
                                                {"--port"},
                                                {"--host", "192.168.1.2"},
                                                {"--mode", "slow"},
                                                {"--delay-ms", "-5"},
                                                {"--verbose"},
                                                {"--tls-cert", "/tmp/c.pem"},
                                                {"--tls-key", "/tmp/k.pem"},
                                                {"--tls-cert"}}) {
        error.clear();
        EXPECT_FALSE(ParseServerCommandLine(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ConfigServerCommand, OneCommandServesUntilItIsTerminated) {
    testsupport::ConfigServerProcess process;
    std::string error;
    // Starts the command as a process of its own, so this also covers the flags, the start and the
    // shutdown that tests using ConfigServer directly pass by.
    ASSERT_TRUE(process.Start({"--mode", "empty"}, error)) << error;
    EXPECT_EQ(process.BaseUrl(),
              "http://127.0.0.1:" + std::to_string(process.Port()) + "/GSrvrsControl/");
    httplib::Client client("127.0.0.1", process.Port());
    auto res = client.Post("/GSrvrsControl/ADN/Seladn.php", httplib::Params{{"bundle", "x"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body.empty());
    // The empty mode spoils documents only, so the picture still arrives in the same run.
    auto file = client.Get("/GSrvrsControl/ADN/PromoImages/promo-banner.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    // Expects 0 although the command was ended from outside, so being told to stop counts as a
    // normal end.
    EXPECT_EQ(process.Stop(), 0);
}

TEST(ConfigServerCommand, ServesHttpsWithTheGivenCertificate) {
    std::string error;
    const testsupport::TestCertificate* tls = testsupport::TestCertificate::Get(error);
    ASSERT_TRUE(tls) << error;
    testsupport::ConfigServerProcess process;
    ASSERT_TRUE(process.Start(
        {"--tls-cert", tls->certificateFile.string(), "--tls-key", tls->keyFile.string()}, error))
        << error;
    EXPECT_EQ(process.BaseUrl(),
              "https://127.0.0.1:" + std::to_string(process.Port()) + "/GSrvrsControl/");
    httplib::Client client("https://127.0.0.1:" + std::to_string(process.Port()));
    client.set_ca_cert_path(tls->authorityFile.c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Post("/GSrvrsControl/ADN/Seladn.php", httplib::Params{{"bundle", "x"}});
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    // No route names the bundle "x", so the default document is the right answer. No fault mode
    // was given either, so it arrives whole.
    EXPECT_EQ(res->body, SampleDocument("default.xml"));
    EXPECT_EQ(process.Stop(), 0);
}

}  // namespace
}  // namespace configserver
