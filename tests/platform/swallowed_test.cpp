// What a catch that lets an error go tells on stderr.
#include "platform/swallowed.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/component_error.h"

namespace {
// What TellSwallowed writes for `raise`'s error, caught at `where`.
template <class Raise>
std::string Told(const char* where, Raise raise) {
    // Stderr is captured around both the throw and the report, so everything TellSwallowed writes
    // ends up in the returned string.
    testing::internal::CaptureStderr();
    try {
        raise();
    } catch (...) {
        // TellSwallowed is given only the place, so the error it describes must be the one being
        // handled here.
        diag::TellSwallowed(where);
    }
    return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(SwallowedTest, TellsThePlaceAndTheErrorsOwnWordsOnOneLine) {
    // A component error's CR and LF characters each become a space, so the four in its text give
    // four spaces, followed by its number and source in parentheses.
    struct Case {
        const char* name;
        std::string told;
        std::string expected;
    } const kCases[] = {
        {"a standard exception", Told("Sink", [] { throw std::runtime_error("no timer service"); }),
         "qinghefang-browser: Sink let an error go: no timer service\n"},
        {"a component error, its lines joined",
         Told("Timer", [] { throw ComponentError(5000, "demo.CMemoryDC.Draw", "Overflow\r\n\r\n6: x"); }),
         "qinghefang-browser: Timer let an error go: Overflow    6: x (5000, demo.CMemoryDC.Draw)\n"},
        {"something that is no exception", Told("Dtor", [] { throw 42; }),
         "qinghefang-browser: Dtor let an error go: an error of unknown type\n"},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.told, c.expected) << c.name;
}

TEST(SwallowedTest, ARunTellsABoundedNumberThenSaysSoOnce) {
    const auto raise = [] { throw std::runtime_error("again"); };
    while (diag::SwallowedTold() < diag::kMaxSwallowedTold - 1) Told("Loop", raise);
    // The counter is shared by the whole run, so the loop starts from whatever earlier reports
    // left and brings it one short of the limit; the next report is the last one told in full.
    EXPECT_EQ(Told("Loop", raise), "qinghefang-browser: Loop let an error go: again\n") << "the last one told";
    // Past the limit a single notice says that further errors go untold, after which nothing is
    // written and the count stays at the limit.
    EXPECT_EQ(Told("Loop", raise), "qinghefang-browser: further errors that were let go are not told\n");
    EXPECT_EQ(Told("Loop", raise), "");
    EXPECT_EQ(diag::SwallowedTold(), diag::kMaxSwallowedTold);
}
