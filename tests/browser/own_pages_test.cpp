// The program's own pages as text: what a request asks, what the page shows
// of strangers' titles and addresses, and what it changes in the store.
#include "browser/base/own_pages.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "folder_test.h"

using ownpages::Handle;
using ownpages::QueryOf;

namespace {

// Each test gets its own PlacesKeeper on a places.sqlite inside the test's temporary folder, so no
// store state carries from one test to the next.
class OwnPages : public FolderTest {
  protected:
    void SetUp() override {
        // The base SetUp must run first: it makes the folder that Path names, and the keeper's
        // file goes in it.
        FolderTest::SetUp();
        places = std::make_unique<places::PlacesKeeper>(Path("places.sqlite"));
    }
    void TearDown() override {
        // The keeper is reset before FolderTest::TearDown removes the folder, so it ends while its
        // places.sqlite still exists.
        places.reset();
        FolderTest::TearDown();
    }
    static bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

    std::unique_ptr<places::PlacesKeeper> places;
    // Read once per test, in microseconds since the epoch, so every Visited and Handle call in a
    // test shares one instant.
    const int64_t now = g_get_real_time();
};

}  // namespace

// Traced cases: "+" decodes to a space, a repeated name keeps its first value, "#" ends the query
// so "x=1" after it is never read, and an empty pair between "&&" is skipped while "=v" gives an
// empty name.
TEST(OwnPagesQuery, NamesAndValuesAreDecodedAsFormsSendThem) {
    const struct {
        const char* address;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"qinghefang:history", {}},
        {"qinghefang:history?", {}},
        {"qinghefang:history?q=a+b", {{"q", "a b"}}},
        {"qinghefang:history?q=%E7%9B%AE%E6%A0%87&delete=3", {{"q", "目标"}, {"delete", "3"}}},
        {"qinghefang:history?q=first&q=second", {{"q", "first"}}},
        {"qinghefang:history?q=a%26b%3Dc#frag&x=1", {{"q", "a&b=c"}}},
        {"qinghefang:history?flag&&=v", {{"flag", ""}, {"", "v"}}},
        // A broken escape or an escaped NUL makes no value.
        {"qinghefang:history?q=%zz&r=%00&s=ok", {{"s", "ok"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(QueryOf(c.address), c.expected) << c.address;
}

// Visited and Titled store text that came from a page; the history page must escape it, and a
// stray "\xff" byte must not hide the 标题 after it.
TEST_F(OwnPages, WhatStrangersWroteIsShownAsTextNeverAsMarkupOrScript) {
    places->Visited("http://a.example/x?<b>", now);
    places->Titled("http://a.example/x?<b>", "<script>alert('t')</script>\xff标题");
    const std::string html = Handle(ownpages::kHistory, places.get(), now).html;
    EXPECT_FALSE(Has(html, "<script>alert"));
    EXPECT_TRUE(Has(html, "&lt;script&gt;alert(&apos;t&apos;)&lt;/script&gt;"));
    EXPECT_TRUE(Has(html, "标题"));
    EXPECT_TRUE(Has(html, "href='http://a.example/x?&lt;b&gt;'"));
    // A search's text goes back into the box escaped too.
    const std::string searched = Handle("qinghefang:history?q=%27%3E%3Cimg", places.get(), now).html;
    EXPECT_TRUE(Has(searched, "value='&apos;&gt;&lt;img'"));
    EXPECT_FALSE(Has(searched, "'><img"));
}

TEST_F(OwnPages, AFavouriteThatIsNoWebAddressIsShownButNeverLinked) {
    // A damaged or foreign store may hold any text as an address.
    places->Flush();
    // Writing through GetStore stores any text as an address; the page lists it in a span, with no
    // href.
    places->GetStore()->AddFavourite("javascript:alert(1)", "坏的", now);
    places->GetStore()->AddFavourite("https://b.example/", "好的", now);
    const std::string html = Handle(ownpages::kFavourites, places.get(), now).html;
    EXPECT_FALSE(Has(html, "href='javascript:"));
    EXPECT_TRUE(Has(html, "<span>坏的</span>"));
    EXPECT_TRUE(Has(html, "href='https://b.example/'"));
}

TEST_F(OwnPages, TheHistoryPageSearchesAndDeletesAVisitOrADay) {
    // One day in microseconds: 24 * 3600 * 1,000,000 = 86,400,000,000.
    const int64_t day = 24LL * 3600 * G_USEC_PER_SEC;
    places->Visited("http://a.example/one", now);
    places->Visited("http://a.example/two", now - 3 * day);
    places->Visited("http://b.example/three", now - 3 * day);
    std::string html = Handle(ownpages::kHistory, places.get(), now).html;
    EXPECT_TRUE(Has(html, "今天"));
    EXPECT_TRUE(Has(html, "http://b.example/three"));
    html = Handle("qinghefang:history?q=a.example", places.get(), now).html;
    EXPECT_TRUE(Has(html, "/one"));
    EXPECT_FALSE(Has(html, "b.example/three"));
    // Deleting the day three days back leaves only today's visit.
    const auto visits = places->Visits(0, 0, "three", 10);
    ASSERT_EQ(visits.size(), 1u);
    // GDateTime works in seconds, so the microseconds are divided here and multiplied back when
    // start is made.
    GDateTime* t = g_date_time_new_from_unix_local(visits[0].time / G_USEC_PER_SEC);
    GDateTime* midnight = g_date_time_new_local(g_date_time_get_year(t), g_date_time_get_month(t),
                                                g_date_time_get_day_of_month(t), 0, 0, 0);
    const int64_t start = g_date_time_to_unix(midnight) * G_USEC_PER_SEC;
    g_date_time_unref(midnight);
    g_date_time_unref(t);
    Handle("qinghefang:history?deleteDay=" + std::to_string(start), places.get(), now);
    EXPECT_EQ(places->Visits(0, 0, "", 10).size(), 1u);
    // Deleting the day also drops the place from completion, so "three" completes to nothing.
    EXPECT_TRUE(places->Complete("three", 5).empty());
    // And a single visit.
    const int64_t id = places->Visits(0, 0, "", 10).front().id;
    html = Handle("qinghefang:history?delete=" + std::to_string(id), places.get(), now).html;
    EXPECT_TRUE(places->Visits(0, 0, "", 10).empty());
    EXPECT_TRUE(Has(html, "还没有历史记录"));
    // Numbers that are no numbers change nothing.
    places->Visited("http://a.example/again", now);
    // Neither "1x" nor "-5" is taken as a number, so the one visit added just above survives.
    Handle("qinghefang:history?delete=1x&deleteDay=-5", places.get(), now);
    EXPECT_EQ(places->Visits(0, 0, "", 10).size(), 1u);
}

TEST_F(OwnPages, TheFavouritesPageRenamesAndRemoves) {
    // The favourite's id is read back from Favourites to build the rename and remove requests.
    places->ToggleFavourite("https://b.example/", "旧名字");
    const int64_t id = places->Favourites().front().id;
    // The title decodes to 新名字, and the renamed favourite is then found by completing "新名".
    Handle("qinghefang:favourites?rename=" + std::to_string(id) + "&title=%E6%96%B0%E5%90%8D%E5%AD%97", places.get(),
           now);
    EXPECT_EQ(places->Favourites().front().title, "新名字");
    ASSERT_FALSE(places->Complete("新名", 3).empty());
    Handle("qinghefang:favourites?remove=" + std::to_string(id), places.get(), now);
    EXPECT_TRUE(places->Favourites().empty());
    EXPECT_FALSE(places->IsFavourite("https://b.example/"));
}

TEST_F(OwnPages, AnUnknownPageIsNotFoundAndWithoutAStoreNothingIsShown) {
    // Statuses: 404 for an own page that is not known, 503 when no store is given, 200 otherwise.
    EXPECT_EQ(Handle("qinghefang:secrets", places.get(), now).status, 404);
    EXPECT_EQ(Handle(ownpages::kHistory, nullptr, now).status, 503);
    EXPECT_EQ(Handle(ownpages::kHistory, places.get(), now).status, 200);
}

TEST_F(OwnPages, TheDownloadsPageListsEveryDownloadAndHandsItsActionsToTheProgram) {
    // The name holds "<" and ">" to check escaping; the finished download is 2048 of 2048 bytes,
    // the running one 512 of 4096.
    const int64_t done = places->DownloadStarted("http://a.example/plan", "/tmp/x/教案<1>.bin", 2048, now);
    places->DownloadEnded(done, places::Download::State::Finished, 2048, 2048, now);
    const int64_t running = places->DownloadStarted("http://a.example/big", "/tmp/x/big.bin", 0, now + 1);
    places->DownloadProgress(running, 512, 4096);
    std::vector<std::string> opened, shown;
    std::vector<int64_t> cancelled;
    ownpages::Actions actions;
    // The callbacks only record what they are handed, so the test sees which actions reached the
    // program.
    actions.open = [&](const std::string& f) { opened.push_back(f); };
    actions.showFolder = [&](const std::string& f) { shown.push_back(f); };
    actions.cancel = [&](int64_t id) {
        cancelled.push_back(id);
        return true;
    };
    const std::string html = Handle(ownpages::kDownloads, places.get(), now, &actions).html;
    EXPECT_TRUE(Has(html, "教案&lt;1&gt;.bin"));
    EXPECT_TRUE(Has(html, "已完成"));
    EXPECT_TRUE(Has(html, "正在下载"));
    // A finished one opens and shows its folder; a running one is cancelled, not removed.
    const std::string d = std::to_string(done), r = std::to_string(running);
    Handle("qinghefang:downloads?open=" + d, places.get(), now, &actions);
    Handle("qinghefang:downloads?folder=" + d, places.get(), now, &actions);
    // For the running download both open and remove do nothing: opened keeps only the finished
    // file and two downloads remain.
    Handle("qinghefang:downloads?open=" + r + "&remove=" + r, places.get(), now, &actions);
    Handle("qinghefang:downloads?cancel=" + r, places.get(), now, &actions);
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/x/教案<1>.bin"});
    EXPECT_EQ(shown, std::vector<std::string>{"/tmp/x/教案<1>.bin"});
    EXPECT_EQ(cancelled, std::vector<int64_t>{running});
    EXPECT_EQ(places->Downloads().size(), 2u);
    // Without the program's actions the page still lists; removing a finished one works.
    Handle("qinghefang:downloads?remove=" + d + "&open=" + d, places.get(), now, nullptr);
    ASSERT_EQ(places->Downloads().size(), 1u);
    EXPECT_EQ(places->Downloads().front().id, running);
}
