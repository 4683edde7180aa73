// The one whole-text number parser: what it takes and what it refuses, for the types callers use.
#include "engine/base/ParseNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(ParseNumber, TakesOnlyAWholeDecimalNumberInRange) {
    // Each text is parsed twice, once with only the type's own limits and once with a narrower
    // range, so a row shows whether the text or the range is the reason for a refusal.
    struct Case {
        const char* text;
        std::optional<long long> asLong;  // ParseNumber<long long>
        std::optional<int> asPercent;     // ParseNumber<int>(text, 0, 100)
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"100", 100, 100},
        {"101", 101, std::nullopt},
        {"-1", -1, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumber<long long>(c.text), c.asLong);
        // Both bounds are inclusive: 0 and 100 are taken, while 101 and -1 are refused here
        // although they parse as long long.
        EXPECT_EQ(ParseNumber<int>(c.text, 0, 100), c.asPercent);
    }
    // A negative text is refused for an unsigned type and does not wrap around to 4294967295,
    // which is itself a valid value.
    EXPECT_EQ(ParseNumber<unsigned>("-1"), std::nullopt);
    EXPECT_EQ(ParseNumber<unsigned>("4294967295"), 4294967295u);
}

TEST(ParseNumber, FloatsAreFiniteAndWhole) {
    EXPECT_EQ(ParseNumber<double>("0.25"), 0.25);
    EXPECT_EQ(ParseNumber<double>("-2e3"), -2000.0);
    // Covers the special values, an overflow to infinity, trailing text, texts without digits and
    // a decimal comma.
    for (const char* text : {"nan", "inf", "1e999", "0.5x", "", ".", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseNumber<double>(text), std::nullopt);
    }
    EXPECT_EQ(ParseNumber<float>("0.5", 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(ParseNumber<float>("1.5", 0.0f, 1.0f), std::nullopt);
}

}  // namespace
}  // namespace engine
