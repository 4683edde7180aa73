// The configuration server's answer, any bytes as the response body, read the way the hub reads
// it: the document is loaded, then every element the hub asks for is read as text, as a list
// and as an integer. A body that is not XML must leave the reader empty; a loaded one must answer
// consistently: an integer is the parse of the element's text, a list joined with commas gives
// the text back, and asking twice gives the same answer.
//
// The hub's own apply step (the hub component, its adapters and its routines) is not reached
// from here yet; this target covers the document reader that it is built on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "services/NorqAdConfigDocument.h"

namespace {

// The elements of the advertising document, in the order the hub applies them.
constexpr const char* kElements[] = {
    "AdmobTestDevices",
    "bannerPriorityPattern",
    "interstitialRateGameOver",
    "interstitialPriorityPattern",
    "videoPriorityPattern",
    "showCrossPromo",
    "crossPromoAdType",
    "crossPromoGameName",
    "crossPromoGameBundle",
    "crossPromoGameIOSID",
    "isConsistent",
    "crossPromoBannerImageName",
    "promoVideoName",
};

std::string Join(const std::vector<std::string>& pieces) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += ',';
        joined += pieces[i];
    }
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    services::NorqAdConfigDocument doc;
    const bool loaded = doc.Load(body);
    fuzz::Check(loaded == doc.IsLoaded(), "Load's answer is the reader's state");

    for (const char* element : kElements) {
        const std::optional<std::string> text = doc.Text(element);
        const std::optional<int32_t> number = doc.Int(element);
        if (!loaded) {
            fuzz::Check(!text && !number, "an empty reader answers nothing");
            continue;
        }
        fuzz::Check(doc.Text(element) == text, "a second read gives the same text");
        if (!text) {
            fuzz::Check(!number, "no integer without a text");
            continue;
        }
        fuzz::Check(number == services::NorqAdConfigDocument::ParseInt(*text),
                    "the integer is the parse of the element's text");
        const std::vector<std::string> pieces = services::NorqAdConfigDocument::SplitList(*text);
        fuzz::Check(!pieces.empty(), "a list has at least one piece");
        fuzz::Check(Join(pieces) == *text, "the list's pieces joined by commas are the text");
    }

    // The parser on its own, on the raw body: whatever it accepts must print back to a number.
    if (size <= 32) {
        if (std::optional<int32_t> value = services::NorqAdConfigDocument::ParseInt(body)) {
            fuzz::Check(services::NorqAdConfigDocument::ParseInt(std::to_string(*value)) == value,
                        "an accepted integer parses back from its own digits");
        }
    }
    // A reader can be loaded again: a later document replaces the earlier one.
    doc.Load("<AdNetwork><showCrossPromo>0</showCrossPromo></AdNetwork>");
    fuzz::Check(doc.Text("showCrossPromo") == std::string("0"), "a reader loads a second document");
    return 0;
}
