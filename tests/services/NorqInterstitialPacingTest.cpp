#include "services/NorqInterstitialPacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace services {
namespace {

TEST(NorqInterstitialPacing, AnInterstitialWaitsForRateTimesTenSecondsSinceTheLastOne) {
    struct Case {
        int32_t rate;
        float lastShown;
        float now;
        const char* minimum;     // as the log line writes it
        const char* difference;  // as the log line writes it
        bool allows;
    };
    const Case cases[] = {
        {5, 0, 12.5f, "50", "12.5", false},  // the default rate, early in the run
        {5, 0, 49.99f, "50", "49.99", false},
        {5, 0, 50, "50", "50", true},    // exactly the gap is enough
        {5, 50, 99, "50", "49", false},  // counted from the last one shown
        {5, 50, 100, "50", "50", true},
        {3, 0, 29.5f, "30", "29.5", false},
        {3, 0, 30, "30", "30", true},
        {0, 7, 7, "0", "0", true},  // no gap at all
        {-2, 0, 0, "-20", "0", true},
        // The rate is multiplied as a float: as an integer it would wrap to a negative gap.
        {std::numeric_limits<int32_t>::max(), 0, 1e9f, "2.147484e+10", "1e+09", false},
        {1, 0, 0.1f, "10", "0.1", false},        // no float noise in the figure
        {1, 0, 1234567, "10", "1234567", true},  // seven significant digits
        {1, 1000, 1010.25f, "10", "10.25", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " since " + std::to_string(c.lastShown) + " at " +
                     std::to_string(c.now));
        const NorqInterstitialPacing pacing(c.rate, c.lastShown);
        EXPECT_EQ(NorqInterstitialPacing::Figure(pacing.MinimumGap()), c.minimum);
        EXPECT_EQ(NorqInterstitialPacing::Figure(pacing.SinceLast(c.now)), c.difference);
        EXPECT_EQ(pacing.Allows(c.now), c.allows);
    }
}

}  // namespace
}  // namespace services
