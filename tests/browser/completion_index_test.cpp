// The address box's suggestions: typed text is found in any part of an
// address after its scheme or of a title, Chinese included; favourites come
// first and once; places rank by visits weighed by their age.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "browser/base/places_store.h"

using places::CompletionIndex;
using places::Place;

namespace {

constexpr int64_t kDay = 86400LL * 1000000;
constexpr int64_t kNow = 1700000000LL * 1000000;

std::vector<std::string> Addresses(const std::vector<CompletionIndex::Suggestion>& s) {
    std::vector<std::string> out;
    for (const auto& x : s) out.push_back(x.address);
    return out;
}

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        // Visits and ages set so that each ranks where listed here.
        index_.Put(Place{1, "http://www.qinghefang.cn/thread-1.html", "三年级语文教案 - 青禾坊", 40, kNow - kDay});
        index_.Put(Place{2, "http://bbs.qinghefang.cn/forum-2.html", "英语 Phonics 练习", 20, kNow - kDay});
        index_.Put(Place{3, "https://jiaoyan.example.org/math", "数学课件 Lesson Plans", 10, kNow - kDay});
        index_.Put(Place{4, "HTTPS://WWW.School.EDU.cn/Notice", "期中考试安排", 5, kNow - kDay});
        index_.Put(Place{5, "http://wwwdesign.net/", "网页设计", 1, kNow - kDay});
    }
    CompletionIndex index_;
};

TEST_F(Completion, FindsAnyPartOfAnAddressAfterItsSchemeOrOfATitle) {
    struct Case {
        std::string typed;
        std::vector<std::string> want;
    };
    const std::string thread = "http://www.qinghefang.cn/thread-1.html";
    const std::string forum = "http://bbs.qinghefang.cn/forum-2.html";
    const std::string math = "https://jiaoyan.example.org/math";
    const std::string school = "HTTPS://WWW.School.EDU.cn/Notice";
    const std::string design = "http://wwwdesign.net/";
    const Case cases[] = {
        {"语文", {thread}},                      // Chinese inside a title
        {"青禾", {thread}},                      // ... at its end
        {"qinghefang", {thread, forum}},         // part of the host
        {"QingHeFang.CN", {thread, forum}},      // any case
        {"cn/thread", {thread}},                 // across host and path
        {"http://www.qinghe", {thread, forum}},  // a typed scheme and www. are not looked for
        {"www.qinghe", {thread, forum}},
        {"https://jiaoyan", {math}},
        {"school.edu.cn/notice", {school}},  // the address's own case does not matter
        {"lesson plans", {math}},
        {"PHONICS 练", {forum}},
        {"  教案\xE3\x80\x80", {thread}},  // spaces round it, the ideographic one too
        {"wwwdesign", {design}},           // "www" not followed by a dot is the name
        {"http", {}},                      // the scheme is not part of what is found
        {"html三年级", {}},                // no match runs from the address into the title
        {"化学", {}},
        {"", {}},
        {"   ", {}},
        {"\xE3\x80\x80", {}},
        {"http://", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Addresses(index_.Query(c.typed, 10, kNow)), c.want) << c.typed;
}

TEST_F(Completion, FavouritesComeFirstInTheirOrderAndAreNotListedTwice) {
    index_.SetFavourites({
        {1, "http://bbs.qinghefang.cn/forum-2.html", "英语论坛", kNow - 5 * kDay},
        {2, "http://www.other.cn/", "别的 qinghefang 链接", kNow - 9 * kDay},
        {3, "http://www.qinghefang.cn/thread-1.html", "我的语文收藏", kNow},
        {4, "http://unrelated.example/", "无关", kNow},
    });
    const std::vector<CompletionIndex::Suggestion> got = index_.Query("qinghefang", 10, kNow);
    ASSERT_EQ(got.size(), 3u);
    // The favourites as added, whatever their places' visits; then only the
    // places not listed already.
    EXPECT_EQ(got[0].address, "http://bbs.qinghefang.cn/forum-2.html");
    EXPECT_EQ(got[0].title, "英语论坛");
    EXPECT_TRUE(got[0].favourite);
    EXPECT_EQ(got[1].address, "http://www.other.cn/");
    EXPECT_TRUE(got[1].favourite);
    EXPECT_EQ(got[2].address, "http://www.qinghefang.cn/thread-1.html");
    EXPECT_EQ(got[2].title, "我的语文收藏");
    EXPECT_TRUE(got[2].favourite);

    // A favourite found by its own title; the place of the same address,
    // found by its page title, is not listed again.
    const std::vector<CompletionIndex::Suggestion> byTitle = index_.Query("语文", 10, kNow);
    ASSERT_EQ(byTitle.size(), 1u);
    EXPECT_TRUE(byTitle[0].favourite);
    EXPECT_EQ(byTitle[0].title, "我的语文收藏");
    // A place whose favourite does not match is listed as a place.
    const std::vector<CompletionIndex::Suggestion> place = index_.Query("phonics", 10, kNow);
    ASSERT_EQ(place.size(), 1u);
    EXPECT_FALSE(place[0].favourite);
    EXPECT_EQ(place[0].title, "英语 Phonics 练习");

    // The limit counts the favourites.
    EXPECT_EQ(Addresses(index_.Query("qinghefang", 2, kNow)),
              (std::vector<std::string>{"http://bbs.qinghefang.cn/forum-2.html", "http://www.other.cn/"}));
    EXPECT_EQ(Addresses(index_.Query(".cn", 4, kNow)),
              (std::vector<std::string>{"http://bbs.qinghefang.cn/forum-2.html", "http://www.other.cn/",
                                        "http://www.qinghefang.cn/thread-1.html", "HTTPS://WWW.School.EDU.cn/Notice"}));
    index_.SetFavourites({});
    EXPECT_FALSE(index_.Query("qinghefang", 10, kNow)[0].favourite);
}

TEST(CompletionRanking, MoreVisitsAndMoreRecentVisitsRankHigherHalvingEveryHalfLife) {
    const auto h = static_cast<int64_t>(CompletionIndex::kHalfLifeDays * kDay);
    struct Case {
        const char* name;
        int64_t visits;
        int64_t age;
    };
    // Score visits * 0.5^(age / half-life), best first.
    const Case ranked[] = {
        {"c", 10, h},           // 5
        {"b", 3, 0},            // 3
        {"a", 10, 30 * kDay},   // 10 * 0.5^(30/14) = 2.27
        {"e", 4, h},            // 2 (one half-life: half of 4)
        {"g", 1, -100 * kDay},  // a visit "in the future" counts as now: 1
        {"d", 1, kDay},         // 0.95
        {"f", 1, 10 * h},       // 1/1024
    };
    CompletionIndex index;
    // Put out of order, so that the order cannot come from the order of
    // putting, and worse ones come after better ones fill a short list.
    for (int i : {2, 0, 1, 6, 4, 5, 3}) {
        const Case& c = ranked[i];
        index.Put(Place{i + 1, std::string("http://rank.example/") + c.name, "page", c.visits, kNow - c.age});
    }
    std::vector<std::string> want;
    for (const Case& c : ranked) want.push_back(std::string("http://rank.example/") + c.name);
    EXPECT_EQ(Addresses(index.Query("rank", 100, kNow)), want);
    // The limit keeps the best.
    EXPECT_EQ(Addresses(index.Query("rank", 3, kNow)), std::vector<std::string>(want.begin(), want.begin() + 3));
    EXPECT_EQ(Addresses(index.Query("rank", 1, kNow)), std::vector<std::string>(want.begin(), want.begin() + 1));
    EXPECT_TRUE(index.Query("rank", 0, kNow).empty());
}

TEST(CompletionRanking, EqualScoresGoMostRecentFirstThenByAddress) {
    CompletionIndex index;
    // 2 visits a half-life ago score as 1 visit now; the more recent first.
    // (A whole number of half-lives since the epoch keeps the sums exact.)
    const auto h = static_cast<int64_t>(CompletionIndex::kHalfLifeDays * kDay);
    const int64_t now = 1000 * h;
    index.Put(Place{1, "http://tie.example/c", "", 1, now});
    index.Put(Place{2, "http://tie.example/old", "", 2, now - h});
    index.Put(Place{3, "http://tie.example/a", "", 1, now});
    index.Put(Place{4, "http://tie.example/d", "", 1, now});
    index.Put(Place{5, "http://tie.example/b", "", 1, now});
    const std::vector<std::string> all = {"http://tie.example/a", "http://tie.example/b", "http://tie.example/c",
                                          "http://tie.example/d", "http://tie.example/old"};
    EXPECT_EQ(Addresses(index.Query("tie", 10, now)), all);
    EXPECT_EQ(Addresses(index.Query("tie", 2, now)), std::vector<std::string>(all.begin(), all.begin() + 2));
}

TEST_F(Completion, PutUpdatesAnAddressAndRemoveForgetsIt) {
    ASSERT_EQ(index_.Size(), 5u);
    // A new title and more visits for the same address: one entry, found by
    // the new title only, ranked by the new count.
    index_.Put(Place{2, "http://bbs.qinghefang.cn/forum-2.html", "英语口语 Speaking", 100, kNow});
    EXPECT_EQ(index_.Size(), 5u);
    EXPECT_TRUE(index_.Query("phonics", 10, kNow).empty());
    const std::vector<CompletionIndex::Suggestion> got = index_.Query("speaking", 10, kNow);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].title, "英语口语 Speaking");
    EXPECT_EQ(
        Addresses(index_.Query("qinghefang", 10, kNow)),
        (std::vector<std::string>{"http://bbs.qinghefang.cn/forum-2.html", "http://www.qinghefang.cn/thread-1.html"}));

    // Removing the first leaves the others findable and updatable.
    index_.Remove("http://www.qinghefang.cn/thread-1.html");
    index_.Remove("http://never.example/");
    EXPECT_EQ(index_.Size(), 4u);
    EXPECT_TRUE(index_.Query("语文", 10, kNow).empty());
    EXPECT_EQ(Addresses(index_.Query("网页设计", 10, kNow)), std::vector<std::string>{"http://wwwdesign.net/"});
    index_.Put(Place{5, "http://wwwdesign.net/", "设计课", 1, kNow});
    EXPECT_EQ(index_.Size(), 4u);
    EXPECT_EQ(Addresses(index_.Query("设计课", 10, kNow)), std::vector<std::string>{"http://wwwdesign.net/"});
    for (const char* a : {"http://bbs.qinghefang.cn/forum-2.html", "https://jiaoyan.example.org/math",
                          "HTTPS://WWW.School.EDU.cn/Notice", "http://wwwdesign.net/"})
        index_.Remove(a);
    EXPECT_EQ(index_.Size(), 0u);
    EXPECT_TRUE(index_.Query("cn", 10, kNow).empty());

    // Clear forgets the favourites as well.
    index_.Put(Place{9, "http://x.example/", "x", 1, kNow});
    index_.SetFavourites({{1, "http://f.example/", "x fav", kNow}});
    index_.Clear();
    EXPECT_EQ(index_.Size(), 0u);
    EXPECT_TRUE(index_.Query("x", 10, kNow).empty());
}

}  // namespace
