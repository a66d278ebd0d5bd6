// Page text (addresses, link targets, status) as the frame's bars show it,
// from any bytes: the result is well-formed UTF-8 without a single character
// that hides or reorders text, the characters that are shown are those of the
// text in their order, and showing shown text changes nothing.
#include "shell/display_text.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "platform/utf.h"

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = DisplayText(text);

    // No NUL either: it is a control character.
    FUZZ_CHECK(shown.find('\0') == std::string::npos);
    FUZZ_CHECK(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
    for (const char* p = shown.c_str(); *p; p = g_utf8_next_char(p))
        FUZZ_CHECK(!IsDeceptiveCharacter(g_utf8_get_char(p)));
    FUZZ_CHECK(DisplayText(shown) == shown);

    // The text's characters in order, repaired by the text layer's one rule
    // (a NUL is a character too): each either as it is or as "%XX" escapes
    // of its bytes, and nothing else.
    const std::string valid = utf::ValidUtf8(text);
    size_t at = 0;
    for (const char *p = valid.data(), *end = valid.data() + valid.size(); p < end;) {
        const char* next = g_utf8_next_char(p);
        const std::string ch(p, next);
        p = next;
        if (!IsDeceptiveCharacter(g_utf8_get_char(ch.c_str()))) {
            FUZZ_CHECK(shown.compare(at, ch.size(), ch) == 0);
            at += ch.size();
            continue;
        }
        for (unsigned char b : ch) {
            static const char kHex[] = "0123456789ABCDEF";
            FUZZ_CHECK(at + 3 <= shown.size() && shown[at] == '%' && IsHex(shown[at + 1]) && IsHex(shown[at + 2]));
            FUZZ_CHECK(shown[at + 1] == kHex[b >> 4] && shown[at + 2] == kHex[b & 15]);
            at += 3;
        }
    }
    FUZZ_CHECK(at == shown.size());
    return 0;
}
