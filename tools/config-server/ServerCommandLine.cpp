#include "ServerCommandLine.h"

#include "engine/base/ParseNumber.h"

namespace configserver {

const char* ServerUsageText() {
    return "usage: config-server [--port N] [--host ADDRESS] [--root DIR] [--base-path PATH]\n"
           "                     [--delay-ms N] [--mode MODE] [--tls-cert FILE --tls-key FILE]\n"
           "                     [--quiet]\n"
           "  --port N         port to listen on (default 8765; 0: any free port)\n"
           "  --host ADDRESS   loopback address to bind (default 127.0.0.1)\n"
           "  --root DIR       folder with routes.txt, documents/, PromoImages/, PromoVideos/\n"
           "                   (default: the sample folder)\n"
           "  --base-path PATH path before ADN/ (default /GSrvrsControl/)\n"
           "  --delay-ms N     hold every answer back by N milliseconds\n"
           "  --mode MODE      normal, empty, junk, malformed, error, hang, truncated, flood,\n"
           "                   nested, redirect-loop or redirect-to-http\n"
           "  --tls-cert FILE  serve https with this certificate (PEM; needs --tls-key)\n"
           "  --tls-key FILE   the certificate's private key (PEM)\n"
           "  --quiet          do not print one line per request\n";
}

std::optional<ServerCommandLine> ParseServerCommandLine(const std::vector<std::string>& args,
                                                        std::string& error) {
    ServerCommandLine line;
    line.options.root = ConfigServer::SampleRoot();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--quiet") {
            line.quiet = true;
        } else if (flag == "--port") {
            auto text = value();
            if (!text) return std::nullopt;
            auto port = engine::ParseNumber<long>(*text, 0, 65535);
            if (!port) {
                error = "--port needs a number from 0 to 65535, not '" + *text + "'";
                return std::nullopt;
            }
            line.options.port = static_cast<int>(*port);
        } else if (flag == "--host") {
            auto text = value();
            if (!text) return std::nullopt;
            if (!ConfigServer::IsLoopback(*text)) {
                error = "--host must be a loopback address, not '" + *text + "'";
                return std::nullopt;
            }
            line.options.host = *text;
        } else if (flag == "--root") {
            auto text = value();
            if (!text) return std::nullopt;
            line.options.root = *text;
        } else if (flag == "--base-path") {
            auto text = value();
            if (!text) return std::nullopt;
            line.options.basePath = *text;
        } else if (flag == "--delay-ms") {
            auto text = value();
            if (!text) return std::nullopt;
            auto ms = engine::ParseNumber<long>(*text, 0, 3'600'000);
            if (!ms) {
                error = "--delay-ms needs a number of milliseconds, not '" + *text + "'";
                return std::nullopt;
            }
            line.options.delay = std::chrono::milliseconds(*ms);
        } else if (flag == "--mode") {
            auto text = value();
            if (!text) return std::nullopt;
            auto mode = ParseFaultMode(*text);
            if (!mode) {
                error =
                    "--mode must be normal, empty, junk, malformed, error, hang, truncated, "
                    "flood, nested, redirect-loop or redirect-to-http, not '" +
                    *text + "'";
                return std::nullopt;
            }
            line.options.mode = *mode;
        } else if (flag == "--tls-cert" || flag == "--tls-key") {
            auto text = value();
            if (!text) return std::nullopt;
            (flag == "--tls-cert" ? line.options.certificateFile : line.options.keyFile) = *text;
        } else {
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    if (line.options.certificateFile.empty() != line.options.keyFile.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return line;
}

}  // namespace configserver
