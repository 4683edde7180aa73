// config-server: serves the configuration document and the promotion files on loopback until
// interrupted (Ctrl-C or SIGTERM). Prints the base address to use as the game's baseUrl setting.
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <mutex>

#include "ConfigServer.h"
#include "ServerCommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = configserver::ParseServerCommandLine(args, error);
    if (!line) {
        std::cerr << "config-server: " << error << "\n" << configserver::ServerUsageText();
        return 2;
    }
    if (line->help) {
        std::cout << configserver::ServerUsageText();
        return 0;
    }
    static std::mutex printing;
    if (!line->quiet) {
        line->options.log = [](const std::string& text) {
            std::lock_guard lock(printing);
            std::cerr << "config-server: " << text << std::endl;
        };
    }

    // The server's threads inherit this mask; the main thread waits for the signals itself.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    configserver::ConfigServer server(line->options);
    if (!server.Start(error)) {
        std::cerr << "config-server: " << error << "\n";
        return 1;
    }
    {
        std::lock_guard lock(printing);
        std::cout << "config-server: serving " << line->options.root.string() << " at "
                  << server.BaseUrl() << " (mode "
                  << configserver::FaultModeName(line->options.mode) << ", delay "
                  << line->options.delay.count() << " ms)" << std::endl;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
