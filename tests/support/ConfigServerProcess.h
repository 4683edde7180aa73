// Runs the config-server command as a child process for integration tests: starts it on an
// ephemeral loopback port, reads the base address it prints, and stops it (SIGTERM, then wait)
// when the object goes away. Tests that can run the server in-process should use
// configserver::ConfigServer (tools/config-server/ConfigServer.h) instead; this one checks the
// command itself.
//
// The program's path comes from the compile definition CONFIG_SERVER_PATH (see
// tests/CMakeLists.txt). Start returns false, with the reason, when the program cannot be
// started or prints no address within 20 s (a guard against a hung start, not a speed check).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class ConfigServerProcess {
  public:
    ConfigServerProcess() = default;
    ~ConfigServerProcess() { Stop(); }
    ConfigServerProcess(const ConfigServerProcess&) = delete;
    ConfigServerProcess& operator=(const ConfigServerProcess&) = delete;

    // Starts `config-server --port 0 --quiet <extra>`.
    bool Start(const std::vector<std::string>& extra, std::string& error) {
        std::vector<std::string> args = {CONFIG_SERVER_PATH, "--port", "0", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) {
            error = "no pipe";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            child = -1;
            error = "cannot start " + args[0];
            return false;
        }
        output = out[0];
        std::string line;
        if (!ReadLine(line)) {
            error = "config-server printed no address";
            Stop();
            return false;
        }
        // "config-server: serving <root> at http(s)://127.0.0.1:PORT/base/ (mode ..., delay ...)"
        size_t at = line.find(" at http");
        size_t end = at == std::string::npos ? at : line.find(' ', at + 4);
        if (at == std::string::npos || end == std::string::npos) {
            error = "unexpected first line: " + line;
            Stop();
            return false;
        }
        baseUrl = line.substr(at + 4, end - at - 4);
        return true;
    }

    // SIGTERM and wait; returns the exit status (-1 when nothing ran).
    int Stop() {
        if (child <= 0) return -1;
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
        if (output >= 0) close(output);
        output = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // "http://127.0.0.1:PORT/GSrvrsControl/" (https:// when started with a certificate)
    const std::string& BaseUrl() const { return baseUrl; }
    int Port() const {
        size_t colon = baseUrl.rfind(':');
        return colon == std::string::npos ? 0 : std::stoi(baseUrl.substr(colon + 1));
    }

  private:
    bool ReadLine(std::string& line) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{output, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(output, &c, 1) != 1) return false;
            if (c == '\n') return true;
            line.push_back(c);
        }
        return false;
    }

    pid_t child = -1;
    int output = -1;
    std::string baseUrl;
};

}  // namespace testsupport
