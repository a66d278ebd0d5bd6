// Pointer and keyboard input for the end-to-end tests under a Wayland
// compositor: a second connection of the test program to the compositor makes
// a virtual pointer (wlr-virtual-pointer) and a virtual keyboard
// (virtual-keyboard) on its seat, so the events reach the program as a user's
// would, through the compositor. Every call returns once the compositor has
// handled its requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace e2e {

class VirtualInput {
  public:
    // Connects to the compositor of WAYLAND_DISPLAY; null with the reason in
    // `why` when it offers no seat or either protocol.
    static std::unique_ptr<VirtualInput> Connect(int outputWidth, int outputHeight, std::string* why);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // Output coordinates; points off the output go to its edge.
    bool Move(int x, int y);
    // Buttons numbered as X numbers them: 1 left, 2 middle, 3 right, 4 and 5
    // one step of the wheel up and down.
    bool Button(int button, bool down);
    // A key or a combination in xdotool's words: "Return", "ctrl+shift+t",
    // "alt+Home", "F10", "plus". False for a key name nobody knows.
    bool Key(const std::string& keys);
    // Types any Unicode text, one key per character: characters the keymap
    // lacks are put on spare keys of a keymap sent for this text.
    bool Type(const std::string& text);

    struct State;  // the connection and the keyboard's state

  private:
    explicit VirtualInput(std::unique_ptr<State> s);
    std::unique_ptr<State> s_;
};

}  // namespace e2e
