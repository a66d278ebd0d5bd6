// The browser's memory of places for one run: the store on disk and the
// completion index in memory. A visit or a title reaches the index at once
// and the store on GLib's loop when it has nothing better to do, one short
// transaction each, so that a page's load never waits for the disk.
#pragma once

#include <glib.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "browser/base/places_store.h"

namespace places {

class PlacesKeeper {
  public:
    // The database lives at `path`.
    explicit PlacesKeeper(const std::string& path);
    ~PlacesKeeper();
    PlacesKeeper(const PlacesKeeper&) = delete;
    PlacesKeeper& operator=(const PlacesKeeper&) = delete;

    // What the user must be told once about the database; empty when all is well.
    const std::string& Notice() const { return notice_; }
    // Told each time a write (or a read) of the database fails, with SQLite's reason.
    std::function<void(const std::string& why)> onWriteFailed;
    // How many have failed so far.
    unsigned Failures() const { return failures_; }

    // Whether an address is one history keeps: pages on the web (http,
    // https), not the program's own, blank or script pages.
    static bool Recorded(const std::string& address);

    // A top-level page the user sees committed at `address`.
    void Visited(const std::string& address, int64_t time);
    // Its title came.
    void Titled(const std::string& address, const std::string& title);

    std::vector<CompletionIndex::Suggestion> Complete(const std::string& typed, size_t limit) const;

    bool IsFavourite(const std::string& address) const;
    // Adds the page to the favourites, or takes it away; true when it is one
    // now. Written at once: `kept` (if given) says whether the change is on
    // disk, or holds for this run only.
    bool ToggleFavourite(const std::string& address, const std::string& title, bool* kept = nullptr);

    // For the history and favourites pages: what the store holds once the
    // writes waiting are done, and the user's changes, which reach the
    // completion list at once.
    std::vector<Visit> Visits(int64_t from, int64_t to, const std::string& query, size_t limit);
    void DeleteVisit(int64_t visitId);
    void DeleteVisits(int64_t from, int64_t to);
    std::vector<Favourite> Favourites();
    void RemoveFavourite(int64_t id);
    void RenameFavourite(int64_t id, const std::string& title);

    // The downloads list: a download saved somewhere (its id), its
    // progress and its end.
    int64_t DownloadStarted(const std::string& address, const std::string& file, int64_t size, int64_t time);
    void DownloadProgress(int64_t id, int64_t received, int64_t size);
    void DownloadEnded(int64_t id, Download::State state, int64_t received, int64_t size, int64_t time);
    std::vector<Download> Downloads();
    void RemoveDownload(int64_t id);
    void ClearDownloads(int64_t from, int64_t to);

    // Runs the writes waiting now (tests, and the end of the run).
    void Flush();
    // The store itself, for the pages that list it; null without one.
    Store* GetStore() { return store_.get(); }

  private:
    void Later(std::function<void(Store&)> write);
    // The index and the places again from the store, after deletions.
    void Reload();
    static gboolean RunWrites(gpointer self);

    std::unique_ptr<Store> store_;
    CompletionIndex index_;
    std::string notice_;
    std::deque<std::function<void(Store&)>> writes_;
    guint source_ = 0;
    unsigned failures_ = 0;  // of the store's statements, so far
    // The places and favourites as the index holds them.
    std::unordered_map<std::string, Place> places_;
    std::vector<Favourite> favourites_;
};

}  // namespace places
