/*
 * Checks the reader of the ad configuration XML and its two static helpers for numbers and lists.
 * Load parses a text and Text then looks up an element by name under an AdNetwork root, giving an
 * empty optional when there is none. A failed Load also drops what an earlier one had read, so a
 * reader never answers from a stale document. ParseInt and SplitList work on plain strings and
 * need no loaded document.
 */
#include "services/NorqAdConfigDocument.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace services {
namespace {

TEST(NorqAdConfigDocument, ReadsTheFirstElementsWholeTextContent) {
    NorqAdConfigDocument doc;
    // The literal starts right at the XML declaration because nothing, not even a blank, may come
    // before it.
    ASSERT_TRUE(doc.Load(R"(<?xml version="1.0"?>
        <AdNetwork>
          <showCrossPromo>1</showCrossPromo>
          <showCrossPromo>0</showCrossPromo>
          <crossPromoGameName>Pan<b>cake</b> <![CDATA[& Co]]></crossPromoGameName>
          <empty/>
          <nested><showCrossPromo>9</showCrossPromo></nested>
        </AdNetwork>)"));
    EXPECT_EQ(doc.Text("showCrossPromo"), "1");
    // The text is joined from four pieces in document order: "Pan", "cake" from the child, a
    // blank, and the CDATA content with its bare ampersand.
    EXPECT_EQ(doc.Text("crossPromoGameName"), "Pancake & Co");
    EXPECT_EQ(doc.Text("empty"), "");
    EXPECT_EQ(doc.Text("missing"), std::nullopt);
    // An element's text includes its children's; a name cannot carry a query of its own.
    EXPECT_EQ(doc.Text("nested"), "9");
    EXPECT_EQ(doc.Text("showCrossPromo | /AdNetwork/nested"), std::nullopt);
}

TEST(NorqAdConfigDocument, OtherRootGivesNothing) {
    NorqAdConfigDocument doc;
    // The text is well formed, so loading succeeds; the lookup is what fails, because it is tied
    // to the root's name.
    ASSERT_TRUE(doc.Load("<Config><showCrossPromo>1</showCrossPromo></Config>"));
    EXPECT_EQ(doc.Text("showCrossPromo"), std::nullopt);
}

TEST(NorqAdConfigDocument, MalformedTextLeavesTheReaderEmpty) {
    engine::LogCapture log;
    NorqAdConfigDocument doc;
    // A good document goes in first, so the first bad text has something to clear.
    ASSERT_TRUE(doc.Load("<AdNetwork><showCrossPromo>1</showCrossPromo></AdNetwork>"));
    for (const char* text : {"<AdNetwork><showCrossPromo>1</AdNetwork>", "<AdNetwork>",
                             "not xml at all", "<AdNetwork a=></AdNetwork>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(doc.Load(text));
        EXPECT_FALSE(doc.IsLoaded());
        EXPECT_EQ(doc.Text("showCrossPromo"), std::nullopt);
    }
    EXPECT_EQ(log.Count("not a well-formed XML document"), 4u);
}

// Elements nested `depth` deep inside the test-device element, with text at the bottom.
std::string NestedDocument(int depth) {
    // Opening and closing tags always match, so only depth can make Load refuse the result. The
    // element after the nest shows that reading goes on correctly once the nest is closed.
    std::string text = "<AdNetwork><AdmobTestDevices>";
    for (int i = 0; i < depth; ++i) text += "<n>";
    text += "DEEP";
    for (int i = 0; i < depth; ++i) text += "</n>";
    return text + "</AdmobTestDevices><showCrossPromo>0</showCrossPromo></AdNetwork>";
}

TEST(NorqAdConfigDocument, ADocumentNestedTooDeepIsRefusedWithoutExhaustingTheStack) {
    // AdNetwork and AdmobTestDevices are two levels; the nesting fills the rest up to the limit.
    const int fits = NorqAdConfigDocument::kMaxDepth - 2;
    NorqAdConfigDocument doc;
    {
        engine::LogCapture log;
        ASSERT_TRUE(doc.Load(NestedDocument(fits)));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(doc.Text("AdmobTestDevices"), "DEEP");
        EXPECT_EQ(doc.Text("showCrossPromo"), "0");
    }
    for (int depth : {fits + 1, 200'000}) {  // the second one overflowed a recursive reader
        engine::LogCapture log;
        EXPECT_FALSE(doc.Load(NestedDocument(depth))) << depth;
        EXPECT_FALSE(doc.IsLoaded());
        EXPECT_EQ(doc.Text("showCrossPromo"), std::nullopt);
        EXPECT_EQ(log.Count("nests deeper than"), 1u) << depth;
    }
}

TEST(NorqAdConfigDocument, ParsesDecimalIntegersWithBlanksAround) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Whitespace at either end is dropped, then one optional sign and decimal digits must fill the
    // rest. Both ends of the 32-bit range are accepted; 2147483648 is one too many and gives
    // nothing instead of wrapping.
    const Case cases[] = {
        {"5", 5},
        {"  3 ", 3},
        {"\n\t12\r\n", 12},
        {"-4", -4},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"5.0", std::nullopt},
        {"1 2", std::nullopt},
        {"five", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NorqAdConfigDocument::ParseInt(c.text), c.value);
    }
}

TEST(NorqAdConfigDocument, SplitsListsKeepingEveryPieceAsItIs) {
    using List = std::vector<std::string>;
    EXPECT_EQ(NorqAdConfigDocument::SplitList("NorqIronSource,NorqUnityAds"),
              (List{"NorqIronSource", "NorqUnityAds"}));
    // Three commas make four pieces, blanks included, and an empty string still makes one empty
    // piece. Callers therefore never get an empty list from these inputs.
    EXPECT_EQ(NorqAdConfigDocument::SplitList("A, B,,"), (List{"A", " B", "", ""}));
    EXPECT_EQ(NorqAdConfigDocument::SplitList(""), (List{""}));
    EXPECT_EQ(NorqAdConfigDocument::SplitList("one"), (List{"one"}));
}

}  // namespace
}  // namespace services
