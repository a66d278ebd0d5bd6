#include "browser/base/places_store.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

#include "browser/base/whole_file.h"

namespace places {

namespace {

// Written into the file's header, so that a file of another program found
// under our name is told apart from ours ("QHFB").
constexpr int64_t kApplicationId = 0x51484642;
// A second running copy of the program waits this long for the first's
// write to end instead of failing at once.
constexpr int kBusyTimeoutMs = 5000;

// The schema's steps: kMigrations[n] takes a file from version n to n + 1,
// in one transaction with the new version number, so that a file is always
// at one version or the next, never half-way.
constexpr const char* kMigrations[] = {
    // 0 -> 1: the first schema. The visits of a place are counted in the
    // place as well, for the address box, which reads every place at start.
    // visits(place, time) serves both a place's visits and its latest one.
    "CREATE TABLE places("
    "  id INTEGER PRIMARY KEY,"
    "  address TEXT UNIQUE NOT NULL,"
    "  title TEXT NOT NULL DEFAULT '',"
    "  visits INTEGER NOT NULL DEFAULT 0,"
    "  last_visit INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE visits("
    "  id INTEGER PRIMARY KEY,"
    "  place INTEGER NOT NULL REFERENCES places(id) ON DELETE CASCADE,"
    "  time INTEGER NOT NULL);"
    "CREATE INDEX visits_time ON visits(time);"
    "CREATE INDEX visits_place ON visits(place, time);"
    "CREATE TABLE favourites("
    "  id INTEGER PRIMARY KEY,"
    "  address TEXT UNIQUE NOT NULL,"
    "  title TEXT NOT NULL,"
    "  added INTEGER NOT NULL);"
    "CREATE TABLE downloads("
    "  id INTEGER PRIMARY KEY,"
    "  address TEXT NOT NULL,"
    "  file TEXT NOT NULL,"
    "  state INTEGER NOT NULL,"
    "  size INTEGER NOT NULL,"
    "  received INTEGER NOT NULL,"
    "  started INTEGER NOT NULL,"
    "  finished INTEGER NOT NULL);",
};
static_assert(std::size(kMigrations) == kSchemaVersion, "one step for each version");

// What opening found.
enum class Verdict { Usable, Damaged, Foreign, Newer, Failed };

struct Checked {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Failed;
    std::string detail;  // why, for the log
};

// A damaged file says so in the result code of whatever first reads it.
Verdict VerdictOf(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged : Verdict::Failed;
}

// Runs a statement that gives at most one value. SQLITE_OK with no row
// leaves `out` as it is.
int ReadOne(sqlite3* db, const char* sql, int64_t* number, std::string* text) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (number) *number = sqlite3_column_int64(s, 0);
        if (text) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            *text = p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

int Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// Brings the file up to kSchemaVersion. Each step takes the write lock
// first and reads the version again under it: a second copy of the program
// starting at the same moment finds the step done and skips it.
int Migrate(sqlite3* db) {
    for (int from = 0; from < kSchemaVersion; ++from) {
        int rc = Exec(db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        int64_t version = 0;
        rc = ReadOne(db, "PRAGMA user_version", &version, nullptr);
        if (rc == SQLITE_OK && version <= from) {
            rc = Exec(db, kMigrations[from]);
            if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version = " + std::to_string(from + 1));
            if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
        }
        if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
            return rc;
        }
    }
    return SQLITE_OK;
}

// Opens the file at `path` and finds whether it can be used as it is; when
// it can, it is set up and brought to the current schema.
Checked OpenAndCheck(const std::string& path) {
    Checked c;
    // History is private: the file (and so its -wal and -shm, which take the
    // main file's mode) is made readable by the user alone.
    const int fd = g_open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        c.detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return c;
    }
    c.db = db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    auto failed = [&](int code) {
        c.verdict = VerdictOf(code);
        c.detail = sqlite3_errmsg(db);
        return c;
    };

    int64_t application = 0;
    int64_t version = 0;
    int64_t objects = 0;
    if ((rc = ReadOne(db, "PRAGMA application_id", &application, nullptr)) != SQLITE_OK) return failed(rc);
    if ((rc = ReadOne(db, "PRAGMA user_version", &version, nullptr)) != SQLITE_OK) return failed(rc);
    if ((rc = ReadOne(db, "SELECT count(*) FROM sqlite_master", &objects, nullptr)) != SQLITE_OK) return failed(rc);
    // A file of ours has our number; an empty SQLite file (or none) is a new
    // one. Anything else was made by someone else.
    if (application != kApplicationId && (application != 0 || version != 0 || objects != 0)) {
        c.verdict = Verdict::Foreign;
        c.detail = "application_id " + std::to_string(application) + ", user_version " + std::to_string(version);
        return c;
    }
    if (version > kSchemaVersion) {
        c.verdict = Verdict::Newer;
        c.detail = "schema version " + std::to_string(version);
        return c;
    }
    // Reads every page, so that damage is found now rather than by some
    // later write that would then be lost.
    std::string check;
    if ((rc = ReadOne(db, "PRAGMA quick_check", nullptr, &check)) != SQLITE_OK) return failed(rc);
    if (check != "ok") {
        // Its findings come one to a line; the log takes one line.
        c.verdict = Verdict::Damaged;
        for (char ch : check) c.detail += ch == '\n' ? std::string("; ") : std::string(1, ch);
        return c;
    }

    std::string mode;
    if ((rc = ReadOne(db, "PRAGMA journal_mode = WAL", nullptr, &mode)) != SQLITE_OK) return failed(rc);
    if (mode != "wal") {
        // Still safe, in the rollback journal; only a second copy waits longer.
        std::fprintf(stderr, "qinghefang-browser: the history database %s keeps journal mode %s\n", path.c_str(),
                     mode.c_str());
    }
    // In WAL mode NORMAL loses at most the last writes on a power cut, never
    // the file.
    if ((rc = Exec(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return failed(rc);
    if ((rc = Exec(db, "PRAGMA foreign_keys = ON")) != SQLITE_OK) return failed(rc);
    if ((rc = Migrate(db)) != SQLITE_OK) return failed(rc);
    c.verdict = Verdict::Usable;
    return c;
}

// The files SQLite keeps beside the main one go with it: a journal left
// beside the new file would be played into it. The journals are moved to
// the kept file's name, where SQLite finds them with it; the shared-memory
// index is only a cache of the -wal and is removed. False when a journal
// is still there.
bool MoveCompanions(const std::string& path, const std::string& aside) {
    bool clear = true;
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string from = path + suffix;
        if (!g_file_test(from.c_str(), G_FILE_TEST_EXISTS)) continue;
        const std::string to = aside + suffix;
        if (!g_file_test(to.c_str(), G_FILE_TEST_EXISTS) && g_rename(from.c_str(), to.c_str()) == 0) continue;
        if (!wholefile::KeepAside(from).empty()) continue;
        if (g_unlink(from.c_str()) != 0) clear = false;
    }
    g_unlink((path + "-shm").c_str());
    return clear;
}

std::string Why(Verdict v) {
    switch (v) {
        case Verdict::Foreign: return "历史记录数据库的文件是别的程序的";
        case Verdict::Newer: return "历史记录数据库由更新版本的本程序写成";
        default: return "历史记录数据库已损坏";
    }
}

Download::State StateOf(int64_t v) {
    switch (v) {
        case 0: return Download::State::Running;
        case 1: return Download::State::Finished;
        case 3: return Download::State::Cancelled;
        default: return Download::State::Failed;
    }
}

// A bound of 0 is no bound.
int64_t From(int64_t from) { return from == 0 ? std::numeric_limits<int64_t>::min() : from; }
int64_t To(int64_t to) { return to == 0 ? std::numeric_limits<int64_t>::max() : to; }

}  // namespace

// One use of a cached statement: bound, stepped, and reset when it ends, so
// that no read stays open and no bound text is kept.
class Store::Statement {
  public:
    Statement(const Store& store, const char* sql) : store_(store), sql_(sql), s_(store.Prepare(sql)) {}
    ~Statement() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const std::string& v) {
        if (s_ && !failed_) Check(sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        if (s_ && !failed_) Check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    // The next row: false at the end, and when it failed (told once).
    bool Row() {
        if (!s_ || failed_ || done_) return false;
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        done_ = true;
        if (rc != SQLITE_DONE) Check(rc);
        return false;
    }
    // Steps to the end; false when it failed.
    bool Run() {
        while (Row()) {
        }
        return Ok();
    }
    bool Ok() const { return s_ && !failed_; }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

  private:
    void Check(int rc) {
        if (rc == SQLITE_OK) return;
        failed_ = true;
        store_.Fail(sql_);
    }

    const Store& store_;
    const char* sql_;
    sqlite3_stmt* s_;
    bool failed_ = false;
    bool done_ = false;
};

// A write transaction, taken at once (IMMEDIATE) so that a second copy of
// the program waits at the start rather than failing half-way. Rolled back
// unless committed.
class Store::Transaction {
  public:
    explicit Transaction(const Store& store) : store_(store) { ok_ = Statement(store, "BEGIN IMMEDIATE").Run(); }
    ~Transaction() {
        if (ok_ && !committed_ && !sqlite3_get_autocommit(store_.db_)) Statement(store_, "ROLLBACK").Run();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Ok() const { return ok_; }
    bool Commit() {
        if (!ok_) return false;
        committed_ = Statement(store_, "COMMIT").Run();
        return committed_;
    }

  private:
    const Store& store_;
    bool ok_ = false;
    bool committed_ = false;
};

Store::Opened Store::Open(const std::string& path) {
    Opened out;
    gchar* folder = g_path_get_dirname(path.c_str());
    g_mkdir_with_parents(folder, 0700);
    g_free(folder);

    Checked c = OpenAndCheck(path);
    if (c.verdict == Verdict::Usable) {
        out.store.reset(new Store(c.db, path));
        return out;
    }
    sqlite3_close(c.db);
    if (c.verdict == Verdict::Failed) {
        std::fprintf(stderr, "qinghefang-browser: cannot open the history database %s (%s)\n", path.c_str(),
                     c.detail.c_str());
        out.notice = "历史记录数据库无法打开（" + c.detail + "），本次不保存历史记录、收藏和下载";
        return out;
    }

    const std::string why = Why(c.verdict);
    // SQLite removes the -wal when the last connection to a file closes: one
    // still there means another program (a newer copy of this one, say)
    // has the file open. Moved under it, its next writes would go to the
    // kept file, and its -wal would be taken for the new file's.
    if (g_file_test((path + "-wal").c_str(), G_FILE_TEST_EXISTS)) {
        std::fprintf(stderr, "qinghefang-browser: the history database %s cannot be used (%s) and is open elsewhere\n",
                     path.c_str(), c.detail.c_str());
        out.notice = why + "，且正被另一个程序使用，本次不保存历史记录、收藏和下载";
        return out;
    }
    const std::string aside = wholefile::KeepAside(path);
    std::fprintf(stderr, "qinghefang-browser: the history database %s cannot be used (%s)%s%s\n", path.c_str(),
                 c.detail.c_str(), aside.empty() ? "; it cannot be moved aside" : "; kept as ", aside.c_str());
    if (aside.empty() || !MoveCompanions(path, aside)) {
        out.notice = why + "，且无法移开，本次不保存历史记录、收藏和下载";
        return out;
    }
    Checked fresh = OpenAndCheck(path);
    if (fresh.verdict != Verdict::Usable) {
        sqlite3_close(fresh.db);
        std::fprintf(stderr, "qinghefang-browser: cannot make a new history database %s (%s)\n", path.c_str(),
                     fresh.detail.c_str());
        out.notice = why + "，已另存为 " + aside + "，但无法新建一个（" + fresh.detail + "），本次不保存历史记录";
        return out;
    }
    out.store.reset(new Store(fresh.db, path));
    out.notice = why + "，已另存为 " + aside + "，已新建一个";
    return out;
}

Store::Store(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Store::~Store() {
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    // Keeps the planner's statistics fresh; cheap when there is nothing to do.
    Exec(db_, "PRAGMA optimize");
    sqlite3_close(db_);
}

sqlite3_stmt* Store::Prepare(const char* sql) const {
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        Fail(sql);
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.emplace(sql, s);
    return s;
}

void Store::Fail(const char* what) const {
    const std::string why = sqlite3_errmsg(db_);
    std::fprintf(stderr, "qinghefang-browser: the history database %s: \"%s\" failed (%s)\n", path_.c_str(), what,
                 why.c_str());
    if (onFailed) onFailed(why);
}

// ---- History ----

Place Store::RecordVisit(const std::string& address, const std::string& title, int64_t time) {
    Place failed{0, address, title, 0, time};
    Transaction t(*this);
    if (!t.Ok()) return failed;
    Place place;
    {
        Statement s(*this,
                    "INSERT INTO places(address, title, visits, last_visit) VALUES(?1, ?2, 1, ?3) "
                    "ON CONFLICT(address) DO UPDATE SET "
                    "title = CASE WHEN excluded.title = '' THEN title ELSE excluded.title END, "
                    "visits = visits + 1, last_visit = max(last_visit, excluded.last_visit) "
                    "RETURNING id, title, visits, last_visit");
        s.Bind(1, address).Bind(2, title).Bind(3, time);
        if (!s.Row()) return failed;
        place = Place{s.Int(0), address, s.Text(1), s.Int(2), s.Int(3)};
        if (!s.Run()) return failed;
    }
    Statement v(*this, "INSERT INTO visits(place, time) VALUES(?1, ?2)");
    if (!v.Bind(1, place.id).Bind(2, time).Run()) return failed;
    if (!t.Commit()) return failed;
    return place;
}

void Store::SetTitle(const std::string& address, const std::string& title) {
    Statement(*this, "UPDATE places SET title = ?2 WHERE address = ?1").Bind(1, address).Bind(2, title).Run();
}

std::vector<Visit> Store::Visits(int64_t from, int64_t to, const std::string& query, size_t limit) const {
    std::vector<Visit> out;
    // LIKE ignores the case of ASCII letters; its wildcards and the escape
    // character itself are made literal.
    std::string pattern = "%";
    for (char ch : query) {
        if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
        pattern += ch;
    }
    pattern += '%';
    // Newest first along the index on time, stopping at the limit.
    Statement s(*this,
                "SELECT v.id, v.place, p.address, p.title, v.time FROM visits v JOIN places p ON p.id = v.place "
                "WHERE v.time BETWEEN ?1 AND ?2 "
                "AND (?3 = '' OR p.address LIKE ?4 ESCAPE '\\' OR p.title LIKE ?4 ESCAPE '\\') "
                "ORDER BY v.time DESC, v.id DESC LIMIT ?5");
    const auto most = static_cast<int64_t>(std::min<size_t>(limit, std::numeric_limits<int64_t>::max()));
    s.Bind(1, From(from)).Bind(2, To(to)).Bind(3, query).Bind(4, pattern).Bind(5, most);
    while (s.Row()) out.push_back(Visit{s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Int(4)});
    return out;
}

void Store::DeleteVisit(int64_t visitId) {
    Transaction t(*this);
    if (!t.Ok()) return;
    int64_t place = 0;
    {
        Statement s(*this, "SELECT place FROM visits WHERE id = ?1");
        s.Bind(1, visitId);
        if (!s.Row()) return;
        place = s.Int(0);
    }
    if (!Statement(*this, "DELETE FROM visits WHERE id = ?1").Bind(1, visitId).Run()) return;
    if (!Statement(*this,
                   "UPDATE places SET visits = (SELECT count(*) FROM visits WHERE place = ?1), "
                   "last_visit = (SELECT coalesce(max(time), 0) FROM visits WHERE place = ?1) WHERE id = ?1")
             .Bind(1, place)
             .Run())
        return;
    if (!Statement(*this,
                   "DELETE FROM places WHERE id = ?1 AND visits = 0 "
                   "AND address NOT IN (SELECT address FROM favourites)")
             .Bind(1, place)
             .Run())
        return;
    t.Commit();
}

void Store::DeleteVisits(int64_t from, int64_t to) {
    Transaction t(*this);
    if (!t.Ok()) return;
    // The places that lose visits are counted again from the visits they
    // keep, before those in the range go.
    if (!Statement(*this,
                   "UPDATE places SET "
                   "visits = (SELECT count(*) FROM visits WHERE place = places.id AND time NOT BETWEEN ?1 AND ?2), "
                   "last_visit = (SELECT coalesce(max(time), 0) FROM visits "
                   "WHERE place = places.id AND time NOT BETWEEN ?1 AND ?2) "
                   "WHERE id IN (SELECT place FROM visits WHERE time BETWEEN ?1 AND ?2)")
             .Bind(1, From(from))
             .Bind(2, To(to))
             .Run())
        return;
    if (!Statement(*this, "DELETE FROM visits WHERE time BETWEEN ?1 AND ?2").Bind(1, From(from)).Bind(2, To(to)).Run())
        return;
    if (!Statement(*this, "DELETE FROM places WHERE visits = 0 AND address NOT IN (SELECT address FROM favourites)")
             .Run())
        return;
    t.Commit();
}

std::vector<Place> Store::AllPlaces() const {
    std::vector<Place> out;
    Statement s(*this, "SELECT id, address, title, visits, last_visit FROM places WHERE visits > 0 ORDER BY id");
    while (s.Row()) out.push_back(Place{s.Int(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4)});
    return out;
}

// ---- Favourites ----

bool Store::IsFavourite(const std::string& address) const {
    Statement s(*this, "SELECT 1 FROM favourites WHERE address = ?1");
    return s.Bind(1, address).Row();
}

int64_t Store::AddFavourite(const std::string& address, const std::string& title, int64_t time) {
    Transaction t(*this);
    if (!t.Ok()) return 0;
    if (!Statement(*this,
                   "INSERT INTO favourites(address, title, added) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(address) DO NOTHING")
             .Bind(1, address)
             .Bind(2, title)
             .Bind(3, time)
             .Run())
        return 0;
    int64_t id = 0;
    {
        Statement s(*this, "SELECT id FROM favourites WHERE address = ?1");
        if (!s.Bind(1, address).Row()) return 0;
        id = s.Int(0);
    }
    return t.Commit() ? id : 0;
}

void Store::RemoveFavourite(const std::string& address) {
    Transaction t(*this);
    if (!t.Ok()) return;
    if (!Statement(*this, "DELETE FROM favourites WHERE address = ?1").Bind(1, address).Run()) return;
    // A place kept only because it was a favourite goes with it.
    if (!Statement(*this, "DELETE FROM places WHERE address = ?1 AND visits = 0").Bind(1, address).Run()) return;
    t.Commit();
}

void Store::RenameFavourite(int64_t id, const std::string& title) {
    Statement(*this, "UPDATE favourites SET title = ?2 WHERE id = ?1").Bind(1, id).Bind(2, title).Run();
}

std::vector<Favourite> Store::Favourites() const {
    std::vector<Favourite> out;
    // Ids grow as favourites are added: their order is the order of adding,
    // whatever the clock said.
    Statement s(*this, "SELECT id, address, title, added FROM favourites ORDER BY id");
    while (s.Row()) out.push_back(Favourite{s.Int(0), s.Text(1), s.Text(2), s.Int(3)});
    return out;
}

// ---- Downloads ----

int64_t Store::AddDownload(const std::string& address, const std::string& file, int64_t size, int64_t started) {
    Statement s(*this,
                "INSERT INTO downloads(address, file, state, size, received, started, finished) "
                "VALUES(?1, ?2, 0, ?3, 0, ?4, 0) RETURNING id");
    s.Bind(1, address).Bind(2, file).Bind(3, size).Bind(4, started);
    if (!s.Row()) return 0;
    const int64_t id = s.Int(0);
    return s.Run() ? id : 0;
}

void Store::UpdateDownload(int64_t id, Download::State state, int64_t received, int64_t size, int64_t finished) {
    Statement(*this, "UPDATE downloads SET state = ?2, received = ?3, size = ?4, finished = ?5 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, static_cast<int64_t>(state))
        .Bind(3, received)
        .Bind(4, size)
        .Bind(5, finished)
        .Run();
}

void Store::SetDownloadFile(int64_t id, const std::string& file) {
    Statement(*this, "UPDATE downloads SET file = ?2 WHERE id = ?1").Bind(1, id).Bind(2, file).Run();
}

std::vector<Download> Store::Downloads() const {
    std::vector<Download> out;
    Statement s(*this,
                "SELECT id, address, file, state, size, received, started, finished FROM downloads "
                "ORDER BY started DESC, id DESC");
    while (s.Row()) {
        out.push_back(
            Download{s.Int(0), s.Text(1), s.Text(2), StateOf(s.Int(3)), s.Int(4), s.Int(5), s.Int(6), s.Int(7)});
    }
    return out;
}

void Store::RemoveDownload(int64_t id) { Statement(*this, "DELETE FROM downloads WHERE id = ?1").Bind(1, id).Run(); }

void Store::ClearDownloads(int64_t from, int64_t to) {
    Statement(*this, "DELETE FROM downloads WHERE state <> 0 AND started BETWEEN ?1 AND ?2")
        .Bind(1, From(from))
        .Bind(2, To(to))
        .Run();
}

}  // namespace places
