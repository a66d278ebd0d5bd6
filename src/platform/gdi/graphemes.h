// Where text may be cut without splitting what a reader sees as one
// character: a surrogate pair, a letter with its combining marks, an emoji
// with its modifiers or a joined emoji sequence, a flag's pair of letters.
#pragma once

#include <cstddef>
#include <string_view>

namespace gdi {

// The length, at most `maxUnits` UTF-16 units, of the longest start of `s`
// that ends between two user-perceived characters. When even the first of
// them is longer than that, the longest start that ends between two code
// points (a surrogate pair is never split).
size_t GraphemePrefix(std::u16string_view s, size_t maxUnits);

}  // namespace gdi
