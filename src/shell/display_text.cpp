#include "shell/display_text.h"

#include <glib.h>

#include <cstdio>

#include "platform/utf.h"

bool IsDeceptiveCharacter(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // control characters
    switch (c) {
        case 0x00AD:  // soft hyphen
        case 0x034F:  // combining grapheme joiner
        case 0x061C:  // Arabic letter mark
        case 0x115F:
        case 0x1160:
        case 0x3164:
        case 0xFFA0:  // Hangul fillers
        case 0x17B4:
        case 0x17B5:  // Khmer inherent vowels
        case 0x180E:  // Mongolian vowel separator
        case 0xFEFF:  // zero-width no-break space
            return true;
        default: break;
    }
    return (c >= 0x200B && c <= 0x200F) ||    // zero-width space, joiners, LRM, RLM
           (c >= 0x2028 && c <= 0x202E) ||    // line and paragraph separators, embeddings, overrides
           (c >= 0x2060 && c <= 0x206F) ||    // word joiner, invisible operators, isolates
           (c >= 0xFFF9 && c <= 0xFFFB) ||    // interlinear annotation
           (c >= 0x1D173 && c <= 0x1D17A) ||  // musical formatting
           (c >= 0xE0000 && c <= 0xE0FFF);    // tags
}

std::string DisplayText(const std::string& text) {
    // Ill-formed bytes are repaired by the rule of every layer (platform/utf.h:
    // one U+FFFD per maximal subpart); a NUL stays a character, and is escaped.
    const std::string valid = utf::ValidUtf8(text);
    std::string out;
    out.reserve(valid.size());
    const char* const end = valid.data() + valid.size();
    for (const char* p = valid.data(); p < end;) {
        const gunichar c = g_utf8_get_char(p);
        const char* next = g_utf8_next_char(p);
        if (!IsDeceptiveCharacter(c)) {
            out.append(p, next);
        } else {
            for (const char* b = p; b < next; ++b) {
                char esc[4];
                std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(*b));
                out += esc;
            }
        }
        p = next;
    }
    return out;
}
