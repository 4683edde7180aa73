/*
 * Runs NorqPackageName::IsValid over a table of names and expects exactly the well-formed ones to
 * pass.
 */
#include "services/NorqPackageName.h"

#include <gtest/gtest.h>

#include <string>

namespace services {
namespace {

TEST(NorqPackageName, AcceptsOnlyDotSeparatedSegmentsStartingWithALetter) {
    // "com.Example_2.Waffles" passes because capitals, digits and underscores may follow a
    // segment's first letter; "com.2example" and "com._example" fail on that first character.
    const std::pair<std::string, bool> cases[] = {
        {"com.example.pancakeparty", true},
        {"com.Example_2.Waffles", true},
        {"a.b", true},
        {"", false},
        {"pancakeparty", false},
        {"com..example", false},
        {".com.example", false},
        {"com.example.", false},
        {"com.2example", false},
        {"com._example", false},
        {"com.example-games", false},
        {"com.example&referrer=x", false},
        {"com.example/../x", false},
        {"com.example x", false},
        {"com.example\n", false},
        {"com.caf\xc3\xa9", false},
    };
    for (const auto& [name, valid] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NorqPackageName::IsValid(name), valid);
    }
}

}  // namespace
}  // namespace services
