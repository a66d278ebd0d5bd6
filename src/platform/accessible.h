// What a window draws by itself, told to assistive technology. A window
// whose pixels show items of their own (the tab strip's tabs and buttons)
// describes them here: a role, a name, where they are in the window, their
// states, and what pressing one does. The backend shows them to screen
// readers and magnifiers as objects of their own inside the window's widget.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace user32 {

enum class AccessibleRole { PageTab, PushButton };
// What assistive technology can do with an item: press it as the pointer
// does, or close what it stands for (a page tab's page).
enum class AccessibleAction { Press, Close };

struct AccessibleItem {
    AccessibleRole role = AccessibleRole::PushButton;
    std::u16string name;
    RECT bounds{};  // window coordinates; empty while the item is scrolled out of sight
    bool selected = false;
    bool enabled = true;
    bool closable = false;  // takes AccessibleAction::Close
    bool focused = false;   // has the keyboard (the window's part that draws it has it)
    // Names the same item from one description to the next while items come,
    // go and move (a tab: its page's window); 0 for none.
    uintptr_t id = 0;
    bool operator==(const AccessibleItem&) const = default;
};

// The window describes its items on demand: describe answers them as they
// are now, act(i, action) runs when assistive technology presses or closes
// item i and answers whether it did what was asked. Nothing is asked while
// nobody listens.
void SetAccessibleItems(HWND hWnd, std::function<std::vector<AccessibleItem>()> describe,
                        std::function<bool(size_t, AccessibleAction)> act);
// The items may have changed (the window drew itself again): the backend
// hears of it once someone has asked for the items, and asks again.
void AccessibleItemsChanged(HWND hWnd);
// The window's items now, empty for a window that has none.
std::vector<AccessibleItem> AccessibleItems(HWND hWnd);
// Presses (or closes) item i as assistive technology would; false when there
// is no such item, it is disabled, it cannot be closed, or the window did
// nothing with it.
bool PressAccessibleItem(HWND hWnd, size_t index, AccessibleAction action = AccessibleAction::Press);
// The window is gone: its items go with it.
void ForgetAccessibleItems(HWND hWnd);

}  // namespace user32
