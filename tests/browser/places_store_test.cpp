// The browser's database: history, favourites and downloads survive a
// reopening, deletions keep the places' counts right, text of any kind is
// kept as given and never taken as SQL, a damaged or foreign file is moved
// aside for a new one, and two running copies share the file.
#include "browser/base/places_store.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "browser/base/places_keeper.h"
#include "folder_test.h"

using places::Download;
using places::Store;

namespace {

constexpr int64_t kDay = 86400LL * 1000000;
constexpr int64_t kT = 1700000000LL * 1000000;  // some day in 2023

class PlacesStore : public FolderTest {
  protected:
    // The base SetUp runs first, so path_ is built from the folder it prepares for this test.
    void SetUp() override {
        FolderTest::SetUp();
        path_ = Path("places.sqlite");
    }

    // Opens the store at path_, which must work without a notice.
    std::unique_ptr<Store> OpenClean() {
        // Open hands back both a store and a notice, and an empty notice means nothing had to be
        // moved aside. EXPECT is used rather than ASSERT because ASSERT cannot be used in a
        // function that returns a value, so each caller checks the result for null itself.
        Store::Opened o = Store::Open(path_);
        EXPECT_EQ(o.notice, "");
        EXPECT_NE(o.store, nullptr);
        return std::move(o.store);
    }

    // The database file used by most tests, inside the test's own folder.
    std::string path_;
};

// Runs SQL on a file with a connection of its own, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
    // The connection is separate from any Store, so what this does or sees is what is really in
    // the file. ASSERT works here because the function returns void. The SQLite error text, if
    // any, is printed with the failure.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of the first row, or -1 when opening, preparing or stepping fails or
// there is no row. Finalizing a null statement does nothing in SQLite, so the cleanup is the same
// on every path.
int64_t RawInt(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    int64_t out = -1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        out = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// "address:visits@lastVisit" of every place with visits, in the order made.
std::string Summary(const Store& store) {
    // Places are separated by one space, for example "a:2@T1 b:1@T2". Because it is one string, a
    // single comparison checks which places exist, their order, their counts and their latest
    // times all at once.
    std::string out;
    for (const places::Place& p : store.AllPlaces()) {
        if (!out.empty()) out += ' ';
        out += p.address + ":" + std::to_string(p.visits) + "@" + std::to_string(p.lastVisit);
    }
    return out;
}

// Keeps the order of the list, so comparing with an expected vector also checks the sort order.
std::vector<int64_t> TimesOf(const std::vector<places::Visit>& visits) {
    std::vector<int64_t> out;
    for (const places::Visit& v : visits) out.push_back(v.time);
    return out;
}

// RecordVisit returns the place as it stands after the visit: the count goes up on every call, the
// latest time only moves forward, and a title replaces the old one only when it is not empty.
TEST_F(PlacesStore, ARecordedVisitCountsKeepsTheLatestTimeAndAKnownTitle) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    const std::string a = "http://www.qinghefang.cn/thread-1.html";
    // The first visit to an address makes a new place with a non-zero id and a count of 1.
    const places::Place first = store->RecordVisit(a, "三年级语文教案", kT + 100);
    EXPECT_NE(first.id, 0);
    EXPECT_EQ(first.address, a);
    EXPECT_EQ(first.title, "三年级语文教案");
    EXPECT_EQ(first.visits, 1);
    EXPECT_EQ(first.lastVisit, kT + 100);

    // The title has not come yet: the known one stays.
    const places::Place second = store->RecordVisit(a, "", kT + 300);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.title, "三年级语文教案");
    EXPECT_EQ(second.visits, 2);
    EXPECT_EQ(second.lastVisit, kT + 300);

    // A visit told late does not move the latest time back.
    const places::Place third = store->RecordVisit(a, "三年级语文教案（修订）", kT + 200);
    EXPECT_EQ(third.id, first.id);
    EXPECT_EQ(third.title, "三年级语文教案（修订）");
    EXPECT_EQ(third.visits, 3);
    EXPECT_EQ(third.lastVisit, kT + 300);

    store->SetTitle(a, "新标题");
    // SetTitle on an address with no place adds nothing, which the size check of 1 below confirms.
    store->SetTitle("http://unknown.example/", "nothing to name");
    const std::vector<places::Place> all = store->AllPlaces();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, first.id);
    EXPECT_EQ(all[0].title, "新标题");
    EXPECT_EQ(all[0].visits, 3);
    EXPECT_EQ(all[0].lastVisit, kT + 300);

    // A bound of 0 means no bound and an empty query matches everything. Visits come sorted by
    // their own time, newest first, not in the order they were recorded. Each visit carries its
    // place's current title, so the rename shows on all three.
    const std::vector<places::Visit> visits = store->Visits(0, 0, "", 100);
    EXPECT_EQ(TimesOf(visits), (std::vector<int64_t>{kT + 300, kT + 200, kT + 100}));
    for (const places::Visit& v : visits) {
        EXPECT_EQ(v.place, first.id);
        EXPECT_EQ(v.address, a);
        EXPECT_EQ(v.title, "新标题");
    }
}

TEST_F(PlacesStore, VisitsAreNewestFirstWithinInclusiveBoundsMatchingAndLimited) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->RecordVisit("http://www.qinghefang.cn/a", "语文 Lesson", kT + 10);
    store->RecordVisit("https://math.example.org/b", "数学课件", kT + 20);
    store->RecordVisit("http://www.qinghefang.cn/a", "", kT + 30);
    store->RecordVisit("http://bbs.school.cn/c", "英语 PHONICS", kT + 40);
    // Two visits at one time: the later recorded is listed first.
    const int64_t tiedFirst = store->RecordVisit("http://bbs.school.cn/d", "tie one", kT + 50).id;
    const int64_t tiedSecond = store->RecordVisit("http://bbs.school.cn/e", "tie two", kT + 50).id;

    // times holds offsets after kT, listed in the order the visits are expected to come back.
    struct Case {
        int64_t from, to;
        std::string query;
        size_t limit;
        std::vector<int64_t> times;  // after kT
    };
    // Traced: 21..39 leaves only the visit at 30, and a limit of 0 returns nothing. "school.cn"
    // matches the visits at 40, 50 and 50, and the limit of 2 keeps the newest two. "QINGHEFANG"
    // and "lesson" both find the same two visits, at 10 and 30, one through the address and one
    // through the title.
    const Case cases[] = {
        {0, 0, "", 100, {50, 50, 40, 30, 20, 10}},
        {kT + 20, kT + 40, "", 100, {40, 30, 20}},  // both bounds inclusive
        {kT + 21, kT + 39, "", 100, {30}},
        {kT + 30, 0, "", 100, {50, 50, 40, 30}},  // no upper bound
        {0, kT + 20, "", 100, {20, 10}},          // no lower bound
        {0, 0, "", 3, {50, 50, 40}},
        {0, 0, "", 0, {}},
        {0, 0, "QINGHEFANG", 100, {30, 10}},  // address, any case
        {0, 0, "lesson", 100, {30, 10}},      // title, any case
        {0, 0, "phonics", 100, {40}},
        {0, 0, "课件", 100, {20}},
        {0, 0, "school.cn", 2, {50, 50}},
        {kT + 45, 0, "school", 100, {50, 50}},
        {0, 0, "nowhere", 100, {}},
        {kT + 60, 0, "", 100, {}},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> want;
        for (int64_t t : c.times) want.push_back(kT + t);
        // The streamed values name the failing case in the test output.
        EXPECT_EQ(TimesOf(store->Visits(c.from, c.to, c.query, c.limit)), want)
            << c.from << ".." << c.to << " '" << c.query << "' " << c.limit;
    }
    // Both visits share one time, so they are told apart by place id. The one recorded second must
    // come first.
    const std::vector<places::Visit> tied = store->Visits(kT + 50, kT + 50, "", 10);
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].place, tiedSecond);
    EXPECT_EQ(tied[1].place, tiedFirst);
}

TEST_F(PlacesStore, DeletingOneVisitRecountsItsPlaceAndDropsAPlaceLeftWithout) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->RecordVisit("a", "A", kT + 10);
    store->RecordVisit("a", "A", kT + 20);
    store->RecordVisit("a", "A", kT + 30);
    store->RecordVisit("b", "B", kT + 15);

    // Gives the id of a visit at exactly that time, or 0 if there is none. In this test each time
    // belongs to one visit only.
    auto visitAt = [&](int64_t time) {
        for (const places::Visit& v : store->Visits(time, time, "", 10)) return v.id;
        return int64_t{0};
    };
    // Removing a's latest visit lowers its count to 2 and moves lastVisit back to the next latest,
    // 30 to 20.
    store->DeleteVisit(visitAt(kT + 30));
    EXPECT_EQ(Summary(*store), "a:2@" + std::to_string(kT + 20) + " b:1@" + std::to_string(kT + 15));
    // Removing the oldest visit leaves lastVisit where it was.
    store->DeleteVisit(visitAt(kT + 10));
    EXPECT_EQ(Summary(*store), "a:1@" + std::to_string(kT + 20) + " b:1@" + std::to_string(kT + 15));
    // With its last visit gone, a is no longer listed, and only b is left.
    store->DeleteVisit(visitAt(kT + 20));
    EXPECT_EQ(Summary(*store), "b:1@" + std::to_string(kT + 15));
    // An unknown id changes nothing.
    store->DeleteVisit(987654);  // no such visit
    EXPECT_EQ(Summary(*store), "b:1@" + std::to_string(kT + 15));
    EXPECT_EQ(TimesOf(store->Visits(0, 0, "", 10)), (std::vector<int64_t>{kT + 15}));

    // The place went: visiting it again starts a new one.
    const places::Place again = store->RecordVisit("a", "", kT + 40);
    // The old place and its title went together, so this visit starts over with a count of 1 and
    // no title.
    EXPECT_EQ(again.visits, 1);
    EXPECT_EQ(again.title, "");
}

TEST_F(PlacesStore, DeletingARangeRecountsThePlacesItTouchesAndDropsThoseLeftWithout) {
    // Visits (after kT): a at 10, 20, 30; b at 15; c at 40.
    struct Left {
        const char* address;
        int64_t visits;
        int64_t last;  // after kT
    };
    struct Case {
        int64_t from, to;
        std::vector<Left> left;
    };
    // Traced: 15..25 removes a@20 and b@15, so a keeps 2 visits with its latest at 30 and b goes.
    // With 16..0, only 20, 30 and 40 are in range, so a keeps its visit at 10 and c goes. With
    // 0..0 every visit goes.
    const Case cases[] = {
        {kT + 15, kT + 25, {{"a", 2, 30}, {"c", 1, 40}}},
        {kT + 30, kT + 40, {{"a", 2, 20}, {"b", 1, 15}}},
        {kT + 11, kT + 14, {{"a", 3, 30}, {"b", 1, 15}, {"c", 1, 40}}},
        {0, kT + 20, {{"a", 1, 30}, {"c", 1, 40}}},
        {kT + 16, 0, {{"a", 1, 10}, {"b", 1, 15}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        // Removing the folder gives each case a fresh database. The store from the previous case
        // was already destroyed at the end of its loop pass, so no connection is open on the file.
        std::filesystem::remove_all(dir_);
        auto store = OpenClean();
        ASSERT_NE(store, nullptr);
        for (int64_t t : {10, 20, 30}) store->RecordVisit("a", "A", kT + t);
        store->RecordVisit("b", "B", kT + 15);
        store->RecordVisit("c", "C", kT + 40);
        store->DeleteVisits(c.from, c.to);

        std::string want;
        for (const Left& l : c.left) {
            if (!want.empty()) want += ' ';
            want += std::string(l.address) + ":" + std::to_string(l.visits) + "@" + std::to_string(kT + l.last);
        }
        EXPECT_EQ(Summary(*store), want) << c.from << ".." << c.to;
        // No visit is left in the range, and every visit outside it is.
        for (const places::Visit& v : store->Visits(0, 0, "", 100)) {
            // A bound of 0 stands for no bound, so it is replaced here by the extreme value of
            // int64_t on that side.
            EXPECT_FALSE(v.time >= (c.from ? c.from : INT64_MIN) && v.time <= (c.to ? c.to : INT64_MAX)) << v.time;
        }
    }
}

TEST_F(PlacesStore, AFavouritesAddressKeepsItsPlaceWhenItsVisitsAreDeleted) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    const places::Place fav = store->RecordVisit("http://fav.example/", "收藏页", kT + 10);
    store->RecordVisit("http://plain.example/", "普通页", kT + 10);
    store->AddFavourite("http://fav.example/", "我的收藏", kT + 11);
    // Both bounds 0: every visit of every place is deleted.
    store->DeleteVisits(0, 0);

    // Neither is listed (no visits), and the favourite stays.
    EXPECT_EQ(Summary(*store), "");
    EXPECT_TRUE(store->IsFavourite("http://fav.example/"));
    // The favourite's place was kept with its title; the other was dropped.
    const places::Place favAgain = store->RecordVisit("http://fav.example/", "", kT + 20);
    EXPECT_EQ(favAgain.id, fav.id);
    EXPECT_EQ(favAgain.title, "收藏页");
    EXPECT_EQ(favAgain.visits, 1);
    // The plain place was dropped with its visits, so it comes back with no title.
    EXPECT_EQ(store->RecordVisit("http://plain.example/", "", kT + 20).title, "");

    // Deleting its one visit keeps it as well.
    store->DeleteVisit(store->Visits(0, 0, "收藏页", 1).at(0).id);
    EXPECT_EQ(store->RecordVisit("http://fav.example/", "", kT + 25).id, fav.id);

    // Without visits and no longer a favourite, the place goes as well.
    store->DeleteVisits(0, 0);
    store->RemoveFavourite("http://fav.example/");
    EXPECT_EQ(store->RecordVisit("http://fav.example/", "", kT + 30).title, "");
}

TEST_F(PlacesStore, AFavouriteAddedTwiceIsOneAndCanBeRenamedAndRemoved) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    // Added later but with an earlier clock: the order is the order of adding.
    const int64_t x = store->AddFavourite("http://x.example/", "X 页", kT + 300);
    const int64_t y = store->AddFavourite("http://y.example/", "Y 页", kT + 100);
    EXPECT_NE(x, 0);
    EXPECT_NE(y, 0);
    EXPECT_NE(x, y);
    // Adding an address a second time returns the existing id. The checks below show that the
    // first title and time are kept.
    EXPECT_EQ(store->AddFavourite("http://x.example/", "another title", kT + 400), x);

    std::vector<places::Favourite> all = store->Favourites();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, x);
    EXPECT_EQ(all[0].address, "http://x.example/");
    EXPECT_EQ(all[0].title, "X 页");
    EXPECT_EQ(all[0].added, kT + 300);
    EXPECT_EQ(all[1].id, y);
    EXPECT_EQ(all[1].added, kT + 100);
    EXPECT_TRUE(store->IsFavourite("http://x.example/"));
    // Addresses match exactly, so a change of letter case is a different address.
    EXPECT_FALSE(store->IsFavourite("http://X.example/"));
    EXPECT_FALSE(store->IsFavourite("http://z.example/"));

    store->RenameFavourite(y, "改名后的 Y");
    // Renaming an unknown id is a no-op; both titles below are unchanged apart from y's.
    store->RenameFavourite(424242, "nobody");
    all = store->Favourites();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].title, "改名后的 Y");
    EXPECT_EQ(all[0].title, "X 页");

    store->RemoveFavourite("http://x.example/");
    // Removing an address that is not a favourite is a no-op.
    store->RemoveFavourite("http://never.example/");
    EXPECT_FALSE(store->IsFavourite("http://x.example/"));
    all = store->Favourites();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, y);
    // Added again, it comes last.
    const int64_t x2 = store->AddFavourite("http://x.example/", "X again", kT + 500);
    all = store->Favourites();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].id, x2);
    EXPECT_EQ(all[1].title, "X again");
}

TEST_F(PlacesStore, DownloadsGoFromRunningToDoneAndClearingKeepsTheRunningOnes) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    // The arguments are address, file, expected size (0 when unknown) and start time. A new
    // download starts as Running, with nothing received.
    const int64_t a = store->AddDownload("http://s.example/a.doc", "/home/t/下载/a.doc", 0, kT + 10);
    const int64_t b = store->AddDownload("http://s.example/b.ppt", "/home/t/下载/b.ppt", 5000, kT + 20);
    const int64_t c = store->AddDownload("http://s.example/c.pdf", "/home/t/下载/c.pdf", 100, kT + 30);
    const int64_t d = store->AddDownload("http://s.example/d.zip", "/home/t/下载/d.zip", 100, kT + 40);
    const int64_t e = store->AddDownload("http://s.example/e.mp3", "/home/t/下载/e.mp3", 100, kT + 50);
    EXPECT_NE(a, 0);

    std::vector<Download> all = store->Downloads();
    ASSERT_EQ(all.size(), 5u);
    // Downloads lists the newest start first, so a, started earliest, sits last at index 4.
    EXPECT_EQ(all[4].id, a);
    EXPECT_EQ(all[4].address, "http://s.example/a.doc");
    EXPECT_EQ(all[4].file, "/home/t/下载/a.doc");
    EXPECT_EQ(all[4].state, Download::State::Running);
    EXPECT_EQ(all[4].size, 0);
    EXPECT_EQ(all[4].received, 0);
    EXPECT_EQ(all[4].started, kT + 10);
    EXPECT_EQ(all[4].finished, 0);

    // The arguments after the state are received bytes, total size and finish time, with 0 meaning
    // not finished. The check on all[2].received being 40 confirms this order.
    store->UpdateDownload(a, Download::State::Running, 700, 2000, 0);  // the size became known
    // Only the file path changes; the state, the byte counts and the times stay.
    store->SetDownloadFile(a, "/home/t/下载/a (1).doc");
    store->UpdateDownload(b, Download::State::Finished, 5000, 5000, kT + 25);
    store->UpdateDownload(c, Download::State::Failed, 40, 100, kT + 35);
    store->UpdateDownload(d, Download::State::Cancelled, 10, 100, kT + 45);
    store->UpdateDownload(e, Download::State::Finished, 100, 100, kT + 55);

    all = store->Downloads();  // newest first
    ASSERT_EQ(all.size(), 5u);
    const std::vector<int64_t> order = {all[0].id, all[1].id, all[2].id, all[3].id, all[4].id};
    // The order follows the start times, which is also the order of adding.
    EXPECT_EQ(order, (std::vector<int64_t>{e, d, c, b, a}));
    EXPECT_EQ(all[4].file, "/home/t/下载/a (1).doc");
    EXPECT_EQ(all[4].received, 700);
    EXPECT_EQ(all[4].size, 2000);
    EXPECT_EQ(all[3].state, Download::State::Finished);
    EXPECT_EQ(all[3].finished, kT + 25);
    EXPECT_EQ(all[2].state, Download::State::Failed);
    EXPECT_EQ(all[2].received, 40);
    EXPECT_EQ(all[1].state, Download::State::Cancelled);

    // Only those started in the range: e stays.
    store->ClearDownloads(kT + 20, kT + 40);
    all = store->Downloads();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, e);
    EXPECT_EQ(all[1].id, a);
    // Everything done goes; the running one stays.
    store->ClearDownloads(0, 0);
    all = store->Downloads();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, a);
    store->RemoveDownload(a);
    // Removing an id that is already gone is a no-op.
    store->RemoveDownload(a);
    EXPECT_TRUE(store->Downloads().empty());
}

TEST_F(PlacesStore, TextIsKeptAsGivenAndNeverTakenAsSqlOrAWildcard) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    std::string bytes;
    // Bytes 1 through 255 are included, but not NUL, which would end a C string passed to SQLite.
    for (int i = 1; i < 256; ++i) bytes += static_cast<char>(i);  // no NUL; not all valid UTF-8
    // Quotes, semicolons, %, _ and backslash are the characters that would change meaning inside
    // SQL or a LIKE pattern. The near twins 100-percent and axb would match % and _ if those were
    // taken as wildcards.
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"http://q.example/?a='1'", "it's \"quoted\"; DROP TABLE places; --"},
        {"http://p.example/100%", "百分之百 100% 满意"},
        {"http://p.example/100-percent", "100 percent"},
        {"http://u.example/a_b", "a_b"},
        {"http://u.example/axb", "axb"},
        {"http://s.example/back\\slash", "back\\slash"},
        {"http://b.example/" + bytes, bytes + "😀"},
    };
    // Every printable ASCII character is in it, so it is found for any one.
    const std::string binary = pages.back().first;
    // Each visit gets a later time, so AllPlaces and the search results keep a known order.
    int64_t t = kT;
    for (const auto& [address, title] : pages) EXPECT_NE(store->RecordVisit(address, title, ++t).id, 0);

    const std::vector<places::Place> all = store->AllPlaces();
    ASSERT_EQ(all.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(all[i].address, pages[i].first);
        EXPECT_EQ(all[i].title, pages[i].second);
    }

    struct Case {
        std::string query;
        std::vector<std::string> addresses;
    };
    // The binary page was recorded last, so, newest first, it leads every result it is in. If "%"
    // or "_" were taken as wildcards they would match every page, and a backslash taken as an
    // escape would change what follows it.
    const Case cases[] = {
        {"%", {binary, "http://p.example/100%"}},         {"100%", {"http://p.example/100%"}},
        {"_", {binary, "http://u.example/a_b"}},          {"a_b", {"http://u.example/a_b"}},
        {"'", {binary, "http://q.example/?a='1'"}},       {"\"quoted\"", {"http://q.example/?a='1'"}},
        {"\\", {binary, "http://s.example/back\\slash"}}, {"😀", {binary}},
        {"DROP TABLE", {"http://q.example/?a='1'"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const places::Visit& v : store->Visits(0, 0, c.query, 100)) got.push_back(v.address);
        EXPECT_EQ(got, c.addresses) << c.query;
    }

    store->AddFavourite(pages[0].first, pages[0].second, kT);
    store->AddFavourite(pages.back().first, pages.back().second, kT);
    const std::vector<places::Favourite> favourites = store->Favourites();
    ASSERT_EQ(favourites.size(), 2u);
    // Favourites keep the order of adding, so the second one added is at index 1.
    EXPECT_EQ(favourites[1].address, pages.back().first);
    EXPECT_EQ(favourites[1].title, pages.back().second);
    store->AddDownload(pages[0].first, "/tmp/" + bytes, 1, kT);
    ASSERT_EQ(store->Downloads().size(), 1u);
    // The download's file path keeps all 255 bytes as well.
    EXPECT_EQ(store->Downloads()[0].file, "/tmp/" + bytes);
    EXPECT_EQ(store->AllPlaces().size(), pages.size());  // the tables are all still there
}

TEST_F(PlacesStore, ANewFileGetsOurSchemaAndReopeningKeepsEverything) {
    // A file of zero bytes is taken as a new database, not as a damaged one.
    Put(path_, "");  // an empty file is a new database
    {
        auto store = OpenClean();
        ASSERT_NE(store, nullptr);
        store->RecordVisit("http://a.example/", "甲", kT + 1);
        store->RecordVisit("http://a.example/", "甲", kT + 2);
        store->AddFavourite("http://f.example/", "收藏", kT + 3);
        const int64_t d = store->AddDownload("http://a.example/x.doc", "/tmp/x.doc", 9, kT + 4);
        store->UpdateDownload(d, Download::State::Finished, 9, 9, kT + 5);
    }
    // The store stamps its own application id and schema version into the file header. The test
    // for unusable files relies on these to tell foreign and newer files apart.
    EXPECT_EQ(RawInt(path_, "PRAGMA application_id"), 0x51484642);
    EXPECT_EQ(RawInt(path_, "PRAGMA user_version"), places::kSchemaVersion);
    {
        // WAL mode is recorded in the file itself, so a fresh connection reports it after the
        // store has closed.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // A second open of the same file sees the visits, the favourite and the finished download,
    // with their times.
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Summary(*store), "http://a.example/:2@" + std::to_string(kT + 2));
    EXPECT_EQ(TimesOf(store->Visits(0, 0, "", 10)), (std::vector<int64_t>{kT + 2, kT + 1}));
    ASSERT_EQ(store->Favourites().size(), 1u);
    EXPECT_EQ(store->Favourites()[0].title, "收藏");
    ASSERT_EQ(store->Downloads().size(), 1u);
    EXPECT_EQ(store->Downloads()[0].state, Download::State::Finished);
    EXPECT_EQ(store->Downloads()[0].finished, kT + 5);
    EXPECT_EQ(store->Path(), path_);
}

TEST_F(PlacesStore, AnUnusableFileIsKeptAsideWithItsJournalAndANewStoreIsMade) {
    const std::string damaged = "历史记录数据库已损坏";
    const std::string foreign = "历史记录数据库的文件是别的程序的";
    const std::string newer = "历史记录数据库由更新版本的本程序写成";
    // The fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& ch : noise) ch = static_cast<char>(random());

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string why;
    };
    // Each case makes one kind of unusable file and names the reason the notice must start with.
    const Case cases[] = {
        {"random bytes", [&](const std::string& p) { Put(p, noise); }, damaged},
        {"a text file", [&](const std::string& p) { Put(p, "这不是数据库\nnot a database\n"); }, damaged},
        {"another program's database",
         [&](const std::string& p) {
             RawExec(p, "PRAGMA application_id = 12345; CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('n');");
         },
         foreign},
        {"a database without an application id",
         [&](const std::string& p) { RawExec(p, "CREATE TABLE places(x TEXT); INSERT INTO places VALUES('n');"); },
         foreign},
        {"a newer version's file",
         [&](const std::string& p) {
             { Store::Open(p).store->RecordVisit("http://a.example/", "甲", kT); }
             // A real store file whose schema version is raised one above the version this code
             // knows.
             RawExec(p, "PRAGMA user_version = " + std::to_string(places::kSchemaVersion + 1));
         },
         newer},
        {"our file damaged inside",
         [&](const std::string& p) {
             {
                 // 300 visits with 300-byte titles make the file longer than six 4096-byte pages.
                 // The store is closed at the end of this block, before the bytes are read.
                 auto s = Store::Open(p).store;
                 for (int i = 0; i < 300; ++i)
                     s->RecordVisit("http://a.example/" + std::to_string(i), std::string(300, 'x'), kT + i);
             }
             std::string bytes = Get(p);
             ASSERT_GT(bytes.size(), 6u * 4096);
             // This overwrites bytes 12288 to 20479. The header at the start stays intact, so the
             // file still looks like one of ours but its contents are broken.
             for (size_t i = 3 * 4096; i < 5 * 4096; ++i) bytes[i] = 'Z';
             Put(p, bytes);
         },
         damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        // Unlike the range test, the folder is made again here before the file is written into it.
        ASSERT_TRUE(std::filesystem::create_directory(dir_));
        c.make(path_);
        // The made file must stand alone, so the -wal written next is the only journal beside it.
        ASSERT_FALSE(std::filesystem::exists(path_ + "-wal"));
        // The original bytes, to compare with the copy that is moved aside.
        const std::string before = Get(path_);
        // A journal left beside it belongs to it, not to the new file.
        Put(path_ + "-wal", "stale journal of the old file");
        Put(path_ + "-shm", "stale index");

        Store::Opened o = Store::Open(path_);
        ASSERT_NE(o.store, nullptr);
        // The notice is the reason, a fixed phrase, the path of the moved file and a closing
        // phrase. The path is cut out from between the two phrases.
        const std::string head = c.why + "，已另存为 ";
        const std::string tail = "，已新建一个";
        ASSERT_EQ(o.notice.rfind(head, 0), 0u) << o.notice;
        ASSERT_GT(o.notice.size(), head.size() + tail.size());
        ASSERT_EQ(o.notice.substr(o.notice.size() - tail.size()), tail) << o.notice;
        const std::string aside = o.notice.substr(head.size(), o.notice.size() - head.size() - tail.size());
        EXPECT_EQ(aside.rfind(path_ + ".damaged-", 0), 0u) << aside;
        // The file is moved byte for byte, with nothing of the stale journal written into it.
        EXPECT_EQ(Get(aside), before);
        // Leftover journal files must not be applied to the new database. Comparing with the stale
        // text holds whether the files were replaced or removed.
        EXPECT_NE(Get(path_ + "-wal"), "stale journal of the old file");
        EXPECT_NE(Get(path_ + "-shm"), "stale index");

        // The new store works, and is found good when opened again.
        EXPECT_EQ(o.store->AllPlaces().size(), 0u);
        EXPECT_NE(o.store->RecordVisit("http://new.example/", "新", kT).id, 0);
        // Closing the store makes the next Open check the new file again from scratch.
        o.store.reset();
        Store::Opened again = Store::Open(path_);
        EXPECT_EQ(again.notice, "");
        ASSERT_NE(again.store, nullptr);
        EXPECT_EQ(Summary(*again.store), "http://new.example/:1@" + std::to_string(kT));
    }
}

TEST_F(PlacesStore, AnUnusableFileStillOpenElsewhereIsNotMovedFromUnderIt) {
    // A newer copy of the program, still running, with a write of its own
    // not yet checkpointed.
    { Store::Open(path_).store->RecordVisit("http://a.example/", "甲", kT); }
    // The file now claims to be from a newer schema, which this store cannot use.
    RawExec(path_, "PRAGMA user_version = " + std::to_string(places::kSchemaVersion + 1));
    sqlite3* newer = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &newer), SQLITE_OK);
    // With automatic checkpoints off, the insert stays only in the -wal file. Moving the main file
    // alone would therefore lose that write.
    ASSERT_EQ(sqlite3_exec(newer, "PRAGMA wal_autocheckpoint = 0; INSERT INTO favourites VALUES(7, 'x', 'y', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    testing::internal::CaptureStderr();
    Store::Opened o = Store::Open(path_);
    const std::string told = testing::internal::GetCapturedStderr();
    // Because the file is still in use, the store does not move it and offers no store at all. The
    // notice says nothing will be saved this run.
    EXPECT_EQ(o.store, nullptr);
    EXPECT_EQ(o.notice, "历史记录数据库由更新版本的本程序写成，且正被另一个程序使用，本次不保存历史记录、收藏和下载");
    EXPECT_EQ(told.rfind("qinghefang-browser: ", 0), 0u) << told;
    // The problem is written to stderr exactly once, as a single line.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        files += e.path().filename().string().find(".damaged-") == std::string::npos;
    EXPECT_EQ(files, 3u);  // the file, its -wal and -shm, none moved

    // Once the other copy is gone, the file is moved aside as usual, with
    // the other copy's last write in it.
    sqlite3_close(newer);
    o = Store::Open(path_);
    ASSERT_NE(o.store, nullptr);
    const std::string head = "历史记录数据库由更新版本的本程序写成，已另存为 ";
    ASSERT_EQ(o.notice.rfind(head, 0), 0u) << o.notice;
    // The path runs from the end of the reason up to the closing phrase.
    const std::string aside = o.notice.substr(head.size(), o.notice.find("，已新建一个") - head.size());
    // The moved file holds the favourite the other connection wrote, which shows its write went
    // with it.
    EXPECT_EQ(RawInt(aside, "SELECT id FROM favourites"), 7);
}

TEST_F(PlacesStore, AFileThatCannotBeMadeGivesNoStoreAndSaysSo) {
    Put(dir_ + "/file", "a file where a folder should be");
    testing::internal::CaptureStderr();
    // The parent of this path is a regular file, so no database can be made there.
    Store::Opened o = Store::Open(dir_ + "/file/places.sqlite");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(o.store, nullptr);
    EXPECT_EQ(o.notice.rfind("历史记录数据库无法打开", 0), 0u) << o.notice;
    EXPECT_EQ(told.rfind("qinghefang-browser: ", 0), 0u) << told;
    // The file in the way is left untouched.
    EXPECT_EQ(Get(dir_ + "/file"), "a file where a folder should be");
}

TEST_F(PlacesStore, AFailedWriteIsToldOnceLosesNothingElseAndTheStoreGoesOn) {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->RecordVisit("http://kept.example/", "留着", kT);
    ASSERT_NE(store->AddDownload("http://d.example/", "/tmp/d", 1, kT), 0);
    // Another hand takes the tables away under the running store.
    RawExec(path_, "DROP TABLE visits; DROP TABLE downloads;");
    std::vector<std::string> heard;
    // Each failure is reported through this callback with its reason.
    store->onFailed = [&](const std::string& why) { heard.push_back(why); };

    testing::internal::CaptureStderr();
    // Three calls, each failing on a missing table. RecordVisit then returns a place with id 0,
    // AddDownload returns 0 and Downloads returns an empty list.
    const places::Place lost = store->RecordVisit("http://lost.example/", "丢", kT + 1);
    const int64_t download = store->AddDownload("http://d.example/2", "/tmp/d2", 1, kT + 1);
    const std::vector<Download> downloads = store->Downloads();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lost.id, 0);
    EXPECT_EQ(download, 0);
    EXPECT_TRUE(downloads.empty());
    // One line for each failure, each ours.
    size_t lines = 0;
    // Counts each occurrence of the prefix, and ++at moves the search past the one just found.
    for (size_t at = 0; (at = told.find("qinghefang-browser: ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 3u) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 3) << told;
    // And each handed on with SQLite's reason, for the losses to be told.
    ASSERT_EQ(heard.size(), 3u);
    // The reason carries SQLite's own message about the missing table.
    EXPECT_NE(heard[0].find("no such table"), std::string::npos) << heard[0];
    // The visit was one transaction: its place was not kept without it.
    std::vector<std::string> addresses;
    for (const places::Place& p : store->AllPlaces()) addresses.push_back(p.address);
    // The new place was rolled back with its visit, so only the earlier place is listed.
    EXPECT_EQ(addresses, std::vector<std::string>{"http://kept.example/"});
    // What does not need those tables still works.
    EXPECT_NE(store->AddFavourite("http://f.example/", "收藏", kT + 2), 0);
    EXPECT_TRUE(store->IsFavourite("http://f.example/"));
}

TEST_F(PlacesStore, AFavouriteTheKeeperCannotWriteHoldsForTheRunAndIsSaidNotKept) {
    std::vector<std::string> heard;
    places::PlacesKeeper keeper(path_);
    keeper.onWriteFailed = [&](const std::string& why) { heard.push_back(why); };
    bool kept = false;
    // The toggle returns true, and kept reports whether the change was also written to the file.
    EXPECT_TRUE(keeper.ToggleFavourite("http://kept.example/", "留着", &kept));
    EXPECT_TRUE(kept);
    // The count is read through a separate connection, so it shows the favourite really reached
    // the file.
    EXPECT_EQ(RawInt(path_, "SELECT count(*) FROM favourites"), 1);
    EXPECT_TRUE(heard.empty());
    // Another hand takes the table away: the next one cannot be written.
    RawExec(path_, "DROP TABLE favourites;");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(keeper.ToggleFavourite("http://lost.example/", "丢", &kept));
    // The failure message is captured and dropped to keep the test output quiet.
    testing::internal::GetCapturedStderr();
    // The write failed, so kept is false and the callback heard about it.
    EXPECT_FALSE(kept);
    EXPECT_FALSE(heard.empty());
    // For this run it is one.
    EXPECT_TRUE(keeper.IsFavourite("http://lost.example/"));
}

TEST_F(PlacesStore, TwoRunningCopiesShareTheFileAndAWriterWaitsForTheOther) {
    auto first = OpenClean();
    auto second = OpenClean();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->RecordVisit("http://one.example/", "一", kT + 1);
    // The second store sees the first one's visit at once, through the shared file.
    ASSERT_EQ(second->Visits(0, 0, "", 10).size(), 1u);
    EXPECT_EQ(second->Visits(0, 0, "", 10)[0].address, "http://one.example/");

    // Nothing may be written to stderr by anything up to the end of the wait below, because
    // waiting for a lock is not a failure.
    testing::internal::CaptureStderr();
    // The two stores take turns on one address, with times from kT + 10 to kT + 109. Every write
    // must succeed, giving 100 visits.
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(first->RecordVisit("http://shared.example/", "共用", kT + 10 + 2 * i).id, 0);
        EXPECT_NE(second->RecordVisit("http://shared.example/", "共用", kT + 11 + 2 * i).id, 0);
    }
    second->AddFavourite("http://fav.example/", "收藏", kT);
    EXPECT_TRUE(first->IsFavourite("http://fav.example/"));

    // A third connection holds the write lock for a while: the store's write
    // waits for it instead of failing.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the COMMIT.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other thread releases the lock after 300 ms.
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    const auto start = std::chrono::steady_clock::now();
    // The write blocks until the COMMIT and then succeeds. Checking for at least 250 ms leaves
    // room for timer jitter.
    const places::Place waited = first->RecordVisit("http://waited.example/", "等", kT + 500);
    const auto took = std::chrono::steady_clock::now() - start;
    release.join();
    // The connection is closed only after the thread that uses it has been joined.
    sqlite3_close(holder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(waited.id, 0);
    EXPECT_GE(took, std::chrono::milliseconds(250));

    // Both stores list the same three places in the order they were made: one, then shared, then
    // waited.
    for (Store* s : {first.get(), second.get()}) {
        const std::vector<places::Place> all = s->AllPlaces();
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[1].address, "http://shared.example/");
        EXPECT_EQ(all[1].visits, 100);
        // The latest of the alternating visits is the second store's last one: 11 + 2 * 49 = 109.
        EXPECT_EQ(all[1].lastVisit, kT + 109);
    }
}

}  // namespace
