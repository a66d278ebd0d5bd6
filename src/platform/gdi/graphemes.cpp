#include "platform/gdi/graphemes.h"

#include <pango/pango.h>

#include <vector>

#include "platform/utf.h"

namespace gdi {

namespace {
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The longest start of at most maxUnits units that does not end inside a surrogate pair.
size_t CodePointPrefix(std::u16string_view s, size_t maxUnits) {
    size_t n = std::min(maxUnits, s.size());
    if (n > 0 && n < s.size() && IsHigh(s[n - 1]) && IsLow(s[n])) --n;
    return n;
}
}  // namespace

size_t GraphemePrefix(std::u16string_view s, size_t maxUnits) {
    if (s.size() <= maxUnits) return s.size();
    const size_t byPoints = CodePointPrefix(s, maxUnits);
    // Pango marks the boundaries between user-perceived characters (cursor
    // positions) by code point; the text it sees is the valid UTF-8 form,
    // one code point for each code point or unpaired surrogate here. They
    // are counted here, not in the UTF-8 form, where GLib's count would stop
    // at a NUL while Pango reads on to the text's length.
    const std::string text = utf::Utf16ToUtf8(s);
    int points = 0;
    for (size_t i = 0; i < s.size(); ++i, ++points)
        if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) ++i;
    std::vector<PangoLogAttr> attrs(static_cast<size_t>(points) + 1);
    pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"),
                        attrs.data(), points + 1);
    size_t best = 0, unit = 0;
    for (int i = 0; i <= points && unit <= maxUnits; ++i) {
        if (attrs[static_cast<size_t>(i)].is_cursor_position) best = unit;
        if (unit >= s.size()) break;
        unit += (IsHigh(s[unit]) && unit + 1 < s.size() && IsLow(s[unit + 1])) ? 2 : 1;
    }
    return best > 0 ? best : byPoints;
}

}  // namespace gdi
