// UTF-8 / UTF-16 conversion for every layer of the program. Narrow text is
// UTF-8 and wide text UTF-16 throughout, so "converting to the ANSI code page"
// is converting to UTF-8.
//
// Ill-formed input never fails a conversion and never loses the text around
// it: each unpaired UTF-16 surrogate, and each maximal subpart of an
// ill-formed UTF-8 sequence (the longest start of a well-formed sequence, or
// else one byte), becomes one U+FFFD. So the two bytes of an overlong "C0 80"
// give two U+FFFD, a UTF-8-encoded surrogate "ED A0 80" three, and a
// character cut off at the end of the text ("E4 B8") one. A NUL is a
// character like any other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Well-formed UTF-8 comes back as it is; ill-formed sequences are replaced
// as above.
std::string ValidUtf8(std::string_view s);
// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string CutUtf8(const std::string& s, size_t maxBytes);

}  // namespace utf
