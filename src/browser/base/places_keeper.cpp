/*
 * PlacesKeeper sits in front of the SQLite Store. It keeps the places and favourites in memory and
 * mirrors them into the completion index. Small writes wait in `writes_`, and RunWrites carries
 * them out one per idle turn of GLib's loop. Every read, and every direct change to the store,
 * runs Flush first so that it comes after the writes already waiting, in order. Deletions then
 * Reload the memory from the store. Without a store, writes are dropped and reads come back empty,
 * or as the in-memory favourites.
 */
#include "browser/base/places_keeper.h"

#include <algorithm>

namespace places {

// When Store::Open gives no store, only the notice is kept, and the keeper works in memory for
// this run.
PlacesKeeper::PlacesKeeper(const std::string& path) {
    Store::Opened opened = Store::Open(path);
    store_ = std::move(opened.store);
    notice_ = std::move(opened.notice);
    if (store_)
        store_->onFailed = [this](const std::string& why) {
            ++failures_;
            if (onWriteFailed) onWriteFailed(why);
        };
    Reload();
}

void PlacesKeeper::Reload() {
    if (!store_) return;
    index_.Clear();
    places_.clear();
    // AllPlaces returns only places with at least one visit, so a place kept only because it is a
    // favourite is not in the index.
    for (Place& p : store_->AllPlaces()) {
        index_.Put(p);
        places_.emplace(p.address, std::move(p));
    }
    favourites_ = store_->Favourites();
    index_.SetFavourites(favourites_);
}

std::vector<Visit> PlacesKeeper::Visits(int64_t from, int64_t to, const std::string& query, size_t limit) {
    // Flushing first lets a page visited a moment ago appear in the list.
    Flush();
    return store_ ? store_->Visits(from, to, query, limit) : std::vector<Visit>{};
}

void PlacesKeeper::DeleteVisit(int64_t visitId) {
    if (!store_) return;
    // Flushing first stops a visit still waiting in the queue from being written after the
    // deletion and bringing it back. Reload then drops deleted places from the completion list.
    Flush();
    store_->DeleteVisit(visitId);
    Reload();
}

void PlacesKeeper::DeleteVisits(int64_t from, int64_t to) {
    if (!store_) return;
    Flush();
    store_->DeleteVisits(from, to);
    Reload();
}

std::vector<Favourite> PlacesKeeper::Favourites() {
    // Without a store, the favourites toggled during this run are the whole list.
    if (!store_) return favourites_;
    Flush();
    favourites_ = store_->Favourites();
    return favourites_;
}

void PlacesKeeper::RemoveFavourite(int64_t id) {
    if (!store_) return;
    Flush();
    // The store removes favourites by address, so the id is turned into an address first. An
    // unknown id removes nothing, but the keeper still reloads.
    for (const Favourite& f : store_->Favourites())
        if (f.id == id) store_->RemoveFavourite(f.address);
    Reload();
}

void PlacesKeeper::RenameFavourite(int64_t id, const std::string& title) {
    if (!store_ || title.empty()) return;
    Flush();
    store_->RenameFavourite(id, title);
    Reload();
}

PlacesKeeper::~PlacesKeeper() {
    // The idle source goes first so RunWrites cannot run on a keeper being destroyed; the writes
    // still waiting then run at once.
    if (source_) g_source_remove(source_);
    source_ = 0;
    Flush();
}

bool PlacesKeeper::Recorded(const std::string& address) {
    return g_str_has_prefix(address.c_str(), "http://") || g_str_has_prefix(address.c_str(), "https://");
}

void PlacesKeeper::Visited(const std::string& address, int64_t time) {
    // The index sees the visit at once; the store gets it later. The title captured here is the
    // one known so far, which is "" for a new place, and the store keeps an existing title when
    // handed "".
    if (!Recorded(address)) return;
    Place& p = places_[address];
    p.address = address;
    ++p.visits;
    p.lastVisit = time;
    index_.Put(p);
    const std::string title = p.title;
    Later([address, title, time](Store& s) { s.RecordVisit(address, title, time); });
}

void PlacesKeeper::Titled(const std::string& address, const std::string& title) {
    auto it = places_.find(address);
    // Only a place already visited takes a title; a title that is unchanged or empty is skipped.
    if (it == places_.end() || it->second.title == title || title.empty()) return;
    it->second.title = title;
    index_.Put(it->second);
    Later([address, title](Store& s) { s.SetTitle(address, title); });
}

std::vector<CompletionIndex::Suggestion> PlacesKeeper::Complete(const std::string& typed, size_t limit) const {
    return index_.Query(typed, limit, g_get_real_time());
}

bool PlacesKeeper::IsFavourite(const std::string& address) const {
    return std::any_of(favourites_.begin(), favourites_.end(),
                       [&](const Favourite& f) { return f.address == address; });
}

bool PlacesKeeper::ToggleFavourite(const std::string& address, const std::string& title, bool* kept) {
    if (kept) *kept = false;
    if (address.empty()) return false;
    // The user's own act is written at once, after what waits, so that what
    // the user is told of it is true.
    Flush();
    // Counted after the first Flush, so only failures while writing this toggle make `kept` false.
    const unsigned before = failures_;
    const bool was = IsFavourite(address);
    if (was) {
        std::erase_if(favourites_, [&](const Favourite& f) { return f.address == address; });
        Later([address](Store& s) { s.RemoveFavourite(address); });
    } else {
        const int64_t now = g_get_real_time();
        Favourite f;
        f.address = address;
        // An untitled favourite is named by its address.
        f.title = title.empty() ? address : title;
        f.added = now;
        favourites_.push_back(f);
        Later([f](Store& s) { s.AddFavourite(f.address, f.title, f.added); });
    }
    index_.SetFavourites(favourites_);
    Flush();
    // Without a store the change holds for this run only.
    if (kept) *kept = store_ && failures_ == before;
    return !was;
}

int64_t PlacesKeeper::DownloadStarted(const std::string& address, const std::string& file, int64_t size, int64_t time) {
    // Written at once because the caller needs the id; without a store it returns 0.
    if (!store_) return 0;
    Flush();
    return store_->AddDownload(address, file, size, time);
}

void PlacesKeeper::DownloadProgress(int64_t id, int64_t received, int64_t size) {
    // Each progress report is queued separately and written in order. `finished` stays 0 while the
    // download runs.
    Later([=](Store& s) { s.UpdateDownload(id, Download::State::Running, received, size, 0); });
}

void PlacesKeeper::DownloadEnded(int64_t id, Download::State state, int64_t received, int64_t size, int64_t time) {
    Later([=](Store& s) { s.UpdateDownload(id, state, received, size, time); });
}

std::vector<Download> PlacesKeeper::Downloads() {
    if (!store_) return {};
    Flush();
    return store_->Downloads();
}

void PlacesKeeper::RemoveDownload(int64_t id) {
    if (!store_) return;
    Flush();
    store_->RemoveDownload(id);
}

void PlacesKeeper::ClearDownloads(int64_t from, int64_t to) {
    if (!store_) return;
    Flush();
    store_->ClearDownloads(from, to);
}

// At most one idle source is pending: a nonzero `source_` means RunWrites is already scheduled,
// and G_PRIORITY_LOW keeps it behind other work.
void PlacesKeeper::Later(std::function<void(Store&)> write) {
    if (!store_) return;
    writes_.push_back(std::move(write));
    if (!source_) source_ = g_idle_add_full(G_PRIORITY_LOW, &PlacesKeeper::RunWrites, this, nullptr);
}

gboolean PlacesKeeper::RunWrites(gpointer data) {
    auto* self = static_cast<PlacesKeeper*>(data);
    // One write a turn of the loop: input and drawing come first.
    if (!self->writes_.empty()) {
        auto write = std::move(self->writes_.front());
        self->writes_.pop_front();
        write(*self->store_);
    }
    if (!self->writes_.empty()) return G_SOURCE_CONTINUE;
    // Clearing `source_` when the queue empties lets the next Later schedule RunWrites again.
    self->source_ = 0;
    return G_SOURCE_REMOVE;
}

void PlacesKeeper::Flush() {
    // Runs the writes in queue order, including any a write adds. A pending source stays in place;
    // on its next turn RunWrites finds the queue empty and removes itself.
    while (store_ && !writes_.empty()) {
        auto write = std::move(writes_.front());
        writes_.pop_front();
        write(*store_);
    }
}

}  // namespace places
