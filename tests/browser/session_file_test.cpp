// The session file: what is written is read back the same, to the byte, and
// a file that is cut, changed, beyond the limits or from a newer program is
// refused whole with the right reason.
#include "browser/base/session_file.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "folder_test.h"

using namespace std::string_literals;

namespace session {

// Whole-value comparison, for the round trips.
static bool operator==(const TypedField& a, const TypedField& b) {
    // Field equality compares key then value as a tuple, so two fields are equal only when both
    // strings match byte for byte, NULs included.
    return std::tie(a.key, a.value) == std::tie(b.key, b.value);
}
static bool operator==(const TypedText& a, const TypedText& b) {
    return std::tie(a.address, a.fields) == std::tie(b.address, b.fields);
}
static bool operator==(const PageRecord& a, const PageRecord& b) {
    return std::tie(a.address, a.title, a.state, a.zoomPercent, a.scrollX, a.scrollY, a.typed) ==
           std::tie(b.address, b.title, b.state, b.zoomPercent, b.scrollX, b.scrollY, b.typed);
}
// These operators live in namespace session so that argument-dependent lookup finds them when
// std::vector's == compares pages, typed documents and fields element by element, in order.
static bool operator==(const Session& a, const Session& b) {
    return std::tie(a.pages, a.active, a.closed, a.cleanEnd) == std::tie(b.pages, b.active, b.closed, b.cleanEnd);
}

}  // namespace session

namespace {

using session::Parse;
using session::ReadError;
using session::Serialize;
using session::Session;

// The GVariant type of a whole payload: an array of page records, the active index, an array of
// closed records and the end flag. It is the same shape RawPayload builds.
constexpr const char kType[] = "(a(ssayiiia(sa(ss)))ia(ssayiiia(sa(ss)))b)";

// GLib returns a newly allocated hex digest that must be released with g_free. The case "checksum
// in capitals" upper-cases it to get a header the reader must refuse.
std::string Sha256(std::string_view bytes) {
    gchar* hex =
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = hex;
    g_free(hex);
    return out;
}

// A file around `payload` with a header that agrees with it.
std::string Wrap(std::string_view payload, const std::string& firstLine = "QHFSESSION 1") {
    // The second header line is the hex digest, one space and the payload length in decimal bytes.
    // For a 3-byte payload it ends in " 3" before the newline.
    return firstLine + "\n" + Sha256(payload) + " " + std::to_string(payload.size()) + "\n" + std::string(payload);
}

// The payload of a file, after the second line.
std::string PayloadOf(const std::string& file) {
    // Searches for the second newline starting just past the first. For "A\nB\nxyz" the second
    // newline is at 3, so the payload is "xyz".
    const size_t second = file.find('\n', file.find('\n') + 1);
    return file.substr(second + 1);
}

// Only ASCII letters change, so hex digits a to f become A to F and the digits stay as they are.
std::string Upper(const std::string& s) {
    gchar* up = g_ascii_strup(s.c_str(), -1);
    std::string out = up;
    g_free(up);
    return out;
}

// Sinks a floating value from g_variant_new so the final unref releases it. The bytes come from
// the normal form, the one layout that Serialize's payload can be compared against.
std::string Bytes(GVariant* v) {
    g_variant_ref_sink(v);
    GVariant* normal = g_variant_get_normal_form(v);
    std::string out(static_cast<const char*>(g_variant_get_data(normal)), g_variant_get_size(normal));
    g_variant_unref(normal);
    g_variant_unref(v);
    return out;
}

// A page as strange as a page gets: NULs and every other byte in the
// engine's state, Chinese text, an empty key, extreme numbers.
session::PageRecord OddPage(int n) {
    // Fields depend on n, so pages built with different n differ in every field.
    session::PageRecord p;
    p.address = "https://青禾坊.cn/论坛/帖子?id=" + std::to_string(n) + "#回复";
    p.title = "教研组 — 第" + std::to_string(n) + "周\n\t";
    // All 256 byte values, rotated by n. For n = 1 the state starts at byte 1 and its 256th byte
    // is 0.
    for (int b = 0; b < 256; ++b) p.state += static_cast<char>((b + n) & 0xFF);
    // The s suffix makes a std::string, so the two NULs are kept instead of ending the literal.
    p.state += "\0\0end"s;
    p.zoomPercent = 30 + n;
    p.scrollX = -n;
    // Odd n gives INT32_MAX and even n gives INT32_MIN. The minimum is written as -2147483647 - 1
    // because 2147483648 does not fit in an int literal.
    p.scrollY = n % 2 ? 2147483647 : -2147483647 - 1;
    p.typed = {{"https://青禾坊.cn/论坛/回复", {{"正文", "第一行\n第二行"}, {"", "空的键"}, {"title", "x"}}},
               {"about:blank", {{"k", std::string(1000, 'v')}}}};
    return p;
}

// As many pages and closed pages as are kept; most pages are all defaults.
Session OddSession() {
    // Only every hundredth page is odd; the others are default records, so the size stays moderate
    // while still reaching kMaxPages.
    Session s;
    for (size_t i = 0; i < session::kMaxPages; ++i)
        s.pages.push_back(i % 100 == 0 ? OddPage(static_cast<int>(i)) : session::PageRecord{});
    // Closed pages take n from 1000 up, so none of them equals an open page.
    for (size_t i = 0; i < session::kMaxClosed; ++i) s.closed.push_back(OddPage(static_cast<int>(1000 + i)));
    s.active = static_cast<int>(s.pages.size()) - 1;
    s.cleanEnd = true;
    return s;
}

// Everything empty, nothing active.
Session EmptySession() { return {}; }

// Its first page title is what the refused cases locate and corrupt in the payload.
Session SmallSession() {
    Session s;
    s.pages.push_back(OddPage(1));
    s.pages.push_back({});
    s.active = 0;
    s.closed.push_back(OddPage(2));
    s.cleanEnd = true;
    return s;
}

// Serializing the parsed session again must give the same bytes, so Parse drops nothing and
// Serialize is deterministic for equal sessions.
TEST(SessionFile, WhatIsWrittenIsReadBackAndWrittenAgainToTheSameBytes) {
    for (const Session& s : {OddSession(), SmallSession(), EmptySession()}) {
        const std::string bytes = Serialize(s);
        const session::ReadResult r = Parse(bytes);
        ASSERT_EQ(r.error, ReadError::None) << r.detail;
        EXPECT_TRUE(r.session == s);
        EXPECT_EQ(Serialize(r.session), bytes);
    }
}

// The closed record is a default PageRecord, so the literal also pins its defaults: empty address,
// title and state, zoom 100, scroll 0 and 0, no typed text.
TEST(SessionFile, TheFileIsTwoHeaderLinesAndTheSessionAsAGVariant) {
    Session s;
    session::PageRecord p;
    p.address = "a";
    p.title = "T";
    p.state = "\0\1"s;
    p.zoomPercent = 110;
    p.scrollX = 2;
    p.scrollY = 3;
    p.typed = {{"a", {{"k", "v"}}}};
    s.pages = {p};
    s.active = 0;
    s.closed = {session::PageRecord{}};
    s.cleanEnd = true;

    const std::string file = Serialize(s);
    const std::string payload = PayloadOf(file);
    EXPECT_EQ(file, "QHFSESSION 1\n" + Sha256(payload) + " " + std::to_string(payload.size()) + "\n" + payload);
    // Written down independently in GVariant's text form.
    GVariant* expected = g_variant_new_parsed(
        ("@"s + kType +
         " ([('a', 'T', [0, 1], 110, 2, 3, [('a', [('k', 'v')])])], 0, [('', '', [], 100, 0, 0, [])], true)")
            .c_str());
    EXPECT_EQ(payload, Bytes(expected));
}

TEST(SessionFile, TextThatIsNotUtf8IsMendedNotLost) {
    Session s;
    s.pages.resize(1);
    s.pages[0].title = "ab\xFF"s + "c\0d"s;
    s.pages[0].address = "\xE4\xB8";  // the first two bytes of a three-byte character
    // Mended, each byte grows to three and the whole is over the limit.
    s.pages[0].typed = {{"d", {{"k", std::string(session::kMaxFieldBytes, '\xFF')}}}};
    const session::ReadResult r = Parse(Serialize(s));
    ASSERT_EQ(r.error, ReadError::None) << r.detail;
    const std::string& value = r.session.pages[0].typed.at(0).fields.at(0).value;
    // The mended value is cut back to the limit on a character boundary. U+FFFD takes three bytes,
    // so up to two bytes may be lost at the cut. With a limit of 10 the value keeps three
    // replacement characters, 9 bytes, which is at least 10 - 2.
    EXPECT_GE(value.size(), session::kMaxFieldBytes - 2);
    EXPECT_TRUE(g_utf8_validate_len(value.data(), value.size(), nullptr));
    EXPECT_EQ(r.session.pages[0].title, "ab\uFFFDc\uFFFDd");
    EXPECT_TRUE(g_utf8_validate_len(r.session.pages[0].address.data(), r.session.pages[0].address.size(), nullptr));
    EXPECT_EQ(r.session.pages[0].address.find('\0'), std::string::npos);
}

// Each kind of list is five or two beyond its limit, so the test can show which end is kept.
TEST(SessionFile, ASessionBeyondTheLimitsIsWrittenAsMuchAsIsRead) {
    Session s;
    auto page = [](size_t i) {
        session::PageRecord p;
        p.address = std::to_string(i);
        return p;
    };
    for (size_t i = 0; i < session::kMaxPages + 5; ++i) s.pages.push_back(page(i));
    // Index kMaxPages is the first page dropped, so the expected active index after reading is -1,
    // not a clamped index.
    s.active = static_cast<int>(session::kMaxPages);  // one of the pages dropped
    for (size_t i = 0; i < session::kMaxClosed + 5; ++i) s.closed.push_back(page(i));
    for (size_t d = 0; d < session::kMaxTypedDocs + 2; ++d) {
        session::TypedText t{std::to_string(d), {}};
        for (size_t f = 0; f < session::kMaxTypedFields + 2; ++f) t.fields.push_back({std::to_string(f), "v"});
        s.pages[0].typed.push_back(t);
    }
    // The limit in 'a' plus one three-byte character. Cutting at the limit drops the whole
    // character, leaving exactly the 'a's. This is the last document, which is kept as the newest.
    s.pages[0].typed.back().fields[0].value = std::string(session::kMaxFieldBytes, 'a') + "中";

    const session::ReadResult r = Parse(Serialize(s));
    ASSERT_EQ(r.error, ReadError::None) << r.detail;
    ASSERT_EQ(r.session.pages.size(), session::kMaxPages);
    EXPECT_EQ(r.session.pages.back().address, std::to_string(session::kMaxPages - 1));
    EXPECT_EQ(r.session.active, -1);
    // The last closed are kept, the first forgotten.
    ASSERT_EQ(r.session.closed.size(), session::kMaxClosed);
    // Five closed pages are over the limit, so pages "0" to "4" are dropped and "5" comes first.
    EXPECT_EQ(r.session.closed.front().address, "5");
    // The newest documents, the first fields.
    const auto& typed = r.session.pages[0].typed;
    ASSERT_EQ(typed.size(), session::kMaxTypedDocs);
    // Two documents are over the limit, so "0" and "1" go and "2" comes first.
    EXPECT_EQ(typed.front().address, "2");
    ASSERT_EQ(typed.back().fields.size(), session::kMaxTypedFields);
    EXPECT_EQ(typed.back().fields.back().key, std::to_string(session::kMaxTypedFields - 1));
    EXPECT_EQ(typed.back().fields[0].value, std::string(session::kMaxFieldBytes, 'a'));
}

// ---- Refused files ----

// A version 1 payload made here rather than by Serialize, which never
// writes one beyond the limits.
struct Raw {
    // The defaults describe a payload that reads without error. Each case changes one field with
    // designated initializers to step just past, or stay at, one limit.
    size_t pages = 1;
    int active = 0;
    size_t closed = 0;
    size_t docs = 1;
    size_t fields = 1;
    size_t keyBytes = 1;
    size_t valueBytes = 1;
};

// Writes exactly the counts asked for, so it can produce the payloads beyond the limits that the
// refused cases need.
std::string RawPayload(const Raw& raw) {
    auto record = [&] {
        GVariantBuilder docs;
        g_variant_builder_init(&docs, G_VARIANT_TYPE("a(sa(ss))"));
        for (size_t d = 0; d < raw.docs; ++d) {
            GVariantBuilder fields;
            g_variant_builder_init(&fields, G_VARIANT_TYPE("a(ss)"));
            for (size_t f = 0; f < raw.fields; ++f) {
                // The key starts with the field index, so keys are distinct. With the default
                // single field the key is "0" plus keyBytes - 1 'k's, exactly keyBytes long.
                const std::string key = std::to_string(f) + std::string(raw.keyBytes - 1, 'k');
                g_variant_builder_add(&fields, "(ss)", key.c_str(), std::string(raw.valueBytes, 'v').c_str());
            }
            g_variant_builder_add(&docs, "(s@a(ss))", std::to_string(d).c_str(), g_variant_builder_end(&fields));
        }
        // The state is the two bytes "st", with zoom 100 and scroll 0, 0.
        return g_variant_new("(ss@ayiii@a(sa(ss)))", "https://a/", "t",
                             g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "st", 2, 1), 100, 0, 0,
                             g_variant_builder_end(&docs));
    };
    auto records = [&](size_t n) {
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE("a(ssayiiia(sa(ss)))"));
        for (size_t i = 0; i < n; ++i) g_variant_builder_add_value(&b, record());
        return g_variant_builder_end(&b);
    };
    GVariant* pages = records(raw.pages);
    GVariant* closed = records(raw.closed);
    // The "@" items take the prebuilt arrays as they are, and the end flag is TRUE.
    return Bytes(g_variant_new("(@a(ssayiiia(sa(ss)))i@a(ssayiiia(sa(ss)))b)", pages, raw.active, closed, TRUE));
}

// The one byte where two payloads differ.
size_t OnlyDifference(const std::string& a, const std::string& b) {
    EXPECT_EQ(a.size(), b.size());
    size_t at = std::string::npos;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            EXPECT_EQ(at, std::string::npos) << "more than one byte differs";
            at = i;
        }
    EXPECT_NE(at, std::string::npos);
    return at;
}

struct RefusedCase {
    std::string name;
    std::string bytes;
    ReadError error;
};

std::vector<RefusedCase> RefusedCases() {
    const std::string good = Serialize(SmallSession());
    const size_t line1 = good.find('\n');
    const size_t line2 = good.find('\n', line1 + 1);
    const std::string payload = PayloadOf(good);
    const std::string header2 = good.substr(line1 + 1, line2 - line1 - 1);
    // rest starts at the first newline, so "QHFSESSION x" + rest replaces only the first line and
    // keeps a valid checksum and payload.
    const std::string rest = good.substr(line1);  // from the first newline on

    // The version is judged before anything else: "version 2, nothing after it" and the 30-digit
    // version must both be reported as newer, not as damaged.
    std::vector<RefusedCase> cases = {
        {"empty", "", ReadError::Damaged},
        {"magic only", "QHFSESSION", ReadError::Damaged},
        {"lower-case magic", "qhfsession" + good.substr(10), ReadError::Damaged},
        {"no space after the magic", "QHFSESSION1" + rest, ReadError::Damaged},
        {"version 0", "QHFSESSION 0" + rest, ReadError::Damaged},
        {"version with a leading zero", "QHFSESSION 01" + rest, ReadError::Damaged},
        {"version with a sign", "QHFSESSION +1" + rest, ReadError::Damaged},
        {"version not a number", "QHFSESSION x" + rest, ReadError::Damaged},
        {"no version", "QHFSESSION " + rest, ReadError::Damaged},
        {"space after the version", "QHFSESSION 1 " + rest, ReadError::Damaged},
        {"version 2", "QHFSESSION 2" + rest, ReadError::NewerVersion},
        {"version 2, nothing after it", "QHFSESSION 2\n", ReadError::NewerVersion},
        {"version 10", "QHFSESSION 10\nwhatever it holds", ReadError::NewerVersion},
        {"a version too long for any integer", "QHFSESSION 123456789012345678901234567890\n", ReadError::NewerVersion},
        {"checksum in capitals",
         "QHFSESSION 1\n" + Upper(Sha256(payload)) + " " + std::to_string(payload.size()) + "\n" + payload,
         ReadError::Damaged},
        {"no length", "QHFSESSION 1\n" + Sha256(payload) + "\n" + payload, ReadError::Damaged},
        {"length with a leading zero",
         "QHFSESSION 1\n" + Sha256(payload) + " 0" + std::to_string(payload.size()) + "\n" + payload,
         ReadError::Damaged},
        {"length too long",
         "QHFSESSION 1\n" + Sha256(payload) + " " + std::to_string(payload.size() + 1) + "\n" + payload,
         ReadError::Damaged},
        {"length too short",
         "QHFSESSION 1\n" + Sha256(payload) + " " + std::to_string(payload.size() - 1) + "\n" + payload,
         ReadError::Damaged},
        {"length beyond any size", "QHFSESSION 1\n" + Sha256(payload) + " 99999999999999999999999\n" + payload,
         ReadError::Damaged},
        {"a byte added", good + "\n", ReadError::Damaged},
        {"checksum of other bytes",
         "QHFSESSION 1\n" + Sha256("x") + " " + std::to_string(payload.size()) + "\n" + payload, ReadError::Damaged},
        {"empty payload", Wrap(""), ReadError::Damaged},
        {"beyond the pages", Wrap(RawPayload({.pages = session::kMaxPages + 1})), ReadError::Damaged},
        {"beyond the closed pages", Wrap(RawPayload({.closed = session::kMaxClosed + 1})), ReadError::Damaged},
        {"beyond the typed documents", Wrap(RawPayload({.docs = session::kMaxTypedDocs + 1})), ReadError::Damaged},
        {"beyond the typed fields", Wrap(RawPayload({.fields = session::kMaxTypedFields + 1})), ReadError::Damaged},
        {"a value too long", Wrap(RawPayload({.valueBytes = session::kMaxFieldBytes + 1})), ReadError::Damaged},
        {"a key too long", Wrap(RawPayload({.keyBytes = session::kMaxFieldBytes + 1})), ReadError::Damaged},
        {"active after the pages", Wrap(RawPayload({.pages = 2, .active = 2})), ReadError::Damaged},
        {"active below -1", Wrap(RawPayload({.active = -2})), ReadError::Damaged},
        {"active without pages", Wrap(RawPayload({.pages = 0, .active = 0})), ReadError::Damaged},
        // At the limits, all is read.
        {"pages at the limits",
         Wrap(RawPayload({.pages = session::kMaxPages,
                          .active = static_cast<int>(session::kMaxPages) - 1,
                          .closed = session::kMaxClosed})),
         ReadError::None},
        {"typed text at the limits",
         Wrap(RawPayload({.docs = session::kMaxTypedDocs, .fields = session::kMaxTypedFields})), ReadError::None},
        {"a key and a value at the limit",
         Wrap(RawPayload({.keyBytes = session::kMaxFieldBytes, .valueBytes = session::kMaxFieldBytes})),
         ReadError::None},
        {"nothing active", Wrap(RawPayload({.active = -1})), ReadError::None},
    };

    // Cut anywhere: in the magic, the version, the checksum, the length, the payload.
    for (size_t at : {size_t{1}, size_t{11}, line1, line1 + 1, line1 + 30, line1 + 66, line2, line2 + 1,
                      line2 + 1 + payload.size() / 2, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(at), good.substr(0, at), ReadError::Damaged});
    // Flipping one bit at the start, middle and end of the payload keeps its length, so only the
    // checksum can reveal the change.
    for (size_t at : {size_t{0}, payload.size() / 2, payload.size() - 1}) {
        std::string flipped = good;
        flipped[line2 + 1 + at] ^= 0x04;
        cases.push_back({"payload byte " + std::to_string(at) + " changed", flipped, ReadError::Damaged});
    }
    std::string hexChanged = good;
    // header2[0] is the same character as good[line1 + 1]; the replacement is always a different
    // hex digit.
    hexChanged[line1 + 1] = header2[0] == 'a' ? 'b' : 'a';
    cases.push_back({"checksum changed", hexChanged, ReadError::Damaged});

    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    cases.push_back({"noise", noise, ReadError::Damaged});
    cases.push_back({"noise after the first line", "QHFSESSION 1\n" + noise, ReadError::Damaged});

    // Payloads of the right checksum that are not in normal form: a
    // boolean neither 0 nor 1, a string that is not UTF-8 or holds a NUL.
    Session clean = SmallSession(), unclean = SmallSession();
    // The two sessions differ only in cleanEnd, so the single differing byte is the boolean. Wrap
    // recomputes the checksum for the changed payload, so only the reader's own check of the value
    // can refuse it.
    unclean.cleanEnd = false;
    std::string boolean = PayloadOf(Serialize(clean));
    boolean[OnlyDifference(boolean, PayloadOf(Serialize(unclean)))] = 2;
    cases.push_back({"boolean 2", Wrap(boolean), ReadError::Damaged});
    Session titled = SmallSession();
    // Flipping the low bit of the title's first character marks that character's byte in the
    // payload.
    titled.pages[0].title[0] ^= 1;
    const std::string title = PayloadOf(Serialize(SmallSession()));
    const size_t titleAt = OnlyDifference(title, PayloadOf(Serialize(titled)));
    for (char bad : {'\xFF', '\0'}) {
        std::string broken = title;
        broken[titleAt] = bad;
        cases.push_back(
            {"title byte " + std::to_string(static_cast<unsigned char>(bad)), Wrap(broken), ReadError::Damaged});
    }
    // Not one of ours at all, with a checksum that fits.
    cases.push_back(
        {"a GVariant of another type", Wrap(Bytes(g_variant_new("(sib)", "hello", 7, TRUE))), ReadError::Damaged});
    return cases;
}

// A refused file must yield a reason and an empty session with no active page, never a partial
// one.
TEST(SessionFile, DamagedNewerAndOddFilesAreRefusedWholeForTheRightReason) {
    for (const RefusedCase& c : RefusedCases()) {
        const session::ReadResult r = Parse(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << r.detail;
        if (r.error == ReadError::None) continue;
        EXPECT_FALSE(r.detail.empty()) << c.name;
        EXPECT_TRUE(r.session.pages.empty() && r.session.closed.empty() && r.session.active == -1) << c.name;
        // The notice says which version the file is.
        if (r.error == ReadError::NewerVersion) {
            // The text after "QHFSESSION " (11 characters) up to the first newline. For
            // "QHFSESSION 10\n…" that is "10", and for the overlong version the whole 30 digits
            // must appear in the notice.
            const std::string version = c.bytes.substr(11, c.bytes.find('\n') - 11);
            EXPECT_NE(r.detail.find(version), std::string::npos) << c.name << ": " << r.detail;
        }
    }
}

// ---- Reading the file ----

class SessionFileOnDisk : public FolderTest {};

TEST_F(SessionFileOnDisk, AFileIsReadWholeAndADamagedOneRefused) {
    const std::string bytes = Serialize(OddSession());
    Put(Path("s"), bytes);
    const session::ReadResult r = session::ReadSessionFile(Path("s"));
    ASSERT_EQ(r.error, ReadError::None) << r.detail;
    EXPECT_TRUE(r.session == OddSession());

    // One byte short on disk must be refused just as in memory.
    Put(Path("s"), bytes.substr(0, bytes.size() - 1));
    EXPECT_EQ(session::ReadSessionFile(Path("s")).error, ReadError::Damaged);
}

TEST_F(SessionFileOnDisk, NoFileIsAFirstStart) {
    const session::ReadResult r = session::ReadSessionFile(Path("none"));
    // A missing file is its own error, not Unreadable, and carries the system's text for ENOENT.
    EXPECT_EQ(r.error, ReadError::Missing);
    EXPECT_EQ(r.detail, std::strerror(ENOENT));
}

TEST_F(SessionFileOnDisk, WhatCannotBeReadIsToldApartFromADamagedFile) {
    // A directory in the file's place must be reported with the EISDIR text.
    ASSERT_EQ(mkdir(Path("dir").c_str(), 0700), 0);
    // A pipe in the file's place is not waited on.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // A regular file used as a parent folder gives the ENOTDIR case.
    Put(Path("file"), "x");
    struct Case {
        std::string path;
        std::string detail;
    };
    std::vector<Case> cases = {{Path("dir"), std::strerror(EISDIR)},
                               {Path("fifo"), "not a regular file"},
                               {Path("file") + "/s", std::strerror(ENOTDIR)}};
    // Root reads a file of mode 000 all the same.
    if (geteuid() != 0) {
        Put(Path("closed"), Serialize(SmallSession()));
        // Mode 000 makes the open fail with EACCES for anyone but root.
        ASSERT_EQ(chmod(Path("closed").c_str(), 0), 0);
        cases.push_back({Path("closed"), std::strerror(EACCES)});
    }
    for (const Case& c : cases) {
        const session::ReadResult r = session::ReadSessionFile(c.path);
        // None of these may be called Damaged, since their bytes were never read.
        EXPECT_EQ(r.error, ReadError::Unreadable) << c.path;
        EXPECT_EQ(r.detail, c.detail) << c.path;
    }
}

}  // namespace
