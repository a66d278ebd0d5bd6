/*
 * Keeps a window's normal rectangle and maximized flag as a key file under the group "window".
 * Parse gives back a Place only when every key is present and each number is within its range. Fit
 * moves and shrinks a stored place so that it lies on one of the current work areas.
 */
#include "browser/base/window_place.h"

#include <glib.h>

#include <algorithm>

namespace windowplace {

namespace {
constexpr const char* kGroup = "window";
constexpr int kMaxCoordinate = 1 << 20;

// A missing key or a value that is not an integer sets err; both count the same as a value out of
// range.
bool ReadInt(GKeyFile* file, const char* key, int low, int high, int* out) {
    GError* err = nullptr;
    const int v = g_key_file_get_integer(file, kGroup, key, &err);
    if (err) {
        g_error_free(err);
        return false;
    }
    if (v < low || v > high) return false;
    *out = v;
    return true;
}

long Overlap(const Rect& a, const Rect& b) {
    // The products are taken in long, so large sides do not overflow int. For example,
    // (0,0,100,100) and (50,50,100,100) give 50 by 50, which is 2500.
    const long w = std::min<long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long h = std::min<long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

std::string Format(const Place& p) {
    GKeyFile* file = g_key_file_new();
    g_key_file_set_integer(file, kGroup, "x", p.normal.x);
    g_key_file_set_integer(file, kGroup, "y", p.normal.y);
    g_key_file_set_integer(file, kGroup, "width", p.normal.width);
    g_key_file_set_integer(file, kGroup, "height", p.normal.height);
    g_key_file_set_boolean(file, kGroup, "maximized", p.maximized);
    gchar* text = g_key_file_to_data(file, nullptr, nullptr);
    std::string out = text ? text : "";
    g_free(text);
    g_key_file_free(file);
    return out;
}

std::optional<Place> Parse(std::string_view text) {
    GKeyFile* file = g_key_file_new();
    std::optional<Place> out;
    Place p;
    GError* err = nullptr;
    if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr) &&
        ReadInt(file, "x", -kMaxCoordinate, kMaxCoordinate, &p.normal.x) &&
        ReadInt(file, "y", -kMaxCoordinate, kMaxCoordinate, &p.normal.y) &&
        ReadInt(file, "width", kMinSide, kMaxSide, &p.normal.width) &&
        ReadInt(file, "height", kMinSide, kMaxSide, &p.normal.height)) {
        // Only this read sets err, so a missing or malformed "maximized" refuses the whole file.
        p.maximized = g_key_file_get_boolean(file, kGroup, "maximized", &err);
        if (!err) out = p;
    }
    if (err) g_error_free(err);
    g_key_file_free(file);
    return out;
}

Place Fit(Place place, const std::vector<Rect>& workAreas) {
    if (workAreas.empty()) return place;
    const Rect* best = &workAreas.front();
    long most = 0;
    for (const Rect& a : workAreas) {
        const long o = Overlap(place.normal, a);
        // Strictly greater, so on a tie the earlier area wins. With no overlap at all, best stays
        // the first area.
        if (o > most) {
            most = o;
            best = &a;
        }
    }
    Rect& r = place.normal;
    if (most == 0) {
        // On no screen there is now: at the first one's corner.
        r.x = best->x;
        r.y = best->y;
    }
    // Shrinking first keeps the clamp's upper bound at or above its lower one. For example, with
    // area (0,0,1920,1080) and rect x=1800, width 400, x is clamped into [0,1520] and becomes
    // 1520.
    r.width = std::min(r.width, best->width);
    r.height = std::min(r.height, best->height);
    r.x = std::clamp(r.x, best->x, best->x + best->width - r.width);
    r.y = std::clamp(r.y, best->y, best->y + best->height - r.height);
    return place;
}

}  // namespace windowplace
