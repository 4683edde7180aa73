// Which configuration document the local configuration server answers for a request's bundle,
// platform and domain fields.
//
// The routes file ("routes.txt" in the server's root) has one route a line:
//     <bundle> <platform> <domain> <document file>
// separated by blanks; "*" matches any value (an absent field included). '#' starts a comment
// line; blank lines are ignored. The first route whose three patterns match wins; no match
// gives the default document ("default.xml"). Document files are names inside the root's
// "documents" folder.
//
// Failures: a missing routes file means every request gets the default document. A line with
// the wrong number of words, or a document name that is not a plain file name, is skipped with
// a warning naming the file and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace configserver {

struct Route {
    std::string bundle, platform, domain;  // "*" for any
    std::string document;
};

class DocumentRoutes {
  public:
    static constexpr const char* kDefaultDocument = "default.xml";

    // Reads the routes file; warnings go to `warnings` (one line each).
    static DocumentRoutes Load(const std::filesystem::path& routesFile,
                               std::vector<std::string>& warnings);
    static DocumentRoutes Parse(const std::string& text, const std::string& fileName,
                                std::vector<std::string>& warnings);

    // The document file name for the fields.
    const std::string& Choose(const std::string& bundle, const std::string& platform,
                              const std::string& domain) const;
    const std::vector<Route>& Routes() const { return routes; }

  private:
    std::vector<Route> routes;
    std::string fallback = kDefaultDocument;
};

// True for a single plain file name: not empty, no path separators, no NUL, not starting with
// '.' (so neither "." nor ".." nor hidden files).
bool IsPlainFileName(const std::string& name);

}  // namespace configserver
