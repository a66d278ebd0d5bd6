/*
 * Sends pointer and keyboard input over a second Wayland connection, so the compositor delivers it
 * to the program as it would a user's. Connect binds the seat and both virtual-device managers
 * during one roundtrip, creates the two devices and sends a US keymap with no extra keys. State
 * owns the connection, the compiled keymap and a local xkb_state that mirrors the keys held, so
 * each modifier change can be reported right after the key that caused it. Key and Type find
 * keysyms by scanning the current keymap. A keysym the keymap lacks is put on a spare keycode by
 * compiling and sending a new keymap, and `spare` records what those keys carry so later text can
 * reuse them. Calls that send requests end with a roundtrip.
 */
#include "virtual_input.h"

#include <glib.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace e2e {

namespace {
// Keys the keymap leaves free (evdev names <I147> to <I179>), which take the
// characters a text needs beyond the US layout.
constexpr int kFirstSpare = 147;
// The range <I147> to <I179> holds 179 - 147 + 1 = 33 keys, which caps how many characters outside
// the US layout one keymap can carry.
constexpr int kSpareKeys = 33;

// Milliseconds from the monotonic clock, truncated to 32 bits, for the protocols' millisecond time
// arguments; the value wraps after about 49.7 days.
uint32_t Now() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }

// A key in xkb keycode numbering, and whether it must be struck with Shift to reach its second
// level.
struct Stroke {
    xkb_keycode_t code = 0;
    bool shift = false;
};
}  // namespace

// Owns every Wayland and xkb object of the connection; the destructor releases whichever of them
// were made, so a Connect that fails halfway leaves nothing behind.
struct VirtualInput::State {
    int width = 0, height = 0;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    // Local copy of the keyboard state, fed each press and release, from which the modifier masks
    // sent to the compositor are read.
    xkb_state* keys = nullptr;
    std::vector<xkb_keysym_t> spare;  // what the spare keys of the keymap sent last carry

    // The protocol objects are destroyed first, and a last roundtrip pushes those destroy requests
    // out before the connection closes; the xkb objects are independent of the connection and go
    // last.
    ~State() {
        if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
        if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
        if (keyboardManager) zwp_virtual_keyboard_manager_v1_destroy(keyboardManager);
        if (pointerManager) zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
        if (seat) wl_seat_destroy(seat);
        if (registry) wl_registry_destroy(registry);
        if (display) {
            wl_display_roundtrip(display);
            wl_display_disconnect(display);
        }
        if (keys) xkb_state_unref(keys);
        if (keymap) xkb_keymap_unref(keymap);
        if (xkb) xkb_context_unref(xkb);
    }

    // Flushes the queued requests and blocks until the compositor has answered them; false once
    // the connection has failed.
    bool Sync() { return wl_display_roundtrip(display) >= 0; }

    // Compiles the US layout with `extra` on the spare keys and hands it to
    // the compositor, which gives it to the program with the next key.
    bool SendKeymap(const std::vector<xkb_keysym_t>& extra) {
        // For extra = {eacute} the loop below adds "override key <I147> { [ eacute ] };", so the
        // i-th keysym lands on key kFirstSpare + i.
        std::string text =
            "xkb_keymap {\n"
            "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
            "  xkb_types { include \"complete\" };\n"
            "  xkb_compat { include \"complete\" };\n"
            "  xkb_symbols {\n"
            "    include \"pc+us\"\n";
        for (size_t i = 0; i < extra.size(); ++i) {
            char name[64];
            xkb_keysym_get_name(extra[i], name, sizeof name);
            text +=
                "    override key <I" + std::to_string(kFirstSpare + static_cast<int>(i)) + "> { [ " + name + " ] };\n";
        }
        text += "  };\n};\n";
        // The text is compiled here and then written back out in full, so the compositor receives
        // a self-contained keymap instead of include statements it would have to resolve itself.
        xkb_keymap* km =
            xkb_keymap_new_from_string(xkb, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!km) return false;
        char* full = xkb_keymap_get_as_string(km, XKB_KEYMAP_FORMAT_TEXT_V1);
        // The size counts the terminating NUL, so the receiver maps a NUL-terminated string.
        const size_t size = std::strlen(full) + 1;
        const int fd = memfd_create("qhf-keymap", MFD_CLOEXEC);
        bool ok = fd >= 0 && write(fd, full, size) == static_cast<ssize_t>(size);
        std::free(full);
        if (ok)
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
        if (fd >= 0) close(fd);  // the request carries its own copy
        // On failure the previous keymap, state and spare list stay as they were.
        if (!ok) {
            xkb_keymap_unref(km);
            return false;
        }
        // A fresh state holds no keys; Strike releases everything it presses, so no key is held
        // between calls anyway.
        if (keys) xkb_state_unref(keys);
        if (keymap) xkb_keymap_unref(keymap);
        keymap = km;
        keys = xkb_state_new(keymap);
        // Position i of `spare` names what key kFirstSpare + i carries now.
        spare = extra;
        // The roundtrip makes the compositor hold the new keymap before the next key event refers
        // to it.
        return Sync();
    }

    // The key that gives `sym`, on its first level if any has it there.
    bool Find(xkb_keysym_t sym, Stroke* out) const {
        // All keys are searched at level 0 before any at level 1, so a keysym that some key has
        // unshifted is never struck with Shift. Only layout 0 is looked at, keys with more than
        // one keysym on a level are skipped, and the lowest matching keycode wins.
        for (xkb_level_index_t level : {0u, 1u}) {
            for (xkb_keycode_t c = xkb_keymap_min_keycode(keymap); c <= xkb_keymap_max_keycode(keymap); ++c) {
                // Keys with a single level are skipped when level 1 is searched.
                if (level >= xkb_keymap_num_levels_for_key(keymap, c, 0)) continue;
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap, c, 0, level, &syms) == 1 && syms[0] == sym) {
                    *out = Stroke{c, level == 1};
                    return true;
                }
            }
        }
        return false;
    }

    // Depressed, latched and locked modifier masks plus the effective layout, all taken from the
    // local state.
    void SendModifiers() {
        zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(keys, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(keys, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(keys, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(keys, XKB_STATE_LAYOUT_EFFECTIVE));
    }

    // A key goes down or up; a modifier's change is told after it.
    void Press(xkb_keycode_t code, bool down) {
        // xkb keycodes are evdev codes plus 8 and the protocol takes evdev codes: xkb 36 (Return)
        // goes out as 28 (KEY_ENTER).
        zwp_virtual_keyboard_v1_key(keyboard, Now(), code - 8,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        // The local state is updated after the key is sent, so the modifiers event follows the
        // key. Shift_L changes the depressed mask and triggers one; a plain letter changes nothing
        // and sends none.
        const auto changed = xkb_state_update_key(keys, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        if (changed & (XKB_STATE_MODS_EFFECTIVE | XKB_STATE_LAYOUT_EFFECTIVE)) SendModifiers();
    }

    // The modifiers held, then the key (with Shift for its second level).
    void Strike(const std::vector<xkb_keycode_t>& mods, Stroke key) {
        // A copy, so that Shift can be added without touching the caller's list.
        std::vector<xkb_keycode_t> held = mods;
        Stroke shift;
        // Shift is added only if not already held: for "shift+A", A is found on level 1 of its key
        // but Shift_L is in `mods` already, so it is pressed once. If no key gives Shift_L, the
        // key is struck without it.
        if (key.shift && Find(XKB_KEY_Shift_L, &shift) && std::find(held.begin(), held.end(), shift.code) == held.end())
            held.push_back(shift.code);
        for (xkb_keycode_t m : held) Press(m, true);
        Press(key.code, true);
        Press(key.code, false);
        // Modifiers are released in the reverse order of their presses.
        for (auto it = held.rbegin(); it != held.rend(); ++it) Press(*it, false);
    }
};

namespace {
// Only the first seat announced is bound; each interface is bound at version 1.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* s = static_cast<VirtualInput::State*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seat)
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        s->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        s->keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
// Removal of globals is ignored; this connection lives only as long as a test.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};

xkb_keysym_t KeysymOf(const std::string& name) {
    // The exact name is tried first, so "a" and "A" stay distinct, and the case-insensitive lookup
    // still finds "return" as Return.
    xkb_keysym_t sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    return sym;
}

// xdotool's names of the modifiers.
xkb_keysym_t ModifierOf(const std::string& name) {
    // Names are compared in lower case, so "Ctrl" and "CTRL" both give Control_L.
    gchar* lower = g_ascii_strdown(name.c_str(), -1);
    const std::string l = lower;
    g_free(lower);
    if (l == "ctrl" || l == "control") return XKB_KEY_Control_L;
    if (l == "shift") return XKB_KEY_Shift_L;
    if (l == "alt") return XKB_KEY_Alt_L;
    if (l == "super" || l == "meta") return XKB_KEY_Super_L;
    return XKB_KEY_NoSymbol;
}
}  // namespace

// Private; Connect is the only way to build one, so s_ always holds a connected state.
VirtualInput::VirtualInput(std::unique_ptr<State> s) : s_(std::move(s)) {}
VirtualInput::~VirtualInput() = default;

std::unique_ptr<VirtualInput> VirtualInput::Connect(int outputWidth, int outputHeight, std::string* why) {
    auto s = std::make_unique<State>();
    s->width = outputWidth;
    s->height = outputHeight;
    s->display = wl_display_connect(nullptr);
    if (!s->display) {
        *why = "cannot connect to the compositor";
        return nullptr;
    }
    s->registry = wl_display_get_registry(s->display);
    wl_registry_add_listener(s->registry, &kRegistry, s.get());
    // This one roundtrip delivers all announced globals to OnGlobal, which binds them before the
    // check below.
    s->Sync();
    if (!s->seat || !s->pointerManager || !s->keyboardManager) {
        *why = std::string("the compositor lacks") + (s->seat ? "" : " a seat") +
               (s->pointerManager ? "" : " zwlr_virtual_pointer_manager_v1") +
               (s->keyboardManager ? "" : " zwp_virtual_keyboard_manager_v1");
        return nullptr;
    }
    s->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s->pointerManager, s->seat);
    s->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s->keyboardManager, s->seat);
    // The initial keymap also sets keymap and keys, which Find and Press need from the first call
    // on.
    s->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!s->xkb || !s->SendKeymap({})) {
        *why = "no keymap for the virtual keyboard";
        return nullptr;
    }
    return std::unique_ptr<VirtualInput>(new VirtualInput(std::move(s)));
}

bool VirtualInput::Move(int x, int y) {
    // For a width of 800, x = 900 becomes 799 and x = -5 becomes 0. The extent sent with the
    // motion lets the compositor scale x/width across the output.
    x = std::clamp(x, 0, s_->width - 1);
    y = std::clamp(y, 0, s_->height - 1);
    zwlr_virtual_pointer_v1_motion_absolute(s_->pointer, Now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                            static_cast<uint32_t>(s_->width), static_cast<uint32_t>(s_->height));
    zwlr_virtual_pointer_v1_frame(s_->pointer);
    return s_->Sync();
}

bool VirtualInput::Button(int button, bool down) {
    if (button == 4 || button == 5) {
        // Button 5 gives step 1 and an axis value of 15; button 4 gives -1 and -15.
        if (!down) return true;  // one step of the wheel per click
        const int step = button == 4 ? -1 : 1;
        zwlr_virtual_pointer_v1_axis_source(s_->pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(s_->pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(15 * step), step);
        zwlr_virtual_pointer_v1_frame(s_->pointer);
        return s_->Sync();
    }
    // Other numbers map to 0 and return false without sending anything.
    const uint32_t code = button == 1 ? BTN_LEFT : button == 2 ? BTN_MIDDLE : button == 3 ? BTN_RIGHT : 0;
    if (!code) return false;
    zwlr_virtual_pointer_v1_button(s_->pointer, Now(), code,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(s_->pointer);
    return s_->Sync();
}

bool VirtualInput::Key(const std::string& keys) {
    std::vector<std::string> parts;
    // "ctrl+shift+t" splits into {"ctrl", "shift", "t"}: every part but the last must be a
    // modifier name, and the last one names the key.
    gchar** split = g_strsplit(keys.c_str(), "+", -1);
    for (gchar** p = split; *p; ++p) parts.emplace_back(*p);
    g_strfreev(split);
    // "ctrl+plus" names its key; "ctrl++" would leave an empty part.
    if (parts.empty() || parts.back().empty()) return false;
    std::vector<xkb_keycode_t> mods;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        Stroke m;
        const xkb_keysym_t sym = ModifierOf(parts[i]);
        // An unknown modifier, or one that no key gives, fails before any key is sent.
        if (sym == XKB_KEY_NoSymbol || !s_->Find(sym, &m)) return false;
        mods.push_back(m.code);
    }
    const xkb_keysym_t sym = KeysymOf(parts.back());
    if (sym == XKB_KEY_NoSymbol) return false;
    Stroke key;
    if (!s_->Find(sym, &key)) {
        // The keymap then carries only this keysym on the first spare key, so `spare` becomes
        // {sym} and whatever the spare keys carried before is dropped.
        if (!s_->SendKeymap({sym}) || !s_->Find(sym, &key)) return false;
    }
    s_->Strike(mods, key);
    return s_->Sync();
}

bool VirtualInput::Type(const std::string& text) {
    // Newline and tab are mapped to the Return and Tab keysyms so that those keys are struck.
    if (!g_utf8_validate(text.c_str(), -1, nullptr)) return false;
    std::vector<xkb_keysym_t> syms;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        syms.push_back(c == '\n' ? XKB_KEY_Return : c == '\t' ? XKB_KEY_Tab : xkb_utf32_to_keysym(c));
    }
    // A run of characters at a time whose characters beyond the US layout
    // fit on the spare keys.
    auto inLayout = [&](xkb_keysym_t sym) {
        Stroke k;
        // A keysym found only on a spare key does not count as part of the layout: it must fit
        // into the keymap sent for the run.
        return s_->Find(sym, &k) && (k.code < kFirstSpare + 8 || k.code >= kFirstSpare + 8 + kSpareKeys);
    };
    // Each pass takes the run [from, to) whose distinct keysyms outside the layout number at most
    // 33. With 40 distinct characters outside the layout, the first run stops at the 34th new one,
    // and repeats of earlier ones before it stay in that run.
    for (size_t from = 0; from < syms.size();) {
        std::vector<xkb_keysym_t> needed;
        size_t to = from;
        for (; to < syms.size(); ++to) {
            if (inLayout(syms[to]) || std::find(needed.begin(), needed.end(), syms[to]) != needed.end()) continue;
            if (needed.size() == kSpareKeys) break;
            needed.push_back(syms[to]);
        }
        // If every keysym the run needs is already on a spare key, the current keymap is kept and
        // no keymap is sent.
        const bool onSpareKeys = std::all_of(needed.begin(), needed.end(), [&](xkb_keysym_t sym) {
            return std::find(s_->spare.begin(), s_->spare.end(), sym) != s_->spare.end();
        });
        if (!onSpareKeys) {
            // What the spare keys carry now stays, if there is room for it.
            for (xkb_keysym_t old : s_->spare)
                if (needed.size() < kSpareKeys && std::find(needed.begin(), needed.end(), old) == needed.end())
                    needed.push_back(old);
            // The new keymap reaches the compositor before any key of the run is struck.
            if (!s_->SendKeymap(needed)) return false;
        }
        for (size_t i = from; i < to; ++i) {
            Stroke k;
            // On failure, the runs before this one have already been typed.
            if (!s_->Find(syms[i], &k)) return false;
            s_->Strike({}, k);
        }
        // Each run is confirmed before the next keymap can put other characters on the spare keys.
        if (!s_->Sync()) return false;
        from = to;
    }
    return true;
}

}  // namespace e2e
