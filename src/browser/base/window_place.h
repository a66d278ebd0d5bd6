// Where the frame's window was and how, kept between runs in a small file of
// the data folder: its size and position when neither maximized nor full
// screen (what it comes back to), and whether it was maximized.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace windowplace {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Place {
    Rect normal;
    bool maximized = false;
    bool operator==(const Place&) const = default;
};

// The smallest and largest window kept; a file outside them is damaged.
inline constexpr int kMinSide = 100;
inline constexpr int kMaxSide = 32768;

// The file's text (a key file, group [window]).
std::string Format(const Place& place);
// The place a file holds; nothing when the text is no such file, lacks a
// value, or has one out of range: a damaged file is ignored as a whole.
std::optional<Place> Parse(std::string_view text);

// The place as it can be shown on the screens whose work areas are given
// (the first the primary one): on the area it overlaps most, shrunk to that
// area's size if larger and moved inside it; at the first area's corner
// when it overlaps none. No areas: unchanged.
Place Fit(Place place, const std::vector<Rect>& workAreas);

}  // namespace windowplace
