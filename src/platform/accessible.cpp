#include "platform/accessible.h"

#include <unordered_map>

#include "platform/backend.h"

namespace user32 {

namespace {

struct Entry {
    std::vector<AccessibleItem> items;
    std::function<void(size_t)> press;
};

std::unordered_map<HWND, Entry>& Entries() {
    static std::unordered_map<HWND, Entry> entries;
    return entries;
}

}  // namespace

void SetAccessibleItems(HWND hWnd, std::vector<AccessibleItem> items, std::function<void(size_t)> press) {
    if (!hWnd) return;
    Entry& e = Entries()[hWnd];
    e.press = std::move(press);
    if (e.items == items) return;
    e.items = std::move(items);
    Backend().AccessibleItemsChanged(hWnd);
}

const std::vector<AccessibleItem>& AccessibleItems(HWND hWnd) {
    static const std::vector<AccessibleItem> none;
    auto it = Entries().find(hWnd);
    return it == Entries().end() ? none : it->second.items;
}

bool PressAccessibleItem(HWND hWnd, size_t index) {
    auto it = Entries().find(hWnd);
    if (it == Entries().end() || index >= it->second.items.size() || !it->second.items[index].enabled) return false;
    // The press may change the items (and this entry) or close the window.
    const auto press = it->second.press;
    if (!press) return false;
    press(index);
    return true;
}

void ForgetAccessibleItems(HWND hWnd) {
    if (Entries().erase(hWnd)) Backend().AccessibleItemsChanged(hWnd);
}

}  // namespace user32
