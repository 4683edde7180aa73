// Escaping text from outside the game for the log.
#include "engine/base/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(LogText, OneLineMasksEverythingThatDrivesATerminalOrBreaksTheLine) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"LOCAL-TEST-DEVICE-1", "LOCAL-TEST-DEVICE-1"},
        {"Pancake Party \"2\" <b>", "Pancake Party \"2\" <b>"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb3"},
        {"one\ntwo", "one\\x0Atwo"},
        {"one\r\ntwo", "one\\x0D\\x0Atwo"},
        {"tab\there", "tab\\x09here"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"back\\x0A", "back\\\\x0A"},
        // C1 controls (the 8-bit CSI and NEL) and Unicode line and direction controls.
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009B31m"},
        {"nel\xc2\x85", "nel\\u0085"},
        {"line\xe2\x80\xa8sep", "line\\u2028sep"},
        {"rtl\xe2\x80\xaeoverride", "rtl\\u202Eoverride"},
        {"iso\xe2\x81\xa6late", "iso\\u2066late"},
        // Bytes that are not UTF-8: a lone 8-bit CSI, a cut sequence, an overlong slash.
        {"raw\x9b", "raw\\x9B"},
        {"cut\xe2\x82", "cut\\xE2\\x82"},
        {"over\xc0\xaf", "over\\xC0\\xAF"},
        {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(LogText::OneLine(c.text), c.logged);
    }
}

TEST(LogText, ADocumentKeepsItsLinesEachAfterTheFirstMarked) {
    const std::string mark(LogText::kContinuationMark);
    EXPECT_EQ(LogText::Document("<AdNetwork>\n\t<a>1</a>\r\n</AdNetwork>\n"),
              "<AdNetwork>\n" + mark + "\t<a>1</a>\n" + mark + "</AdNetwork>\n" + mark);
    // A forged line stays marked and its colour codes are masked.
    EXPECT_EQ(LogText::Document("<a/>\n[error] \x1b[31mfake\rover"),
              "<a/>\n" + mark + "[error] \\x1B[31mfake\\x0Dover");
    EXPECT_EQ(LogText::Document(""), "");
}

TEST(LogText, ADocumentLongerThanTheShownPartEndsWithItsSize) {
    const std::string fits(LogText::kDocumentBytes, 'x');
    EXPECT_EQ(LogText::Document(fits), fits);
    EXPECT_EQ(LogText::Document(fits + "yz"), fits + "... (4098 bytes in all)");
}

}  // namespace
}  // namespace engine
