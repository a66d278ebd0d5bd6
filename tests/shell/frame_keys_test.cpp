// The frame's key table, key by key.
#include "shell/gtk/frame_keys.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace {
// A state of no modifiers at all. The F5 rows need it as a separate case because F5 alone means
// Refresh while Shift+F5 means None, so the table is matched against the whole state, not one
// modifier bit.
constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kShift = GDK_SHIFT_MASK;
constexpr auto kAlt = GDK_MOD1_MASK;
// ORing two enumerators gives an int in C++, so the combined mask is cast back to GdkModifierType.
// The Ctrl+Alt and Ctrl+Super rows further down use the same cast.
constexpr auto kCtrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
}  // namespace

// Every binding and every key the frame must let through sits in one table, so a new binding is a
// single row. A failure names the key through gdk_keyval_name and prints the state as a number.
TEST(FrameKeys, EachKeyMapsToItsCommand) {
    using C = FrameCommand;
    // One row per key press: the keyval and modifier state handed to FrameKeyCommand, the command
    // expected back, and the page index expected when that command is SelectPage.
    struct Case {
        guint keyval;
        GdkModifierType state;
        C command;
        // Read only on SelectPage rows. Every other row carries 0 and it is never compared.
        int index;
    } const kCases[] = {
        {GDK_KEY_Tab, kCtrl, C::NextPage, 0},
        {GDK_KEY_ISO_Left_Tab, kCtrlShift, C::PreviousPage, 0},
        {GDK_KEY_F6, kCtrl, C::NextPage, 0},
        {GDK_KEY_F6, kCtrlShift, C::PreviousPage, 0},
        {GDK_KEY_F4, kCtrl, C::ClosePage, 0},
        {GDK_KEY_w, kCtrl, C::ClosePage, 0},
        {GDK_KEY_d, kCtrl, C::ToggleFavourite, 0},
        {GDK_KEY_D, kCtrl, C::ToggleFavourite, 0},  // caps lock on
        {GDK_KEY_h, kCtrl, C::History, 0},
        {GDK_KEY_j, kCtrl, C::Downloads, 0},
        {GDK_KEY_O, kCtrlShift, C::Favourites, 0},
        {GDK_KEY_o, kCtrl, C::None, 0},
        {GDK_KEY_Delete, kCtrlShift, C::ClearData, 0},
        {GDK_KEY_Delete, kCtrl, C::None, 0},
        {GDK_KEY_W, kCtrl, C::ClosePage, 0},  // caps lock on
        {GDK_KEY_1, kCtrl, C::SelectPage, 1},
        {GDK_KEY_8, kCtrl, C::SelectPage, 8},
        {GDK_KEY_9, kCtrl, C::SelectPage, 9},
        {GDK_KEY_t, kCtrl, C::NewBlankPage, 0},
        {GDK_KEY_T, kCtrlShift, C::ReopenClosedPage, 0},
        {GDK_KEY_l, kCtrl, C::FocusAddress, 0},
        {GDK_KEY_d, kAlt, C::FocusAddress, 0},
        {GDK_KEY_F6, kNone, C::NextPane, 0},
        {GDK_KEY_F6, kShift, C::PreviousPane, 0},
        {GDK_KEY_F5, kNone, C::Refresh, 0},
        {GDK_KEY_r, kCtrl, C::Refresh, 0},
        {GDK_KEY_Escape, kNone, C::Stop, 0},
        {GDK_KEY_Left, kAlt, C::Back, 0},
        {GDK_KEY_Right, kAlt, C::Forward, 0},
        {GDK_KEY_Home, kAlt, C::Home, 0},
        {GDK_KEY_p, kCtrl, C::Print, 0},
        {GDK_KEY_F11, kNone, C::FullScreen, 0},
        {GDK_KEY_f, kCtrl, C::Find, 0},
        {GDK_KEY_F3, kNone, C::FindNext, 0},
        {GDK_KEY_F3, kShift, C::FindPrevious, 0},
        {GDK_KEY_plus, kCtrlShift, C::ZoomIn, 0},  // shift is how '+' is typed
        {GDK_KEY_equal, kCtrl, C::ZoomIn, 0},
        {GDK_KEY_KP_Add, kCtrl, C::ZoomIn, 0},
        {GDK_KEY_minus, kCtrl, C::ZoomOut, 0},
        {GDK_KEY_KP_Subtract, kCtrl, C::ZoomOut, 0},
        {GDK_KEY_0, kCtrl, C::ZoomReset, 0},
        // Keys the frame leaves to the focused widget.
        {GDK_KEY_a, kCtrl, C::None, 0},
        {GDK_KEY_c, kCtrl, C::None, 0},
        {GDK_KEY_Left, kNone, C::None, 0},
        {GDK_KEY_Left, kCtrl, C::None, 0},
        {GDK_KEY_Return, kNone, C::None, 0},
        {GDK_KEY_Tab, kNone, C::None, 0},
        {GDK_KEY_t, kNone, C::None, 0},
        {GDK_KEY_w, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_MOD1_MASK), C::None, 0},
        {GDK_KEY_t, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SUPER_MASK), C::None, 0},
        {GDK_KEY_F5, kShift, C::None, 0},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide failures in the rows after it.
    for (const Case& c : kCases) {
        const FrameKey k = FrameKeyCommand(c.keyval, c.state);
        EXPECT_EQ(k.command, c.command) << gdk_keyval_name(c.keyval) << " state " << c.state;
        // The index is compared only for SelectPage, because FrameKey's index has no meaning for
        // any other command. For example, Ctrl+1 must give index 1, Ctrl+8 index 8 and Ctrl+9
        // index 9.
        if (c.command == C::SelectPage) {
            EXPECT_EQ(k.index, c.index) << gdk_keyval_name(c.keyval);
        }
    }
}
