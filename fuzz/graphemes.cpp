// Where a caption is cut, for any UTF-16 text (unpaired surrogates, marks
// without a base, long emoji sequences) and any length: the cut is never
// longer than asked, never splits a surrogate pair, is whole text when the
// text fits, takes at least one character when two units are allowed, and
// never gets shorter when more units are allowed.
#include "platform/gdi/graphemes.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"

namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte is the number of units allowed; the rest is the text.
    const size_t most = data[0];
    std::u16string s((size - 1) / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));

    size_t previous = 0;
    for (size_t maxUnits : {most / 2, most, most + 1, most + 7}) {
        const size_t n = gdi::GraphemePrefix(s, maxUnits);
        if (s.size() <= maxUnits) {
            FUZZ_CHECK(n == s.size());
        } else {
            FUZZ_CHECK(n <= maxUnits);
            FUZZ_CHECK(n == 0 || !(IsHigh(s[n - 1]) && IsLow(s[n])));
            if (maxUnits >= 2) FUZZ_CHECK(n > 0);
        }
        FUZZ_CHECK(n >= previous);
        previous = n;
    }
    return 0;
}
