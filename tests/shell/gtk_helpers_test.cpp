// The GTK helpers the frame's code is written with: typed signal
// connections and one-time calls later.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/one_shot.h"
#include "platform/gtk/signal.h"
#include "shell_fixture.h"

using e2e::RunUntil;

namespace {
// A call after `ms` that marks `done`: the loop has run at least that long.
struct Sentinel {
    // Set only from the loop's timer callback, so once RunUntil sees it, at least `ms`
    // milliseconds of loop have run.
    bool done = false;
    gtkui::OneShot shot;
    explicit Sentinel(guint ms) {
        // The lambda captures this, and shot is a member destroyed with the Sentinel, so the call
        // never outlives its target.
        shot.After(ms, [this] { done = true; });
    }
};
}  // namespace

TEST(OneShot, StartingAgainReplacesTheWaitingCallAndItRunsOnce) {
    std::vector<std::string> ran;
    gtkui::OneShot shot;
    shot.After(10, [&] { ran.push_back("first"); });
    // The second After replaces the first, so the 10 ms call never runs even though its time comes
    // first.
    shot.After(20, [&] { ran.push_back("second"); });
    EXPECT_TRUE(shot.Waiting());
    // 200 ms lets both timers expire, so a stray run of "first", or a second run of "second",
    // would show in ran.
    Sentinel later(200);
    ASSERT_TRUE(RunUntil([&] { return later.done; }));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(shot.Waiting());
}

TEST(OneShot, ACancelledCallAndOneWhoseOwnerWentNeverRun) {
    int ran = 0;
    gtkui::OneShot cancelled;
    cancelled.After(10, [&] { ++ran; });
    cancelled.Cancel();
    {
        gtkui::OneShot gone;
        // The shot is destroyed at the end of this block, before the loop ever runs, so its idle
        // call must be dropped.
        gone.Idle([&] { ++ran; });
    }
    Sentinel later(100);
    ASSERT_TRUE(RunUntil([&] { return later.done; }));
    EXPECT_EQ(ran, 0);
}

TEST(OneShot, RunNowRunsTheWaitingCallAtOnceAndOnlyThen) {
    int ran = 0;
    gtkui::OneShot shot;
    // With nothing waiting, RunNow returns false and runs nothing.
    EXPECT_FALSE(shot.RunNow());
    shot.After(10000, [&] { ++ran; });
    // The 10-second call runs right away and is no longer waiting. A second RunNow finds nothing
    // and leaves ran at 1.
    EXPECT_TRUE(shot.RunNow());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(shot.Waiting());
    EXPECT_FALSE(shot.RunNow());
    EXPECT_EQ(ran, 1);
}

TEST(OneShot, TheCallMayEndItsOwner) {
    // The owner (here the shot itself) goes from inside the call, on both ways of running it.
    for (bool now : {false, true}) {
        auto shot = std::make_unique<gtkui::OneShot>();
        bool ran = false;
        shot->Idle([&] {
            shot.reset();
            // ran is set after reset, so the call keeps running after its owner is gone. On the
            // RunNow path, RunNow must also return without touching the destroyed shot.
            ran = true;
        });
        if (now)
            EXPECT_TRUE(shot->RunNow());
        else
            ASSERT_TRUE(RunUntil([&] { return ran; }));
        EXPECT_TRUE(ran);
        EXPECT_EQ(shot, nullptr);
    }
}

TEST(Connect, TheHandlerGetsTheSignalsParametersAndGoesWithTheObject) {
    GSimpleAction* action = g_simple_action_new("go", G_VARIANT_TYPE_INT32);
    auto kept = std::make_shared<int>(0);
    std::vector<std::string> calls;
    // kept is captured by value, so the handler holds a second reference to it. The template
    // argument gives the signal's parameter list, which is how the handler receives the action and
    // the value 7.
    gtkui::Connect<void(GSimpleAction*, GVariant*)>(action, "activate", [&, kept](GSimpleAction* a, GVariant* v) {
        calls.push_back(std::string(g_action_get_name(G_ACTION(a))) + " " + std::to_string(g_variant_get_int32(v)));
    });
    gtkui::Connect<void(GSimpleAction*, GVariant*)>(
        action, "activate", [&](GSimpleAction*, GVariant*) { calls.push_back("after"); }, gtkui::When::After);
    gtkui::Connect<void(GSimpleAction*, GVariant*)>(action, "activate",
                                                    [&](GSimpleAction*, GVariant*) { calls.push_back("before"); });
    g_action_activate(G_ACTION(action), g_variant_new_int32(7));
    // Handlers run in connection order, except the one connected with When::After, which runs
    // after "before" even though it was connected earlier.
    EXPECT_EQ(calls, (std::vector<std::string>{"go 7", "before", "after"}));
    EXPECT_EQ(kept.use_count(), 2);  // the handler holds its copy
    g_object_unref(action);
    EXPECT_EQ(kept.use_count(), 1);  // freed with the object's handlers
}

TEST(Connection, DisconnectsWhenItGoesAndOutlivesItsObject) {
    GSimpleAction* action = g_simple_action_new("go", nullptr);
    int calls = 0;
    {
        gtkui::Connection c;
        // Hold ties the handler to the Connection. Leaving this block disconnects it, so the next
        // activate is not counted.
        c.Hold(action, gtkui::Connect<void(GSimpleAction*, GVariant*)>(action, "activate",
                                                                       [&](GSimpleAction*, GVariant*) { ++calls; }));
        g_action_activate(G_ACTION(action), nullptr);
        EXPECT_EQ(calls, 1);
    }
    g_action_activate(G_ACTION(action), nullptr);
    EXPECT_EQ(calls, 1);
    // The object goes first: the connection lets go of it without touching it.
    auto c = std::make_unique<gtkui::Connection>();
    c->Hold(action, gtkui::Connect<void(GSimpleAction*, GVariant*)>(action, "activate",
                                                                    [&](GSimpleAction*, GVariant*) { ++calls; }));
    g_object_unref(action);
    // The action was freed first. Resetting the Connection afterwards must not touch it, and no
    // call is counted.
    c.reset();
    EXPECT_EQ(calls, 1);
}
