// The bars repair ill-formed bytes from pages by the rule of every layer.
#include "shell/display_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf.h"

namespace {
const std::string R = "\xEF\xBF\xBD";  // U+FFFD
}  // namespace

TEST(DisplayTextTest, IllFormedBytesBecomeOneReplacementPerMaximalSubpartAsInTheTextLayer) {
    struct Case {
        const char* name;
        std::string in, out;
    } const kCases[] = {
        {"a stray continuation byte", "a\x80z", "a" + R + "z"},
        {"a byte that never starts a character", "a\xFFz", "a" + R + "z"},
        {"a character cut off at the end", "ab\xE4\xB8", "ab" + R},
        {"a character cut off before ASCII", "\xE4\xB8z", R + "z"},
        {"a four-byte character cut off", "\xF0\x9F\x98z", R + "z"},
        {"a cut-off character between Chinese", "中\xB8\xAD文", "中" + R + R + "文"},
        {"an overlong NUL", "\xC0\x80", R + R},
        {"an encoded surrogate", "\xED\xA0\x80", R + R + R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"a cut-off character after a right-to-left override", "\xE2\x80\xAE\xE4\xB8", "%E2%80%AE" + R},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DisplayText(c.in), c.out) << c.name;
        // No character of these is escaped, so the bars show what the text
        // layer makes of the same bytes.
        if (c.out.find('%') == std::string::npos) {
            EXPECT_EQ(DisplayText(c.in), utf::ValidUtf8(c.in)) << c.name;
        }
    }
}

TEST(DisplayTextTest, ANulIsACharacterAndShownEscaped) { EXPECT_EQ(DisplayText(std::string("a\0b", 3)), "a%00b"); }
