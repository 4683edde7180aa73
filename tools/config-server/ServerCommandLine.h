// The configuration server's command line:
//   config-server [--port N] [--host ADDRESS] [--root DIR] [--base-path PATH]
//                 [--delay-ms N] [--mode
//                 normal|empty|junk|malformed|error|hang|truncated|flood|nested|redirect-loop|redirect-to-http]
//                 [--tls-cert FILE --tls-key FILE] [--quiet] [--help]
// Defaults: port 8765, host 127.0.0.1 (loopback addresses only), the sample folder next to this
// tool in the source tree, base path "/GSrvrsControl/", no delay, normal mode, plain http (https
// with both TLS files). A bad flag or value is reported and nothing starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ConfigServer.h"

namespace configserver {

struct ServerCommandLine {
    ServerOptions options;
    bool quiet = false;
    bool help = false;
};

// Parses the arguments after the program name; on a bad flag returns nullopt and fills `error`.
std::optional<ServerCommandLine> ParseServerCommandLine(const std::vector<std::string>& args,
                                                        std::string& error);
const char* ServerUsageText();

}  // namespace configserver
