#include "DocumentRoutes.h"

#include <fstream>
#include <sstream>

namespace configserver {

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

DocumentRoutes DocumentRoutes::Load(const std::filesystem::path& routesFile,
                                    std::vector<std::string>& warnings) {
    std::ifstream in(routesFile, std::ios::binary);
    if (!in) return DocumentRoutes{};
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), routesFile.string(), warnings);
}

DocumentRoutes DocumentRoutes::Parse(const std::string& text, const std::string& fileName,
                                     std::vector<std::string>& warnings) {
    DocumentRoutes out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty() || parts[0].front() == '#') continue;
        std::string where = fileName + ":" + std::to_string(number) + ": ";
        if (parts.size() != 4) {
            warnings.push_back(where + "expected <bundle> <platform> <domain> <document>");
            continue;
        }
        if (!IsPlainFileName(parts[3])) {
            warnings.push_back(where + "document '" + parts[3] + "' is not a plain file name");
            continue;
        }
        out.routes.push_back(Route{parts[0], parts[1], parts[2], parts[3]});
    }
    return out;
}

const std::string& DocumentRoutes::Choose(const std::string& bundle, const std::string& platform,
                                          const std::string& domain) const {
    auto matches = [](const std::string& pattern, const std::string& value) {
        return pattern == "*" || pattern == value;
    };
    for (const Route& r : routes)
        if (matches(r.bundle, bundle) && matches(r.platform, platform) && matches(r.domain, domain))
            return r.document;
    return fallback;
}

}  // namespace configserver
