// The frame's place between runs: what the file says, what makes a file
// damaged, and how a kept place is brought back onto the screens there are.
#include "browser/base/window_place.h"

#include <gtest/gtest.h>

#include <string>

using windowplace::Fit;
using windowplace::Parse;
using windowplace::Place;
using windowplace::Rect;

TEST(WindowPlace, AWrittenPlaceReadsBackAsItWas) {
    for (const Place& p : {Place{{40, 30, 700, 500}, false}, Place{{-1200, 0, 1000, 800}, true},
                           Place{{0, 0, windowplace::kMinSide, windowplace::kMaxSide}, false}}) {
        const auto back = Parse(windowplace::Format(p));
        ASSERT_TRUE(back.has_value()) << windowplace::Format(p);
        EXPECT_EQ(*back, p);
    }
}

TEST(WindowPlace, ADamagedFileIsNoPlaceAtAll) {
    const std::string whole = "[window]\nx=1\ny=2\nwidth=700\nheight=500\nmaximized=false\n";
    ASSERT_TRUE(Parse(whole).has_value());
    for (const char* text : {
             "", "\x01\x02garbage\xff",
             "[window]\nx=1\ny=2\nwidth=700\n",                                 // cut short
             "[window]\nx=1\ny=2\nwidth=700\nheight=500\n",                     // no maximized
             "[window]\nx=1\ny=2\nwidth=seven\nheight=500\nmaximized=false\n",  // not a number
             "[window]\nx=1\ny=2\nwidth=700\nheight=500\nmaximized=perhaps\n",  // not a truth value
             "[window]\nx=1\ny=2\nwidth=20\nheight=500\nmaximized=false\n",     // too small to use
             "[window]\nx=1\ny=2\nwidth=700\nheight=99999\nmaximized=false\n",  // too large
             "[window]\nx=99999999\ny=2\nwidth=700\nheight=500\nmaximized=false\n",
             "[other]\nx=1\ny=2\nwidth=700\nheight=500\nmaximized=false\n",  // another group
         })
        EXPECT_FALSE(Parse(text).has_value()) << text;
}

TEST(WindowPlace, AKeptPlaceIsFittedOntoTheScreensThereAreNow) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080};
    struct Case {
        Rect kept;
        Rect shown;
    } cases[] = {
        {{40, 30, 700, 500}, {40, 30, 700, 500}},        // on the screen: as it was
        {{1500, 100, 800, 600}, {1500, 100, 800, 600}},  // on the second screen
        {{5000, 3000, 700, 500}, {0, 0, 700, 500}},      // a screen that is gone: the first one
        {{-600, -50, 700, 500}, {0, 0, 700, 500}},       // partly off: moved in
        {{1000, 300, 700, 500}, {1280, 300, 700, 500}},  // mostly on the second
        {{10, 10, 3000, 2000}, {1280, 0, 1920, 1080}},   // larger than any: shrunk to the one it covers most
    };
    for (const Case& c : cases) {
        const Place p = Fit(Place{c.kept, true}, {left, right});
        EXPECT_EQ(p.normal, c.shown) << c.kept.x << "," << c.kept.y << " " << c.kept.width << "x" << c.kept.height;
        EXPECT_TRUE(p.maximized);
    }
    EXPECT_EQ(Fit(Place{{5000, 3000, 700, 500}, false}, {}).normal, (Rect{5000, 3000, 700, 500}));
}
