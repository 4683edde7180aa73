/*
 * Turns the argument list into a CommandLine in one pass from left to right. Two local helpers
 * take a flag's value from the argument after it and move the index on, so the loop itself meets
 * flags only. The first bad argument ends the parse with nullopt and a message. A repeated flag
 * keeps its last value, except --set, whose values add up in order.
 */
#include "app/CommandLine.h"

#include "engine/base/ParseNumber.h"

namespace app {

const char* UsageText() {
    return "usage: breakfast [--headless] [--frames N] [--realtime] [--demo] [--script FILE]\n"
           "                 [--data-dir DIR] [--settings FILE] [--set KEY=VALUE]...\n"
           "                 [--screenshot PATH] [--screenshot-every N DIR] [--screenshot-dir "
           "DIR]\n"
           "                 [--consent yes|no]\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before value() moves i, so a message still names the flag once its value has been
        // taken.
        const std::string& flag = args[i];
        // Takes the next argument whatever it looks like: in "--script --demo" the script file is
        // "--demo" and the demo stays off.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = flag + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        auto count = [&](long low = 0) -> std::optional<long> {
            auto text = value("a number");
            if (!text) return std::nullopt;
            auto n = engine::ParseNumber<long>(*text, low);
            if (!n)
                error = flag + " needs a whole number" +
                        (low > 0 ? " of at least " + std::to_string(low) : std::string()) +
                        ", not '" + *text + "'";
            return n;
        };
        if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--realtime") {
            line.realtime = true;
        } else if (flag == "--demo") {
            line.demo = true;
        } else if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--frames") {
            // The condition tests whether a number was read, not the number, so "--frames 0" is
            // accepted.
            if (!(line.frames = count())) return std::nullopt;
        } else if (flag == "--script") {
            if (!(line.script = value("a file"))) return std::nullopt;
        } else if (flag == "--data-dir") {
            if (!(line.dataDir = value("a folder"))) return std::nullopt;
        } else if (flag == "--settings") {
            if (!(line.settingsFile = value("a file"))) return std::nullopt;
        } else if (flag == "--set") {
            auto setting = value("KEY=VALUE");
            if (!setting) return std::nullopt;
            line.settingOverrides.push_back(*setting);
        } else if (flag == "--screenshot") {
            if (!(line.screenshot = value("a file"))) return std::nullopt;
        } else if (flag == "--screenshot-every") {
            // Number first, then folder: "--screenshot-every 30 shots" uses up both. A returned
            // line thus never has the interval without the folder, which RunGame reads unchecked.
            if (!(line.screenshotEvery = count(1))) return std::nullopt;
            if (!(line.screenshotEveryDir = value("a folder"))) return std::nullopt;
        } else if (flag == "--screenshot-dir") {
            if (!(line.screenshotDir = value("a folder"))) return std::nullopt;
        } else if (flag == "--consent") {
            auto answer = value("yes or no");
            if (!answer) return std::nullopt;
            if (*answer != "yes" && *answer != "no") {
                error = "--consent takes yes or no, not '" + *answer + "'";
                return std::nullopt;
            }
            // Without the flag this stays empty, which is different from "no".
            line.consent = *answer == "yes";
        } else {
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace app
