// Downloads: what WebKit cannot show is saved where the user chooses, with
// progress and the end reported in the status bar of the page that asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "browser/base/places_store.h"

typedef struct _WebKitWebView WebKitWebView;

namespace gtkui {

// Where to save a download is asked in the page's own save dialog
// (page_dialogs.h), one at a time for a page; the download waits for the
// answer. Tests may answer at once instead: the chooser gets the suggested
// name and returns the chosen path, or empty to refuse.
using DownloadChooser = std::function<std::string(const std::string& suggestedName)>;
void SetDownloadChooser(DownloadChooser chooser);

// `page` was opened by `opener` (a link with a target, window.open). A
// download such a page starts before it has shown anything belongs to the
// opener, which tells of it in its status bar, and the page, opened for
// nothing else, closes itself.
void NoteOpener(WebKitWebView* page, WebKitWebView* opener);

// Connects the program's download handling to the web engine (once).
void InstallDownloadHandling();

// What the downloads list hears of every download the user saves: its
// start (once it has a place on disk; answers the list's id for it), its
// progress (at most once a second) and its end, with the file it left.
struct DownloadEvents {
    using End = places::Download::State;  // Finished, Failed or Cancelled
    std::function<int64_t(const std::string& address, const std::string& file, int64_t size)> started;
    std::function<void(int64_t id, int64_t received, int64_t size)> progress;
    std::function<void(int64_t id, End end, int64_t received, const std::string& file)> ended;
};
void SetDownloadEvents(DownloadEvents events);
// Cancels the running download the list knows as `id`; false when none runs.
bool CancelDownload(int64_t id);

// Human-readable size, e.g. "1.5 MB".
std::string FormatSize(unsigned long long bytes);

}  // namespace gtkui
