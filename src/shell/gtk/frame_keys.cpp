/*
 * Maps a GDK key value and modifier state to a FrameCommand, with the page number for SelectPage.
 * FrameKeyCommand first rejects Super, Hyper and Meta, then lowercases the key. It passes Ctrl
 * without Alt to CtrlKey, Alt alone to AltKey, and keys with neither to PlainKey. Ctrl+Alt,
 * Alt+Shift and any key not listed give the empty FrameKey.
 */
#include "shell/gtk/frame_keys.h"

#include <gdk/gdk.h>

namespace {
using C = FrameCommand;

// With Ctrl (and not Alt).
FrameKey CtrlKey(unsigned key, bool shift) {
    switch (key) {
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab: return {shift ? C::PreviousPage : C::NextPage};
        // Shift+Tab usually arrives as ISO_Left_Tab, which already means the previous page whether
        // or not the shift flag is set.
        case GDK_KEY_ISO_Left_Tab: return {C::PreviousPage};
        case GDK_KEY_F6: return {shift ? C::PreviousPage : C::NextPage};
        // Ctrl+Shift+F4 gives None, so only the plain Ctrl+F4 closes the page.
        case GDK_KEY_F4: return {shift ? C::None : C::ClosePage};
        // Zoom answers whatever shift it takes to type the sign.
        case GDK_KEY_plus:
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add: return {C::ZoomIn};
        case GDK_KEY_minus:
        case GDK_KEY_underscore:
        case GDK_KEY_KP_Subtract: return {C::ZoomOut};
        case GDK_KEY_0:
        case GDK_KEY_KP_0:
        // KP_Insert is the keypad 0 with Num Lock off, so either state of that key resets the
        // zoom.
        case GDK_KEY_KP_Insert: return {shift ? C::None : C::ZoomReset};
        default: break;
    }
    // The offset from the 0 key is the page number: Ctrl+3 gives SelectPage with 3.
    if (!shift && key >= GDK_KEY_1 && key <= GDK_KEY_9) return {C::SelectPage, static_cast<int>(key - GDK_KEY_0)};
    if (!shift && key >= GDK_KEY_KP_1 && key <= GDK_KEY_KP_9)
        return {C::SelectPage, static_cast<int>(key - GDK_KEY_KP_0)};
    switch (key) {
        case GDK_KEY_w: return {shift ? C::None : C::ClosePage};
        case GDK_KEY_t: return {shift ? C::ReopenClosedPage : C::NewBlankPage};
        case GDK_KEY_l: return {shift ? C::None : C::FocusAddress};
        case GDK_KEY_r: return {shift ? C::None : C::Refresh};
        case GDK_KEY_p: return {shift ? C::None : C::Print};
        case GDK_KEY_f: return {shift ? C::None : C::Find};
        case GDK_KEY_d: return {shift ? C::None : C::ToggleFavourite};
        case GDK_KEY_h: return {shift ? C::None : C::History};
        case GDK_KEY_j: return {shift ? C::None : C::Downloads};
        case GDK_KEY_o: return {shift ? C::Favourites : C::None};
        case GDK_KEY_Delete:
        // Only Ctrl+Shift+Delete clears data; Ctrl+Delete alone does nothing here.
        case GDK_KEY_KP_Delete: return {shift ? C::ClearData : C::None};
        default: return {};
    }
}

// With Alt alone.
FrameKey AltKey(unsigned key) {
    switch (key) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left: return {C::Back};
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right: return {C::Forward};
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: return {C::Home};
        case GDK_KEY_d: return {C::FocusAddress};
        default: return {};
    }
}

// Without Ctrl or Alt.
FrameKey PlainKey(unsigned key, bool shift) {
    switch (key) {
        case GDK_KEY_F3: return {shift ? C::FindPrevious : C::FindNext};
        case GDK_KEY_F5: return {shift ? C::None : C::Refresh};
        case GDK_KEY_F6: return {shift ? C::PreviousPane : C::NextPane};
        case GDK_KEY_F11: return {shift ? C::None : C::FullScreen};
        case GDK_KEY_Escape: return {shift ? C::None : C::Stop};
        default: return {};
    }
}
}  // namespace

FrameKey FrameKeyCommand(unsigned keyval, unsigned state) {
    const bool ctrl = state & GDK_CONTROL_MASK;
    const bool shift = state & GDK_SHIFT_MASK;
    const bool alt = state & GDK_MOD1_MASK;
    // Super and the like make the key someone else's.
    if (state & (GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK)) return {};
    // Lowercasing lets a shifted letter match the lower-case case labels: Ctrl+Shift+T arrives as
    // T and becomes t, which gives ReopenClosedPage.
    const unsigned key = gdk_keyval_to_lower(keyval);
    if (ctrl && !alt) return CtrlKey(key, shift);
    if (alt && !ctrl && !shift) return AltKey(key);
    // What is left here is Ctrl with Alt, or Alt with Shift, and both give nothing.
    if (ctrl || alt) return {};
    return PlainKey(key, shift);
}
