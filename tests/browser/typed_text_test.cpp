// The text typed into a page's forms as the session keeps it: by document,
// newest last, within the limits, and forgotten when emptied or sent.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/base/session_file.h"

namespace {

using session::DocumentAddress;
using session::ForgetTypedText;
using session::KeepTypedText;
using session::PageRecord;
using session::TypedTextFor;

// Lists the stored addresses in record order; the limit test below relies on this order running
// from oldest to newest.
std::vector<std::string> Documents(const PageRecord& page) {
    std::vector<std::string> out;
    for (const auto& t : page.typed) out.push_back(t.address);
    return out;
}

// Looks the document up through TypedTextFor, so the address may carry a fragment. It returns
// different markers for a missing document and a missing field, so a failed expectation shows
// which lookup failed.
std::string ValueOf(const PageRecord& page, const std::string& address, const std::string& key) {
    const session::TypedText* t = TypedTextFor(page, address);
    if (t == nullptr) return "(no document)";
    for (const auto& f : t->fields)
        if (f.key == key) return f.value;
    return "(no field)";
}

// Everything from the first '#' on is dropped and the query is kept: "a#b#c" gives "a", "#x" gives
// an empty document, and "a#" gives "a".
TEST(TypedText, TheDocumentIsTheAddressWithoutItsFragment) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://a/b?c=d#e", "https://a/b?c=d"}, {"a#b#c", "a"}, {"#x", ""}, {"a#", "a"}, {"a", "a"}, {"", ""}};
    for (const auto& [address, document] : cases) EXPECT_EQ(DocumentAddress(address), document) << address;
}

TEST(TypedText, AFieldIsKeptByDocumentAndChangesAreTold) {
    PageRecord page;
    // A true result means the record changed. The address is kept without its fragment, as checked
    // at the end of this test.
    EXPECT_TRUE(KeepTypedText(page, "https://a/post#top", "body", "你好"));
    // Any fragment of the same document finds it.
    EXPECT_EQ(ValueOf(page, "https://a/post#reply", "body"), "你好");
    EXPECT_EQ(ValueOf(page, "https://a/post", "body"), "你好");
    EXPECT_EQ(TypedTextFor(page, "https://a/other"), nullptr);

    // The same value again changes nothing, so the result is false.
    EXPECT_FALSE(KeepTypedText(page, "https://a/post", "body", "你好"));
    EXPECT_TRUE(KeepTypedText(page, "https://a/post", "body", "你好!"));
    EXPECT_TRUE(KeepTypedText(page, "https://a/post", "title", "t"));
    EXPECT_EQ(ValueOf(page, "https://a/post", "body"), "你好!");
    EXPECT_EQ(ValueOf(page, "https://a/post", "title"), "t");
    // Three addresses with and without fragments still share one record.
    ASSERT_EQ(page.typed.size(), 1u);
    EXPECT_EQ(page.typed[0].address, "https://a/post");
}

TEST(TypedText, AnEmptyValueForgetsTheFieldAndAnEmptiedDocument) {
    PageRecord page;
    KeepTypedText(page, "d", "a", "1");
    KeepTypedText(page, "d", "b", "2");
    // An empty value for a missing field or document reports no change and creates nothing.
    EXPECT_FALSE(KeepTypedText(page, "d", "c", ""));  // no such field
    EXPECT_FALSE(KeepTypedText(page, "e", "a", ""));  // no such document
    // The fragment is stripped when removing too, so "d#x" reaches "d".
    EXPECT_TRUE(KeepTypedText(page, "d#x", "a", ""));
    EXPECT_EQ(ValueOf(page, "d", "a"), "(no field)");
    EXPECT_EQ(ValueOf(page, "d", "b"), "2");
    // Removing the last field drops the document record itself.
    EXPECT_TRUE(KeepTypedText(page, "d", "b", ""));
    EXPECT_TRUE(page.typed.empty());
}

TEST(TypedText, TheDocumentTypedInLastIsNewestAndTheOldestGoesBeyondTheLimit) {
    PageRecord page;
    std::vector<std::string> expected;
    // Each name is a new document, so the order is the order of insertion. If the limit were 3,
    // the order would go 0,1,2, then 1,2,0 after the change to "0", then 2,0,new after the extra
    // document.
    for (size_t d = 0; d < session::kMaxTypedDocs; ++d) {
        KeepTypedText(page, std::to_string(d), "k", "v");
        expected.push_back(std::to_string(d));
    }
    EXPECT_EQ(Documents(page), expected);
    // Typing into the oldest makes it the newest; an unchanged value does not.
    EXPECT_FALSE(KeepTypedText(page, "1", "k", "v"));
    EXPECT_TRUE(KeepTypedText(page, "0", "k", "w"));
    expected.erase(expected.begin());
    expected.push_back("0");
    EXPECT_EQ(Documents(page), expected);
    // One more document: "1" is now the oldest and is forgotten.
    EXPECT_TRUE(KeepTypedText(page, "new", "k", "v"));
    expected.erase(expected.begin());
    expected.push_back("new");
    EXPECT_EQ(Documents(page), expected);
    EXPECT_EQ(TypedTextFor(page, "1"), nullptr);
}

TEST(TypedText, BeyondTheFieldLimitANewFieldIsNotKeptButKeptOnesStillChange) {
    PageRecord page;
    for (size_t f = 0; f < session::kMaxTypedFields; ++f) ASSERT_TRUE(KeepTypedText(page, "d", std::to_string(f), "v"));
    // "other" comes after "d", so the expected order is d, other.
    KeepTypedText(page, "other", "k", "v");
    EXPECT_FALSE(KeepTypedText(page, "d", "one more", "v"));
    EXPECT_EQ(ValueOf(page, "d", "one more"), "(no field)");
    // The refused field did not make "d" the newest either.
    EXPECT_EQ(Documents(page), (std::vector<std::string>{"d", "other"}));
    // Changing a field that is already kept still works at the limit, and the field count stays at
    // kMaxTypedFields.
    EXPECT_TRUE(KeepTypedText(page, "d", "0", "w"));
    EXPECT_EQ(ValueOf(page, "d", "0"), "w");
    EXPECT_EQ(TypedTextFor(page, "d")->fields.size(), session::kMaxTypedFields);
}

TEST(TypedText, ALongValueIsCutBetweenCharacters) {
    const size_t limit = session::kMaxFieldBytes;
    // A character of each length, starting at and around the limit.
    for (const std::string ch : {"a", "é", "中", "😀"}) {
        for (size_t before = 0; before <= ch.size(); ++before) {
            const std::string value = std::string(limit - before, 'x') + ch + "yz";
            PageRecord page;
            ASSERT_TRUE(KeepTypedText(page, "d", "k", value));
            const std::string kept = ValueOf(page, "d", "k");
            // If the character ends at or before the limit, exactly the limit is kept; otherwise
            // the cut falls just before it. For "中" (3 bytes): before=3 keeps limit bytes
            // including the character, before=1 keeps limit-1 bytes, and before=0 keeps limit
            // bytes of 'x'.
            const size_t whole = limit - before + ch.size() <= limit ? limit : limit - before;
            EXPECT_EQ(kept, value.substr(0, whole)) << ch << " " << before;
            // Confirms the kept bytes contain no partial UTF-8 sequence.
            EXPECT_TRUE(g_utf8_validate_len(kept.data(), kept.size(), nullptr)) << ch << " " << before;
        }
    }
    // A value at the limit is kept whole.
    PageRecord page;
    const std::string full(limit, 'x');
    KeepTypedText(page, "d", "k", full);
    EXPECT_EQ(ValueOf(page, "d", "k"), full);
    // The same long value typed again changes nothing.
    EXPECT_FALSE(KeepTypedText(page, "d", "k", full + "more"));
}

TEST(TypedText, ASentFormForgetsItsFieldsOnly) {
    PageRecord page;
    KeepTypedText(page, "d", "a", "1");
    KeepTypedText(page, "d", "b", "2");
    KeepTypedText(page, "d", "c", "3");
    KeepTypedText(page, "e", "a", "4");
    // An unknown document, or a known one with none of the names, reports false.
    EXPECT_FALSE(ForgetTypedText(page, "none", {"a"}));
    EXPECT_FALSE(ForgetTypedText(page, "d", {"x"}));
    // The fragment is ignored, and the unknown "x" is skipped while "a" and "c" go, so the result
    // is true.
    EXPECT_TRUE(ForgetTypedText(page, "d#sent", {"a", "c", "x"}));
    EXPECT_EQ(ValueOf(page, "d", "b"), "2");
    EXPECT_EQ(TypedTextFor(page, "d")->fields.size(), 1u);
    EXPECT_EQ(ValueOf(page, "e", "a"), "4");
    // Forgetting the last field drops "d" entirely, leaving only "e".
    EXPECT_TRUE(ForgetTypedText(page, "d", {"b"}));
    EXPECT_EQ(Documents(page), std::vector<std::string>{"e"});
}

}  // namespace
