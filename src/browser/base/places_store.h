// The browser's own database: the history of visited pages, the
// favourites and the list of downloads, in one SQLite file in the program's
// data folder. WAL journal, a schema version with migrations, each write a
// short transaction. A damaged or foreign file is moved aside and a new one
// made; a second running copy of the program waits for the first's writes
// (busy timeout) and never corrupts the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;

namespace places {

inline constexpr int kSchemaVersion = 1;

// Times are microseconds since the Unix epoch (g_get_real_time()).
struct Place {
    int64_t id = 0;
    std::string address;
    std::string title;
    int64_t visits = 0;
    int64_t lastVisit = 0;
};

struct Visit {
    int64_t id = 0;
    int64_t place = 0;
    std::string address;
    std::string title;
    int64_t time = 0;
};

struct Favourite {
    int64_t id = 0;
    std::string address;
    std::string title;
    int64_t added = 0;
};

struct Download {
    enum class State { Running = 0, Finished = 1, Failed = 2, Cancelled = 3 };
    int64_t id = 0;
    std::string address;  // where it came from
    std::string file;     // where it is saved (a path)
    State state = State::Running;
    int64_t size = 0;      // bytes expected, 0 when unknown
    int64_t received = 0;  // bytes so far
    int64_t started = 0;
    int64_t finished = 0;  // 0 while running
};

class Store {
  public:
    struct Opened {
        // Null when no usable file could be opened or made (it cannot be
        // written, or a file that cannot be used is still open in another
        // program); the notice says so.
        std::unique_ptr<Store> store;
        // What the user must be told once (the old file was damaged or of
        // another program and was kept aside as ...); empty when all is well.
        std::string notice;
    };
    // Opens (or makes) the database at `path`.
    static Opened Open(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // ---- History ----
    // A visit to a top-level page the user saw. Returns the place, with its
    // count and time updated (id 0 when the write failed). An empty title
    // keeps the one the place has: the page's title often comes later.
    Place RecordVisit(const std::string& address, const std::string& title, int64_t time);
    // The page's title came (or changed) after the visit was recorded.
    void SetTitle(const std::string& address, const std::string& title);
    // Visits newest first, between `from` and `to` (inclusive; 0 for no
    // bound), whose address or title contains `query` (any case for ASCII
    // letters; empty for all), at most `limit`.
    std::vector<Visit> Visits(int64_t from, int64_t to, const std::string& query, size_t limit) const;
    void DeleteVisit(int64_t visitId);
    // Deletes the visits between `from` and `to`, and the places left
    // without visits (unless they are favourites' addresses).
    void DeleteVisits(int64_t from, int64_t to);
    // Every place with at least one visit, for the completion index.
    std::vector<Place> AllPlaces() const;

    // ---- Favourites ----
    bool IsFavourite(const std::string& address) const;
    // Adds, or does nothing when it is one already; returns its id (0 when
    // the write failed).
    int64_t AddFavourite(const std::string& address, const std::string& title, int64_t time);
    void RemoveFavourite(const std::string& address);
    void RenameFavourite(int64_t id, const std::string& title);
    // In the order they were added.
    std::vector<Favourite> Favourites() const;

    // ---- Downloads ----
    int64_t AddDownload(const std::string& address, const std::string& file, int64_t size, int64_t started);
    void UpdateDownload(int64_t id, Download::State state, int64_t received, int64_t size, int64_t finished);
    void SetDownloadFile(int64_t id, const std::string& file);
    // Newest first.
    std::vector<Download> Downloads() const;
    void RemoveDownload(int64_t id);
    // Removes the finished, failed and cancelled downloads started between
    // `from` and `to` (0 for no bound); running ones stay.
    void ClearDownloads(int64_t from, int64_t to);

    const std::string& Path() const { return path_; }
    // Told each time a statement fails (told on stderr too), with SQLite's reason.
    std::function<void(const std::string& why)> onFailed;

  private:
    class Statement;
    class Transaction;

    Store(sqlite3* db, std::string path);
    // The prepared statement for `sql`, made on first use and kept; `sql`
    // must be a string literal, whose address is the key. Null (and told)
    // when it cannot be prepared.
    sqlite3_stmt* Prepare(const char* sql) const;
    // Tells on stderr that `what` failed, with SQLite's reason.
    void Fail(const char* what) const;

    sqlite3* db_;
    std::string path_;
    mutable std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// Finds pages for text typed into the address box, fast enough to answer
// every key press over 100,000 places: held in memory, built from the store
// at start and kept up to date by the caller.
class CompletionIndex {
  public:
    struct Suggestion {
        std::string address;
        std::string title;
        bool favourite = false;
    };

    // Forgets every place and favourite.
    void Clear();
    // Adds a place or updates the one with the same address.
    void Put(const Place& place);
    void Remove(const std::string& address);
    void SetFavourites(const std::vector<Favourite>& favourites);

    // The suggestions for `typed` (trimmed; empty gives none): the
    // favourites whose address or title contains it first, then the places,
    // best first: more visits and more recent visits rank higher (a visit
    // counts less the older it is, halving every `kHalfLifeDays` days,
    // counted from `now`). Matching ignores the case of ASCII letters and
    // finds any part of the address after its scheme and of the title,
    // Chinese included. At most `limit`; a favourite is not listed twice.
    std::vector<Suggestion> Query(const std::string& typed, size_t limit, int64_t now) const;
    static constexpr double kHalfLifeDays = 14.0;

    size_t Size() const;

  private:
    struct Entry {
        std::string address;
        std::string title;
        // What the typed text is looked for in: the address without its
        // scheme and "www.", a newline, and the title, ASCII letters in
        // lower case.
        std::string folded;
        int64_t visits = 0;
        int64_t lastVisit = 0;
        double logVisits = 0;  // log2(visits), for the ranking
    };
    static Entry Make(const std::string& address, const std::string& title, int64_t visits, int64_t lastVisit);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byAddress_;  // an address's index in entries_
    std::vector<Entry> favourites_;
};

}  // namespace places
