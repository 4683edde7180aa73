/*
 * Parses the advertising XML into a pugixml tree and answers queries by element name. Load() must
 * succeed first: it parses, measures the nesting and only then sets the loaded flag that Text()
 * tests. Text() finds an element and joins its text, and Int() passes that text to ParseInt().
 * Walk() is the tree traversal shared by the depth check and the text gathering.
 */
#include "services/NorqAdConfigDocument.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"

namespace services {

struct NorqAdConfigDocument::Impl {
    pugi::xml_document document;
};

NorqAdConfigDocument::NorqAdConfigDocument() : impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr cannot delete the incomplete type that
// the header declares.
NorqAdConfigDocument::~NorqAdConfigDocument() = default;

namespace {
int Depth(const pugi::xml_node& root);
}

bool NorqAdConfigDocument::Load(std::string_view text) {
    // Clearing first means a failed load also drops the previous document.
    impl->document.reset();
    loaded = false;
    // parse_ws_pcdata keeps text made only of blanks, which pugixml drops by default; an element
    // holding one blank then reads as " " and not as empty.
    const pugi::xml_parse_result result = impl->document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result) {
        engine::Log::Warning(
            std::string("services: the ad configuration is not a well-formed XML document: ") +
            result.description() + " at byte " + std::to_string(result.offset));
        impl->document.reset();
        return false;
    }
    if (Depth(impl->document) > kMaxDepth) {
        engine::Log::Warning("services: the ad configuration document nests deeper than " +
                             std::to_string(kMaxDepth) + " elements; it is not read");
        impl->document.reset();
        return false;
    }
    loaded = true;
    return true;
}

namespace {
// Visits every node below `root` in document order, without recursion; `visit` gets each node
// and its depth below `root` (1 for a child) and returns false to skip the node's children.
template <class Visit>
void Walk(const pugi::xml_node& root, Visit visit) {
    pugi::xml_node node = root.first_child();
    int depth = 1;
    while (node) {
        if (visit(node, depth) && node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling, reducing depth a level at a time. Stopping at
        // root keeps the walk from going on to root's own siblings.
        while (node && !node.next_sibling() && node != root) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root) break;
        node = node.next_sibling();
    }
}

// Joins text and CDATA at all levels: "1", a child element holding "2", then "3" gives "123".
void AppendText(const pugi::xml_node& element, std::string& out) {
    Walk(element, [&out](const pugi::xml_node& node, int) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            out += node.value();
        return node.type() == pugi::node_element;
    });
}

int Depth(const pugi::xml_node& root) {
    int deepest = 0;
    Walk(root, [&deepest](const pugi::xml_node& node, int depth) {
        if (node.type() == pugi::node_element) deepest = std::max(deepest, depth);
        return deepest <=
               NorqAdConfigDocument::kMaxDepth;  // deep enough to refuse: stop going down
    });
    return deepest;
}

// Keeps path syntax such as '/' and '[' out of the XPath query that Text() builds from the name.
bool IsElementName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

std::optional<std::string> NorqAdConfigDocument::Text(std::string_view element) const {
    if (!loaded || !IsElementName(element)) return std::nullopt;
    const std::string path = "/AdNetwork/" + std::string(element);
    pugi::xpath_node found = impl->document.select_node(path.c_str());
    if (!found.node()) return std::nullopt;
    // An element that is present but empty gives an empty string, not nullopt.
    std::string text;
    AppendText(found.node(), text);
    return text;
}

std::optional<int32_t> NorqAdConfigDocument::Int(std::string_view element) const {
    std::optional<std::string> text = Text(element);
    if (!text) return std::nullopt;
    return ParseInt(*text);
}

std::optional<int32_t> NorqAdConfigDocument::ParseInt(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.starts_with("+")) {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and reach ParseNumber as "-5".
        if (text.starts_with("-") || text.starts_with("+")) return std::nullopt;
    }
    return engine::ParseNumber<int32_t>(text);
}

// "a,,b" gives "a", "" and "b"; an empty text gives one empty piece, so the result is never empty.
std::vector<std::string> NorqAdConfigDocument::SplitList(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace services
