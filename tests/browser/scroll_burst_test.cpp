// Which scrolls by key are animated: keys alone yes, keys of a burst no.
#include "browser/base/scroll_burst.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ScrollBurst, AnimatesKeysAloneAndNotTheKeysOfABurst) {
    constexpr int64_t kGap = ScrollBurst::kGapMs;
    constexpr int64_t kQuiet = ScrollBurst::kQuietMs;
    struct Case {
        const char* name;
        std::vector<int64_t> times;
        std::vector<bool> animated;
    };
    const Case cases[] = {
        {"the first key", {1000}, {true}},
        {"a reader's keys", {1000, 1000 + kQuiet, 1000 + 2 * kQuiet + 100}, {true, true, true}},
        {"just slower than a burst", {1000, 1000 + kGap}, {true, true}},
        {"a held key", {1000, 1030, 1060, 1090, 1120}, {true, false, false, false, false}},
        // Inside a burst a slower key still belongs to it until the burst is quiet.
        {"a burst slowing down", {0, 100, 100 + kGap + 50, 100 + kGap + 50 + kQuiet}, {true, false, false, true}},
        {"two bursts", {0, 50, 100, 100 + kQuiet, 100 + kQuiet + 50}, {true, false, false, true, false}},
        {"a clock that goes back", {5000, 5050, 100}, {true, false, true}},
    };
    for (const Case& c : cases) {
        ScrollBurst burst;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(burst.Animate(c.times[i]), c.animated[i]) << c.name << ", key " << i;
    }
}
