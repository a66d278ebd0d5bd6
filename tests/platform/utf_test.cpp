// UTF-8 / UTF-16 conversion: well-formed text both ways, every kind of
// ill-formed input replaced by U+FFFD one maximal subpart at a time, and the
// window layer's text going through the same conversion.
#include "platform/utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window_fixture.h"

using namespace std::string_literals;

namespace {

// Printable form of a byte string or a UTF-16 string, for failure messages.
std::string Hex(const std::string& s) {
    std::string out;
    // Each byte becomes two hex digits and a space; buf holds those three characters and the
    // terminator.
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}
std::string Hex(const std::u16string& s) {
    std::string out;
    // Four hex digits, a space and the terminator fill six chars, and a char16_t never needs more
    // than four digits.
    char buf[6];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// A text in both encodings; each must convert to the other exactly.
struct WellFormed {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// The cases cover the empty string, embedded NULs (which the s literals keep in the length), and,
// as the names give them, the code points on each side of the surrogate range and at the ends of
// the basic plane and of Unicode.
const std::vector<WellFormed> kWellFormed = {
    {"empty", "", u""},
    {"ascii", "Home 7 <a href='x'>", u"Home 7 <a href='x'>"},
    {"two_bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
    {"chinese", "青禾坊教育社区", u"青禾坊教育社区"},
    {"emoji_is_a_surrogate_pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"mixed", "教案 \xF0\x9F\x93\x9A v1", u"教案 \xD83D\xDCDA v1"},
    {"embedded_nul", "a\0青\0b"s, u"a\0青\0b"s},
    {"last_before_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"first_after_surrogates", "\xEE\x80\x80", u"\uE000"},
    {"last_of_the_basic_plane", "\xEF\xBF\xBF", u"\uFFFF"},
    {"replacement_character_itself", "\xEF\xBF\xBD", u"\uFFFD"},
    {"first_supplementary", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
};

class Utf8And16 : public ::testing::TestWithParam<WellFormed> {};

TEST_P(Utf8And16, ConvertBothWaysUnchanged) {
    const WellFormed& c = GetParam();
    EXPECT_EQ(utf::Utf8ToUtf16(c.utf8), c.utf16) << Hex(utf::Utf8ToUtf16(c.utf8));
    EXPECT_EQ(utf::Utf16ToUtf8(c.utf16), c.utf8) << Hex(utf::Utf16ToUtf8(c.utf16));
    // ValidUtf8 returns well-formed input unchanged.
    EXPECT_EQ(utf::ValidUtf8(c.utf8), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8And16, ::testing::ValuesIn(kWellFormed),
                         [](const auto& info) { return std::string(info.param.name); });

struct IllFormed8 {
    const char* name;
    std::string bytes;
    std::u16string read;  // what it reads as
};

// Each expected reading shows how many replacement characters the bytes give. A valid but
// truncated start gives one, as in truncated_three_bytes_before_ascii. Bytes that cannot begin or
// continue any valid sequence give one each, as in the overlong, surrogate and out-of-range cases.
const std::vector<IllFormed8> kIllFormed8 = {
    {"lone_continuation", "a\x80z", u"a\uFFFDz"},
    {"two_continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
    {"truncated_two_bytes_at_end", "ab\xC3", u"ab\uFFFD"},
    {"truncated_three_bytes_at_end", "课\xE4\xB8", u"课\uFFFD"},
    {"truncated_three_bytes_before_ascii",
     "\xE4\xB8"
     "A",
     u"\uFFFDA"},
    {"truncated_four_bytes", "\xF0\x9F\x98", u"\uFFFD"},
    {"truncated_four_bytes_before_a_character",
     "\xF0\x9F"
     "青",
     u"\uFFFD青"},
    {"two_truncated_in_a_row", "\xE4\xB8\xE4\xB8", u"\uFFFD\uFFFD"},
    {"lead_before_lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
    {"overlong_nul", "\xC0\x80", u"\uFFFD\uFFFD"},
    {"overlong_two_bytes", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"overlong_three_bytes_highest", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"overlong_four_bytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"overlong_four_bytes_highest", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"encoded_high_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded_low_surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded_surrogate_pair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"above_the_last_code_point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lead_f5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"bytes_fe_ff",
     "\xFE\xFF"
     "a",
     u"\uFFFD\uFFFDa"},
    {"nul_inside_a_sequence", "\xE4\0\xB8"s, u"\uFFFD\0\uFFFD"s},
    // The Unicode Standard's own example of maximal subparts.
    {"standard_example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
};

class IllFormedUtf8 : public ::testing::TestWithParam<IllFormed8> {};

TEST_P(IllFormedUtf8, EachMaximalSubpartReadsAsOneReplacementCharacter) {
    const IllFormed8& c = GetParam();
    EXPECT_EQ(utf::Utf8ToUtf16(c.bytes), c.read) << Hex(utf::Utf8ToUtf16(c.bytes));
    // Repairing the bytes in place gives the same characters in UTF-8.
    const std::string repaired = utf::ValidUtf8(c.bytes);
    // Repairing in place must mark the same subparts as converting to UTF-16 and back, so both
    // paths agree on where each ill-formed run ends.
    EXPECT_EQ(repaired, utf::Utf16ToUtf8(c.read)) << Hex(repaired);
    // Repaired text is well formed, so repairing it again changes nothing, and it reads back as
    // the same characters.
    EXPECT_EQ(utf::ValidUtf8(repaired), repaired);
    EXPECT_EQ(utf::Utf8ToUtf16(repaired), c.read);
}

INSTANTIATE_TEST_SUITE_P(Bytes, IllFormedUtf8, ::testing::ValuesIn(kIllFormed8),
                         [](const auto& info) { return std::string(info.param.name); });

struct IllFormed16 {
    const char* name;
    std::u16string units;
    std::string utf8;
};

// Each surrogate without its partner next to it becomes one three-byte replacement, while a valid
// pair beside a stray half is still joined, as in high_then_pair and pair_then_low.
const std::vector<IllFormed16> kIllFormed16 = {
    {"lone_high_at_end", u"a\xD83D", "a\xEF\xBF\xBD"},
    {"lone_high_before_ascii", u"\xD83Dz", "\xEF\xBF\xBDz"},
    {"lone_low", u"教\xDE00学", "教\xEF\xBF\xBD学"},
    {"reversed_pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"high_then_pair", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"pair_then_low", u"\xD83D\xDE00\xDE00", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
    {"nul_between_halves", u"\xD83D\0\xDE00"s, "\xEF\xBF\xBD\0\xEF\xBF\xBD"s},
};

class IllFormedUtf16 : public ::testing::TestWithParam<IllFormed16> {};

TEST_P(IllFormedUtf16, EachUnpairedSurrogateBecomesOneReplacementCharacter) {
    const IllFormed16& c = GetParam();
    EXPECT_EQ(utf::Utf16ToUtf8(c.units), c.utf8) << Hex(utf::Utf16ToUtf8(c.units));
    // The replacement bytes are themselves well-formed UTF-8, so ValidUtf8 leaves the output
    // alone.
    EXPECT_EQ(utf::ValidUtf8(c.utf8), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Units, IllFormedUtf16, ::testing::ValuesIn(kIllFormed16),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CutUtf8, EndsOnACharacterBoundary) {
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string cut;
    };
    // Each CJK character here takes three bytes, so the 12-byte text fits whole at 12, keeps three
    // characters at 11 and two at 7 or 6, and keeps none at 2. At 5 the four-byte sequence after
    // ab is dropped whole rather than split.
    const std::vector<Case> cases = {
        {"微软雅黑", 12, "微软雅黑"},
        {"微软雅黑", 11, "微软雅"},
        {"微软雅黑", 7, "微软"},
        {"微软雅黑", 6, "微软"},
        {"微软雅黑", 2, ""},
        {"ab\xF0\x9F\x98\x80", 5, "ab"},
        {"ab\xF0\x9F\x98\x80", 6, "ab\xF0\x9F\x98\x80"},
        {"Tahoma", 3, "Tah"},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf::CutUtf8(c.text, c.maxBytes), c.cut) << c.text << " at " << c.maxBytes;
}

TEST(WindowText, IllFormedTextIsKeptWithReplacementCharacters) {
    testwin::Recorder rec("UtfTextCls");
    // Creation text goes through the same repair, so the truncated sequence after the first
    // character reads as one replacement.
    HWND h = user32::CreateWindowExA(0, rec.cls(), "课\xE4\xB8 1", 0, 0, 0, 10, 10, 0);
    EXPECT_EQ(user32::GetWindowTextW(h), u"课\uFFFD 1");
    user32::SetWindowTextA(h,
                           "\xC0\x80"
                           "备课");
    // The overlong pair gives two replacements, matching the overlong_nul case.
    EXPECT_EQ(user32::GetWindowTextW(h), u"\uFFFD\uFFFD备课");
    user32::SetWindowTextW(h, u"青禾 \xD83D\xDE00");
    EXPECT_EQ(user32::GetWindowTextA(h), "青禾 \xF0\x9F\x98\x80");
    user32::SetWindowTextW(h, u"教\xD83D学\xDE00");
    // Unpaired surrogates set through the wide call come back from the narrow one as UTF-8
    // replacement bytes.
    EXPECT_EQ(user32::GetWindowTextA(h), "教\xEF\xBF\xBD学\xEF\xBF\xBD");
    // Finding a window by its name compares the UTF-8 form of its text.
    EXPECT_EQ(user32::FindWindowExA(0, 0, rec.cls(), "教\xEF\xBF\xBD学\xEF\xBF\xBD"), h);
    user32::DestroyWindow(h);
}

}  // namespace
