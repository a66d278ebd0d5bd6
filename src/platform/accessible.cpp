#include "platform/accessible.h"

#include <unordered_map>

#include "platform/backend.h"

namespace user32 {

namespace {

struct Entry {
    std::function<std::vector<AccessibleItem>()> describe;
    std::function<bool(size_t, AccessibleAction)> act;
    bool asked = false;  // someone listens: it asked for the items once
};

std::unordered_map<HWND, Entry>& Entries() {
    static std::unordered_map<HWND, Entry> entries;
    return entries;
}

}  // namespace

void SetAccessibleItems(HWND hWnd, std::function<std::vector<AccessibleItem>()> describe,
                        std::function<bool(size_t, AccessibleAction)> act) {
    if (!hWnd) return;
    if (!describe) {
        ForgetAccessibleItems(hWnd);
        return;
    }
    Entry& e = Entries()[hWnd];
    e.describe = std::move(describe);
    e.act = std::move(act);
    if (e.asked) Backend().AccessibleItemsChanged(hWnd);
}

// Called after every paint of the window: while nobody has asked for the
// items, not even the backend hears of it.
void AccessibleItemsChanged(HWND hWnd) {
    auto it = Entries().find(hWnd);
    if (it != Entries().end() && it->second.asked) Backend().AccessibleItemsChanged(hWnd);
}

std::vector<AccessibleItem> AccessibleItems(HWND hWnd) {
    auto it = Entries().find(hWnd);
    if (it == Entries().end()) return {};
    it->second.asked = true;
    // Copied first: describing may not change the entries, but a copy costs
    // nothing next to the items.
    const auto describe = it->second.describe;
    return describe();
}

bool PressAccessibleItem(HWND hWnd, size_t index, AccessibleAction action) {
    auto it = Entries().find(hWnd);
    if (it == Entries().end() || !it->second.act) return false;
    // The action may change the entries or close the window.
    const auto describe = it->second.describe;
    const auto act = it->second.act;
    const std::vector<AccessibleItem> items = describe();
    if (index >= items.size() || !items[index].enabled) return false;
    if (action == AccessibleAction::Close && !items[index].closable) return false;
    return act(index, action);
}

void ForgetAccessibleItems(HWND hWnd) {
    auto it = Entries().find(hWnd);
    if (it == Entries().end()) return;
    const bool asked = it->second.asked;
    Entries().erase(it);
    if (asked) Backend().AccessibleItemsChanged(hWnd);
}

}  // namespace user32
