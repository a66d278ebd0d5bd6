/*
 * Tests CTimer, a timer whose Interval and Enabled setters start and stop a platform timer through
 * a replaceable SetTimer/KillTimer pair. While it runs, the timer is listed in modSystem's
 * registry under a decimal key. The fixture installs counting wrappers around user32's functions
 * and records the registry size and live platform timer count, so each test can check that a
 * stopped timer brings both back to those baselines. Ticks arrive either through the event loop
 * helpers or through direct calls to modSystem::TimerProc and RaiseTimerEvent. Failures are
 * injected through flags on the shared log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "loop.h"
#include "platform/component_error.h"
#include "platform/user32.h"
#include "winsvc/CTimer.h"
#include "winsvc/TimerRegistry.h"

using winsvc_test::NowMs;
using winsvc_test::RunLoopFor;
using winsvc_test::RunLoopUntil;

namespace {

// Counts the platform calls CTimer makes and forwards them to the window layer.
struct PlatformLog {
    // Counts are raised before any injected failure, so a call that throws or answers 0 still
    // counts.
    int sets = 0;
    int kills = 0;
    bool failSet = false;     // SetTimer answers 0
    bool throwOnSet = false;  // SetTimer raises an error
    // KillTimer raises an error before reaching the window layer.
    bool throwOnKill = false;
};
// Shared by the counting functions and the tests; SetUp replaces it with a fresh log before every
// test.
PlatformLog g_platformLog;

// An injected throw takes precedence over failSet; only when neither is set does the call reach
// user32.
UINT_PTR CountingSetTimer(HWND h, UINT_PTR id, UINT ms, void (*proc)(HWND, UINT, UINT_PTR, DWORD)) {
    ++g_platformLog.sets;
    if (g_platformLog.throwOnSet) throw std::runtime_error("no timer service");
    if (g_platformLog.failSet) return 0;
    return user32::SetTimer(h, id, ms, proc);
}
// Counts, then throws if asked, otherwise forwards the kill to user32.
BOOL CountingKillTimer(HWND h, UINT_PTR id) {
    ++g_platformLog.kills;
    if (g_platformLog.throwOnKill) throw std::runtime_error("no timer service");
    return user32::KillTimer(h, id);
}

class TimerTest : public ::testing::Test {
  protected:
    // The counting pair is installed before the baselines are read, and tests compare against
    // these baselines rather than zero.
    void SetUp() override {
        g_platformLog = PlatformLog{};
        modSystem::Platform() = {&CountingSetTimer, &CountingKillTimer};
        keysBefore = modSystem::TimerKeys().size();
        platformBefore = user32::LiveTimerCount();
    }
    void TearDown() override {
        // The injection flags are cleared here as well as in SetUp, because the log is global.
        g_platformLog.throwOnKill = g_platformLog.throwOnSet = false;
        modSystem::ResetTimerPlatform();
    }
    // The registry's keys, sorted.
    static std::vector<std::string> Keys() {
        auto k = modSystem::TimerKeys();
        std::sort(k.begin(), k.end());
        return k;
    }
    size_t keysBefore = 0;
    size_t platformBefore = 0;
};

}  // namespace

// Assigning a handler does not start the timer: no SetTimer call, no registry entry and no tick.
TEST_F(TimerTest, NewTimerIsStoppedAtOneSecond) {
    auto t = CTimer::Create();
    int ticks = 0;
    t->Timer = [&] { ++ticks; };
    EXPECT_EQ(t->Interval(), 1000);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(g_platformLog.sets, 0);
    EXPECT_EQ(modSystem::TimerKeys().size(), keysBefore);
    RunLoopFor(30);
    EXPECT_EQ(ticks, 0);
}

// Property sequences and what they leave behind: the state, the platform calls
// made and whether the registry holds the timer.
TEST_F(TimerTest, PropertySequences) {
    enum Op { kInterval, kEnabled };
    struct Step {
        Op op;
        int32_t value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t interval;
        bool enabled;
        int sets;
        int kills;
    };
    // Each row gives the expected final Interval, the Enabled state and the SetTimer and KillTimer
    // counts. For example, in "a new interval on a running timer replaces it", Interval(50) starts
    // the timer (1 set) and Interval(200) kills it and sets it again, giving 2 sets and 1 kill.
    const Case cases[] = {
        {"the tab strip's start: 50 starts, Enabled false stops", {{kInterval, 50}, {kEnabled, 0}}, 50, false, 1, 1},
        {"same value on a stopped timer does nothing", {{kInterval, 1000}}, 1000, false, 0, 0},
        {"same value on a running timer does nothing", {{kInterval, 50}, {kInterval, 50}}, 50, true, 1, 0},
        {"0 stops a running timer, keeps the interval", {{kInterval, 50}, {kInterval, 0}}, 50, false, 1, 1},
        {"-5 stops a running timer, keeps the interval", {{kInterval, 50}, {kInterval, -5}}, 50, false, 1, 1},
        {"below 1 on a stopped timer changes nothing", {{kInterval, 0}}, 1000, false, 0, 0},
        {"enabling twice makes one platform timer", {{kEnabled, 1}, {kEnabled, 1}}, 1000, true, 1, 0},
        {"disabling twice kills once", {{kEnabled, 1}, {kEnabled, 0}, {kEnabled, 0}}, 1000, false, 1, 1},
        {"a new interval on a running timer replaces it", {{kInterval, 50}, {kInterval, 200}}, 200, true, 2, 1},
        {"a new interval restarts a stopped timer", {{kInterval, 50}, {kEnabled, 0}, {kInterval, 60}}, 60, true, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives each case, so its counts are zeroed for every row.
        g_platformLog.sets = g_platformLog.kills = 0;
        auto t = CTimer::Create();
        for (const auto& s : c.steps) {
            if (s.op == kInterval)
                t->Interval(s.value);
            else
                t->Enabled(s.value != 0);
        }
        EXPECT_EQ(t->Interval(), c.interval);
        EXPECT_EQ(t->Enabled(), c.enabled);
        EXPECT_EQ(g_platformLog.sets, c.sets);
        EXPECT_EQ(g_platformLog.kills, c.kills);
        // Both the registry and the platform hold exactly one extra entry when, and only when, the
        // timer ended enabled.
        EXPECT_EQ(modSystem::TimerKeys().size(), keysBefore + (c.enabled ? 1 : 0));
        EXPECT_EQ(user32::LiveTimerCount(), platformBefore + (c.enabled ? 1 : 0));
        // Each row's timer is stopped so that the next row starts from the baselines.
        t->Enabled(false);
        EXPECT_EQ(modSystem::TimerKeys().size(), keysBefore);
        EXPECT_EQ(user32::LiveTimerCount(), platformBefore);
    }
}

TEST_F(TimerTest, TicksFromTheEventLoopUntilDisabled) {
    auto t = CTimer::Create();
    int ticks = 0;
    t->Timer = [&] { ++ticks; };
    // Setting an interval alone starts the timer; no Enabled(true) is needed.
    t->Interval(20);
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 3; }));
    t->Enabled(false);
    const int atStop = ticks;
    // 100 ms at a 20 ms interval gives a running timer time for several more ticks, so an
    // unchanged count shows the stop took effect.
    RunLoopFor(100);
    EXPECT_EQ(ticks, atStop);
}

TEST_F(TimerTest, RetimingGivesANewIdentifierAndTheFullNewInterval) {
    auto t = CTimer::Create();
    std::vector<gint64> tickTimes;
    t->Timer = [&] { tickTimes.push_back(NowMs()); };
    t->Interval(50);
    ASSERT_TRUE(RunLoopUntil([&] { return !tickTimes.empty(); }));
    const auto oldKeys = Keys();
    ASSERT_EQ(oldKeys.size(), keysBefore + 1);

    const gint64 changedAt = NowMs();
    tickTimes.clear();
    // Retiming kills the old platform timer and sets a new one, and the registry follows under the
    // new id.
    t->Interval(200);
    const auto newKeys = Keys();
    ASSERT_EQ(newKeys.size(), keysBefore + 1);
    EXPECT_NE(newKeys, oldKeys) << "the new platform timer is registered under a new key";
    EXPECT_EQ(user32::LiveTimerCount(), platformBefore + 1);

    ASSERT_TRUE(RunLoopUntil([&] { return !tickTimes.empty(); }));
    // The first tick after the change is measured from changedAt. A tick at 197 ms passes, while
    // one on the old 50 ms period would fail.
    EXPECT_GE(tickTimes.front() - changedAt, 195);
    t->Enabled(false);
}

TEST_F(TimerTest, HandlerThatDisablesItsOwnTimerGetsNoFurtherTick) {
    auto t = CTimer::Create();
    int ticks = 0;
    bool finished = false;
    CTimer* self = t.get();
    t->Timer = [&] {
        ++ticks;
        // The timer is stopped from inside its own handler.
        self->Enabled(false);
        finished = true;  // the handler carries on after stopping its timer
    };
    t->Interval(10);
    ASSERT_TRUE(RunLoopUntil([&] { return ticks > 0; }));
    // At a 10 ms interval, 80 ms would bring several more ticks if the stop had not taken.
    RunLoopFor(80);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(user32::LiveTimerCount(), platformBefore);
}

// The registry keeps a running timer after its owner lets go; when its handler
// finally stops it, the timer goes away only after the handler has returned.
TEST_F(TimerTest, ReleasedRunningTimerLivesOnUntilItStopsItself) {
    int ticks = 0;
    bool handlerReturned = false;
    std::weak_ptr<CTimer> watch;
    {
        auto t = CTimer::Create();
        watch = t;
        CTimer* self = t.get();
        // self is captured by value, since t is released when this block ends.
        t->Timer = [&, self] {
            if (++ticks == 3) {
                self->Enabled(false);
                // Still safe to use: the callback holds its own reference.
                EXPECT_EQ(self->Interval(), 10);
            }
            handlerReturned = true;
        };
        t->Interval(10);
    }
    // After the owner's reference is gone, only the running timer's registration keeps the object
    // alive.
    ASSERT_FALSE(watch.expired());
    // Waits until the handler's third tick stops the timer and the last reference is dropped.
    ASSERT_TRUE(RunLoopUntil([&] { return watch.expired(); }));
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(handlerReturned);
    EXPECT_EQ(modSystem::TimerKeys().size(), keysBefore);
    EXPECT_EQ(user32::LiveTimerCount(), platformBefore);
}

TEST_F(TimerTest, HandlerMayRetimeItsOwnTimer) {
    auto t = CTimer::Create();
    int ticks = 0;
    CTimer* self = t.get();
    t->Timer = [&] {
        ++ticks;
        // On the first tick, the handler retimes its own timer; later ticks come from the 15 ms
        // replacement.
        if (ticks == 1) self->Interval(15);
    };
    t->Interval(10);
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(t->Interval(), 15);
    EXPECT_TRUE(t->Enabled());
    // Retiming inside the handler leaves exactly one platform timer.
    EXPECT_EQ(user32::LiveTimerCount(), platformBefore + 1);
    t->Enabled(false);
}

TEST_F(TimerTest, CallbackServesOnlyRegisteredWindowlessTimers) {
    auto t = CTimer::Create();
    int ticks = 0;
    t->Timer = [&] { ++ticks; };
    // The tick is never due during the test, so only the direct TimerProc calls below can raise
    // it.
    t->Interval(100000);  // registered, but never due during the test
    const auto keys = modSystem::TimerKeys();
    ASSERT_EQ(keys.size(), keysBefore + 1);
    UINT_PTR id = 0;
    // Keys are decimal ids; the largest is taken as this timer's id.
    for (const auto& k : keys) id = std::max<UINT_PTR>(id, std::stoul(k));

    const struct {
        HWND hWnd;
        UINT_PTR id;
        int raised;
    } cases[] = {
        {0, id, 1},
        {42, id, 0},        // a window's timer is not ours
        {0, id + 1000, 0},  // not registered
    };
    for (const auto& c : cases) {
        ticks = 0;
        // Only a windowless call (hWnd 0) with a registered id raises the handler.
        modSystem::TimerProc(c.hWnd, WM_TIMER, c.id, 0);
        EXPECT_EQ(ticks, c.raised) << "hWnd " << c.hWnd << " id " << c.id;
    }
    t->Enabled(false);
    ticks = 0;
    // Stopping removes the registration, so the same call now does nothing.
    modSystem::TimerProc(0, WM_TIMER, id, 0);
    EXPECT_EQ(ticks, 0) << "a stopped timer is no longer registered";
}

TEST_F(TimerTest, HandlerErrorsAreToldAndKeepTheTimerRunning) {
    auto t = CTimer::Create();
    int ticks = 0;
    t->Timer = [&] {
        ++ticks;
        throw std::runtime_error("handler failed");
    };
    testing::internal::CaptureStderr();
    // The handler's exception is caught within RaiseTimerEvent and written to stderr.
    EXPECT_NO_THROW(t->RaiseTimerEvent());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("CTimer's Timer handler let an error go: handler failed"),
              std::string::npos)
        << "the error is told";
    t->Interval(10);
    // ticks is already 1 from the direct raise, so a single tick from the loop reaches 2.
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 2; })) << "a failing handler keeps its timer running";
    t->Enabled(false);
}

TEST_F(TimerTest, FailedPlatformTimerIsMarkedRunningUnderKeyZero) {
    // SetTimer answers 0 from here on, yet the timer reports itself enabled and is registered
    // under key "0", and no tick arrives.
    g_platformLog.failSet = true;
    auto t = CTimer::Create();
    int ticks = 0;
    t->Timer = [&] { ++ticks; };
    t->Interval(10);
    EXPECT_TRUE(t->Enabled());
    const auto keys = modSystem::TimerKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "0"), keys.end());
    RunLoopFor(50);
    EXPECT_EQ(ticks, 0);
    t->Enabled(false);
    // Stopping removes the key "0" entry as well.
    EXPECT_EQ(modSystem::TimerKeys().size(), keysBefore);
}

TEST_F(TimerTest, PlatformFailuresBecomeComponentErrors) {
    // The inner text is the number followed by the runtime_error's message.
    const std::string inner = std::to_string(-2147467259) + ": no timer service";
    auto wrapped = [](const std::string& innerText, int line) {
        return "CTimer component failure!\r\n\r\n" + innerText + "\r\nOn line: " + std::to_string(line);
    };
    const std::string enabledStart = wrapped(inner, 106);
    const std::string enabledStop = wrapped(inner, 110);
    struct Case {
        const char* name;
        std::function<void(CTimer&)> prepare;  // runs with a working platform
        bool throwOnSet, throwOnKill;
        std::function<void(CTimer&)> act;
        std::string source;
        std::string description;
    };
    // Interval failures wrap the Enabled error a second time. The inner text is -2147219764, then
    // the whole Enabled description, and the result is framed again with Interval's own "On line"
    // value.
    const Case cases[] = {
        {"Enabled true, SetTimer fails", [](CTimer&) {}, true, false, [](CTimer& t) { t.Enabled(true); },
         "CTimer.Enabled", enabledStart},
        {"Enabled false, KillTimer fails", [](CTimer& t) { t.Enabled(true); }, false, true,
         [](CTimer& t) { t.Enabled(false); }, "CTimer.Enabled", enabledStop},
        {"Interval below 1", [](CTimer& t) { t.Enabled(true); }, false, true, [](CTimer& t) { t.Interval(0); },
         "CTimer.Interval", wrapped("-2147219764: " + enabledStop, 110)},
        {"Interval new value, stopping fails", [](CTimer& t) { t.Enabled(true); }, false, true,
         [](CTimer& t) { t.Interval(70); }, "CTimer.Interval", wrapped("-2147219764: " + enabledStop, 104)},
        {"Interval new value, starting fails", [](CTimer&) {}, true, false, [](CTimer& t) { t.Interval(70); },
         "CTimer.Interval", wrapped("-2147219764: " + enabledStart, 108)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = CTimer::Create();
        c.prepare(*t);
        g_platformLog.throwOnSet = c.throwOnSet;
        g_platformLog.throwOnKill = c.throwOnKill;
        try {
            c.act(*t);
            ADD_FAILURE() << "no error";
        } catch (const ComponentError& e) {
            // Both forms are the same 32-bit value: one as a hexadecimal literal cast to int32_t,
            // one as its signed decimal.
            EXPECT_EQ(e.number(), static_cast<int32_t>(0x800406CC));
            EXPECT_EQ(e.number(), -2147219764);
            EXPECT_EQ(e.source(), c.source);
            EXPECT_EQ(e.description(), c.description);
        }
        // Injection ends before cleanup so that the stop and kills below reach the platform.
        g_platformLog.throwOnSet = g_platformLog.throwOnKill = false;
        // The operation stopped at the failing statement; a failed stop leaves
        // its platform timer and registry entry behind, which go here.
        t->Enabled(false);
        // Every key left in the registry is killed on the platform and removed. The parsed key
        // goes through int32_t and then uint32_t, so a key "-1" becomes id 0xFFFFFFFF instead of
        // sign-extending to a full-width UINT_PTR.
        for (const auto& key : modSystem::TimerKeys()) {
            const auto id = static_cast<int32_t>(std::stol(key));
            user32::KillTimer(0, static_cast<UINT_PTR>(static_cast<uint32_t>(id)));
            modSystem::RemoveTimer(id);
        }
    }
}
