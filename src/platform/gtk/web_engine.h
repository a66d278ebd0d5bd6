// The one WebKit context of the program: web-process sandbox on, and the
// browser control's own storage (cookies, local storage, HTTP cache) kept
// under the user's data and cache folders so that a login survives a restart.
// TLS errors always fail the load. Pages of different sites never share a
// web process.
#pragma once

#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace gtkui {

// Checks the user's data and cache folders and, when one cannot be used,
// points XDG_DATA_HOME and XDG_CACHE_HOME at private temporary folders, so
// that the toolkit and the web engine's sandbox find folders that work. To
// be called first in main, before anything asks GLib for those folders.
void PrepareStorage();
WebKitWebContext* WebEngineContext();
// The folders the web engine keeps its data in. When the user's data or
// cache folder cannot be made or written (XDG_DATA_HOME or HOME naming a
// file, a read-only disk), the program runs on private temporary folders
// instead: nothing is kept after it ends.
std::string WebEngineDataDir();
std::string WebEngineCacheDir();
// What the user must know about the folders, in a sentence; empty when the
// user's own folders are used.
std::string WebEngineStorageNotice();
// Removes the temporary folders, if the program runs on them.
void WebEngineRemoveTemporaryStorage();

}  // namespace gtkui
