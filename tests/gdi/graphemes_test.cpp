// Where captions are cut: between user-perceived characters, never inside a
// surrogate pair, whatever the text holds.
#include "platform/gdi/graphemes.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using gdi::GraphemePrefix;

namespace {

// Pango's warnings (it logs through GLib's structured log), counted; the
// writer is the process's own from the first call on and passes every
// message on as GLib would.
int PangoWarnings() {
    static int count = 0;
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
                for (gsize i = 0; i < n; ++i)
                    if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0 &&
                        g_strcmp0(static_cast<const char*>(fields[i].value), "Pango") == 0 &&
                        (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)))
                        ++count;
                return g_log_writer_default(level, fields, n, nullptr);
            },
            nullptr, nullptr);
        return true;
    }();
    (void)installed;
    return count;
}

}  // namespace

TEST(Graphemes, TextThatFitsIsKeptWhole) {
    EXPECT_EQ(GraphemePrefix(u"青禾坊", 10), 3u);
    EXPECT_EQ(GraphemePrefix(u"", 0), 0u);
}

TEST(Graphemes, ACutKeepsAccentsWithTheirLettersAndPairsTogether) {
    // "e" + combining acute, five times: cuts fall between the pairs.
    const std::u16string accents = u"e\u0301e\u0301e\u0301e\u0301e\u0301";
    EXPECT_EQ(GraphemePrefix(accents, 5), 4u);
    // Grinning face (a surrogate pair) after "ab": the pair is not split.
    EXPECT_EQ(GraphemePrefix(u"ab\U0001F600c", 3), 2u);
    // One character longer than allowed: cut between code points.
    EXPECT_EQ(GraphemePrefix(u"e\u0301\u0302\u0303", 2), 2u);
}

TEST(Graphemes, NulsAndUnpairedSurrogatesAreCharactersLikeAnyOther) {
    // Every code point after a NUL is counted too: Pango reads the text to
    // its length and writes a boundary for each one (too short an array, it
    // warns, is memory corrupted).
    const int before = PangoWarnings();
    std::u16string text = u"ab\0"s;
    for (int i = 0; i < 200; ++i) text += u"e\u0301";
    const size_t n = GraphemePrefix(text, 10);
    EXPECT_EQ(PangoWarnings(), before);
    EXPECT_LE(n, 10u);
    EXPECT_GE(n, 2u);
    EXPECT_TRUE(n <= 2 || n % 2 == 1) << n << ": a cut after the NUL falls after a letter's accent";
    std::u16string lone = u"\xD800\xDC00\xDC00\xD800xyz"s;
    const size_t m = GraphemePrefix(lone, 3);
    EXPECT_LE(m, 3u);
    EXPECT_NE(m, 1u);  // never inside the pair at the start
}
