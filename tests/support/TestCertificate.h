// A certificate for serving https on 127.0.0.1 in tests, made when a test first asks for one by
// tools/config-server/make-test-certificate (Debian's openssl; the script's path comes from the
// configuration server's library or else the source folder) in a fresh temporary folder,
// which goes away when the test program ends. Clients trust it through the authority file
// (the web client's caFile setting), never by turning verification off.
//
// Made at most once per test program; Get() returns nullptr, with the reason in `error`, when
// the script fails (openssl missing, say), so a test can fail with that reason.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace testsupport {

class TestCertificate {
  public:
    std::filesystem::path folder;
    std::filesystem::path authorityFile;    // ca.pem: what a client trusts
    std::filesystem::path certificateFile;  // server.pem: for IP 127.0.0.1
    std::filesystem::path keyFile;          // server.key

    ~TestCertificate() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static const TestCertificate* Get(std::string& error) {
        static std::string failure;
        static const std::unique_ptr<TestCertificate> made = Make(failure);
        error = failure;
        return made.get();
    }

  private:
    static std::unique_ptr<TestCertificate> Make(std::string& error) {
        auto made = std::make_unique<TestCertificate>();
        made->folder = std::filesystem::temp_directory_path() /
                       ("breakfast-test-certificate-" + std::to_string(getpid()));
        made->authorityFile = made->folder / "ca.pem";
        made->certificateFile = made->folder / "server.pem";
        made->keyFile = made->folder / "server.key";
#ifdef CONFIG_SERVER_CERTIFICATE_SCRIPT
        std::string script = CONFIG_SERVER_CERTIFICATE_SCRIPT;
#else
        std::string script = BREAKFAST_SOURCE_DIR "/tools/config-server/make-test-certificate";
#endif
        std::vector<std::string> args = {script, made->folder.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            error = "cannot run " + args[0];
            return nullptr;
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::error_code ec;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !std::filesystem::is_regular_file(made->keyFile, ec)) {
            error = args[0] + " failed (is openssl installed? scripts/install-deps)";
            return nullptr;
        }
        return made;
    }
};

}  // namespace testsupport
