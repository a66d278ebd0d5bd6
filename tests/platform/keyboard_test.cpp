// The keyboard in the window layer: the focus on a window's non-client part
// and the keys the window with the keyboard takes.
#include "window_fixture.h"

using namespace user32;
using testwin::Recorder;

namespace {

// A window that takes the keyboard on its non-client part while `takes`, and
// answers WM_GETDLGCODE with `code`, noting the key messages it gets and the
// modifiers GetKeyState shows then.
struct KeyFixture : ::testing::Test {
    Recorder plainCls{"KbPlain"};
    HWND frame = 0, band = 0, other = 0;
    WNDPROC proc = 0;
    bool takes = true;
    LRESULT code = 0;
    struct Key {
        UINT msg;
        int vk;
        bool shift, ctrl, alt;
    };
    std::vector<Key> keys;
    std::vector<std::pair<UINT, bool>> focusMessages;  // message, non-client part at the time

    void SetUp() override {
        proc = MakeWndProc([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            switch (m) {
                case WM_QUERYNCFOCUS: return takes ? TRUE : FALSE;
                case WM_GETDLGCODE: return code;
                case WM_KEYDOWN:
                case WM_KEYUP:
                    keys.push_back({m, static_cast<int>(w), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                                    GetKeyState(VK_MENU) < 0});
                    return 0;
                case WM_SETFOCUS:
                case WM_KILLFOCUS: focusMessages.push_back({m, HasNonClientFocus(h)}); return 0;
                default: return DefWindowProcA(h, m, w, l);
            }
        });
        WNDCLASSA wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "KbBand";
        RegisterClassA(wc);
        frame = CreateWindowExA(0, plainCls.cls(), "", WS_VISIBLE, 0, 0, 400, 300, 0);
        band = CreateWindowExA(0, "KbBand", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame);
        other = CreateWindowExA(0, plainCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, frame);
    }
    void TearDown() override {
        SetFocus(0);
        DestroyWindow(frame);
        UnregisterClassA("KbBand");
        FreeWndProc(proc);
    }
};

}  // namespace

TEST_F(KeyFixture, TheNonClientPartTakesTheKeyboardOnlyWhenTheWindowSaysSo) {
    SetFocus(other);
    takes = false;
    EXPECT_FALSE(TakesNonClientFocus(band));
    EXPECT_EQ(SetNonClientFocus(band), 0u);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_TRUE(focusMessages.empty());
    // A window of the default procedure never takes it there.
    EXPECT_FALSE(TakesNonClientFocus(other));

    takes = true;
    HeadlessBackend log;
    SetBackend(&log);
    EXPECT_EQ(SetNonClientFocus(band), other);
    EXPECT_EQ(GetFocus(), band);
    EXPECT_TRUE(HasNonClientFocus(band));
    EXPECT_FALSE(HasNonClientFocus(other));
    // The window hears of it with the new part already told.
    ASSERT_EQ(focusMessages.size(), 1u);
    EXPECT_EQ(focusMessages[0], (std::pair<UINT, bool>{WM_SETFOCUS, true}));
    EXPECT_EQ(log.Count("focus"), 1u);
    // Again: nothing changes, nobody is told.
    SetNonClientFocus(band);
    EXPECT_EQ(focusMessages.size(), 1u);

    // To the client part of the same window: it loses the band and gets the
    // keyboard, in that order.
    EXPECT_EQ(SetFocus(band), band);
    EXPECT_FALSE(HasNonClientFocus(band));
    ASSERT_EQ(focusMessages.size(), 3u);
    EXPECT_EQ(focusMessages[1], (std::pair<UINT, bool>{WM_KILLFOCUS, false}));
    EXPECT_EQ(focusMessages[2], (std::pair<UINT, bool>{WM_SETFOCUS, false}));
    // And back to the band; then away to another window.
    SetNonClientFocus(band);
    EXPECT_TRUE(HasNonClientFocus(band));
    SetFocus(other);
    EXPECT_FALSE(HasNonClientFocus(band));
    EXPECT_EQ(focusMessages.back(), (std::pair<UINT, bool>{WM_KILLFOCUS, false}));
    // A destroyed window takes its band's keyboard with it.
    SetNonClientFocus(band);
    DestroyWindow(band);
    band = 0;
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_FALSE(HasNonClientFocus(band));
    SetBackend(nullptr);
}

TEST_F(KeyFixture, AnMdiClientKeepsTheKeyboardOnItsBandAndPassesItOnOtherwise) {
    Recorder pageCls{"KbPage"};
    const HWND client = CreateWindowExA(0, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame);
    // The band of a client that nobody draws on takes no keyboard.
    EXPECT_EQ(SetNonClientFocus(client), 0u);
    MDICREATESTRUCTA cs;
    cs.szClass = pageCls.cls();
    cs.szTitle = "page";
    const HWND page = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
    ASSERT_NE(page, 0u);
    // Plain focus on the client goes on to its active page.
    SetFocus(client);
    EXPECT_EQ(GetFocus(), page);
    // A subclass that draws a band there takes it; the client keeps it.
    const WNDPROC def = GetWindowLongA(client, GWL_WNDPROC);
    const WNDPROC sub = MakeWndProc([def](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_QUERYNCFOCUS) return TRUE;
        return CallWindowProcA(def, h, m, w, l);
    });
    SetWindowLongA(client, GWL_WNDPROC, sub);
    SetNonClientFocus(client);
    EXPECT_EQ(GetFocus(), client);
    EXPECT_TRUE(HasNonClientFocus(client));
    SetFocus(client);
    EXPECT_EQ(GetFocus(), page);
    SetWindowLongA(client, GWL_WNDPROC, def);
    DestroyWindow(client);
    FreeWndProc(sub);
}

TEST_F(KeyFixture, AKeyReachesTheWindowWithTheKeyboardOnlyWhenItTakesIt) {
    const struct {
        LRESULT code;
        int vk;
        bool taken;
    } cases[] = {
        {0, VK_LEFT, false},
        {0, 'A', false},
        {DLGC_WANTARROWS, VK_LEFT, true},
        {DLGC_WANTARROWS, VK_DOWN, true},
        {DLGC_WANTARROWS, VK_HOME, false},
        {DLGC_WANTARROWS, VK_TAB, false},
        {DLGC_WANTALLKEYS, VK_RETURN, true},
        {DLGC_WANTALLKEYS, VK_RIGHT, true},
        {DLGC_WANTALLKEYS, 'A', true},
        {DLGC_WANTALLKEYS, VK_TAB, false},  // Tab only for a window that asks for Tab
        {DLGC_WANTTAB, VK_TAB, true},
        {DLGC_WANTTAB, VK_SPACE, false},
    };
    SetNonClientFocus(band);
    for (const auto& c : cases) {
        code = c.code;
        keys.clear();
        EXPECT_EQ(DispatchKeyInput(WM_KEYDOWN, c.vk), c.taken) << c.code << " " << c.vk;
        EXPECT_EQ(keys.size(), c.taken ? 1u : 0u) << c.code << " " << c.vk;
        if (c.taken && !keys.empty()) {
            EXPECT_EQ(keys[0].vk, c.vk);
        }
    }
    // Nobody has the keyboard: no key is taken.
    code = DLGC_WANTALLKEYS;
    SetFocus(0);
    keys.clear();
    EXPECT_FALSE(DispatchKeyInput(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(keys.empty());
}

TEST_F(KeyFixture, TheModifiersHeldWithAKeyShowWhileItIsDispatched) {
    code = DLGC_WANTALLKEYS;
    SetNonClientFocus(band);
    ASSERT_TRUE(DispatchKeyInput(WM_KEYDOWN, VK_RIGHT, MOD_CONTROL));
    ASSERT_TRUE(DispatchKeyInput(WM_KEYDOWN, VK_RIGHT, MOD_SHIFT | MOD_ALT));
    ASSERT_TRUE(DispatchKeyInput(WM_KEYUP, VK_RIGHT));
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[0].ctrl && !keys[0].shift && !keys[0].alt);
    EXPECT_TRUE(!keys[1].ctrl && keys[1].shift && keys[1].alt);
    EXPECT_EQ(keys[2].msg, WM_KEYUP);
    EXPECT_FALSE(keys[2].ctrl || keys[2].shift || keys[2].alt);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    // Only key messages are dispatched.
    EXPECT_FALSE(DispatchKeyInput(WM_CHAR, 'a'));
}
