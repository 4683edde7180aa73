// Reader of the configuration server's advertising document: an XML text whose root element is
// `AdNetwork`. A value is the whole text content of the first element at "/AdNetwork/<name>",
// found with an XPath query; lists are split at every comma with the pieces kept exactly as
// they are (blanks and empty pieces included); integers are decimal 32-bit signed numbers with
// blanks allowed around them.
//
// States: empty (nothing loaded, or the last text did not parse) and loaded. A text that is not
// a well-formed XML document, or one whose elements nest deeper than kMaxDepth (the document
// itself is two levels deep; a deeper one is not a configuration), logs one warning with the
// reason and leaves the reader empty; an empty reader answers every query with nothing. Walks
// over the tree never recurse, so no document can exhaust the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class NorqAdConfigDocument {
  public:
    static constexpr int kMaxDepth = 32;

    NorqAdConfigDocument();
    ~NorqAdConfigDocument();
    NorqAdConfigDocument(const NorqAdConfigDocument&) = delete;
    NorqAdConfigDocument& operator=(const NorqAdConfigDocument&) = delete;

    // True when the text is a well-formed XML document.
    bool Load(std::string_view text);
    bool IsLoaded() const { return loaded; }

    // All text content of the first element at "/AdNetwork/<element>"; nothing when absent.
    std::optional<std::string> Text(std::string_view element) const;
    // The element's text as an integer; nothing when absent or not a decimal 32-bit number.
    std::optional<int32_t> Int(std::string_view element) const;

    static std::optional<int32_t> ParseInt(std::string_view text);
    static std::vector<std::string> SplitList(std::string_view text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool loaded = false;
};

}  // namespace services
