// The one UTF-8 / UTF-16 converter on any bytes and any UTF-16 units:
// whatever goes in, well-formed text comes out; well-formed text survives a
// round trip unchanged; ill-formed input loses only its ill-formed parts,
// each replaced by U+FFFD; a cut never splits a character.
#include "platform/utf.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"

namespace {

// GLib's validator, which refuses a NUL: a NUL is one well-formed byte, so it
// is checked as another one-byte character.
bool WellFormed(std::string s) {
    for (char& c : s)
        if (c == '\0') c = '\x01';
    return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr);
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// No unpaired surrogate.
bool WellFormed(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1]))
            ++i;
        else if (IsHigh(s[i]) || IsLow(s[i]))
            return false;
    }
    return true;
}

// Each unpaired surrogate as U+FFFD, pairs and everything else as they are.
std::u16string Repaired(std::u16string_view s) {
    std::u16string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1]))
            ++i;
        else if (IsHigh(out[i]) || IsLow(out[i]))
            out[i] = u'\uFFFD';
    }
    return out;
}

size_t CodePoints(std::u16string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i, ++n)
        if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) ++i;
    return n;
}

void BytesAsUtf8(std::string_view bytes) {
    const std::u16string wide = utf::Utf8ToUtf16(bytes);
    const std::string back = utf::Utf16ToUtf8(wide);
    const std::string valid = utf::ValidUtf8(bytes);
    FUZZ_CHECK(WellFormed(wide));
    FUZZ_CHECK(WellFormed(back));
    FUZZ_CHECK(WellFormed(valid));
    // Through UTF-16 and back is the same as repairing the bytes in place.
    FUZZ_CHECK(back == valid);
    FUZZ_CHECK(utf::ValidUtf8(valid) == valid);
    // One unit or a pair per character: never more units than bytes.
    FUZZ_CHECK(wide.size() <= bytes.size());
    if (WellFormed(std::string(bytes))) {
        FUZZ_CHECK(valid == bytes);
        FUZZ_CHECK(back == bytes);
        // Every character is one code point of the UTF-16 text: count lead bytes.
        size_t leads = 0;
        for (char c : bytes) leads += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        FUZZ_CHECK(CodePoints(wide) == leads);
    } else {
        FUZZ_CHECK(wide.find(u'\uFFFD') != std::u16string::npos);
    }
}

void BytesAsUtf16(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    const std::string narrow = utf::Utf16ToUtf8(units);
    FUZZ_CHECK(WellFormed(narrow));
    FUZZ_CHECK(narrow.size() <= 3 * units.size());
    FUZZ_CHECK(utf::ValidUtf8(narrow) == narrow);
    const std::u16string again = utf::Utf8ToUtf16(narrow);
    FUZZ_CHECK(again == Repaired(units));
    if (WellFormed(std::u16string_view(units))) FUZZ_CHECK(again == units);
}

void Cut(std::string_view bytes, size_t maxBytes) {
    const std::string s(bytes);
    const std::string cut = utf::CutUtf8(s, maxBytes);
    FUZZ_CHECK(cut.size() <= maxBytes || cut == s);
    FUZZ_CHECK(s.compare(0, cut.size(), cut) == 0);
    if (s.size() <= maxBytes) FUZZ_CHECK(cut == s);
    if (WellFormed(s)) {
        FUZZ_CHECK(WellFormed(cut));
        // The cut character is at most four bytes long.
        FUZZ_CHECK(cut.size() + 3 >= std::min(maxBytes, s.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BytesAsUtf8(bytes);
    BytesAsUtf16(bytes);
    // The first byte chooses where to cut the rest.
    if (size > 0) Cut(bytes.substr(1), data[0]);
    return 0;
}
