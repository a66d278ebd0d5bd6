// The one WebKit context of the program: web-process sandbox on, and the
// browser control's own storage (cookies, local storage, HTTP cache) kept
// under the user's data and cache folders so that a login survives a restart.
// TLS errors always fail the load. Pages of different sites never share a
// web process.
#pragma once

#include <functional>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace gtkui {

class WebBrowser;

// Checks the user's data and cache folders and, when one cannot be used,
// points XDG_DATA_HOME and XDG_CACHE_HOME at private temporary folders, so
// that the toolkit and the web engine's sandbox find folders that work. An
// XDG_DATA_HOME (or _CACHE_, _CONFIG_, _STATE_HOME) that is a relative path
// is removed first: the XDG base directory rules say to ignore it. To be called
// first in main, before anything asks GLib for those folders.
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
// Calls `changed` whenever the engine's logins (its cookies) change; an empty
// one stops that. The engine tells nothing when it cannot keep them.
void WebEngineOnLoginsChanged(std::function<void()> changed);
// Starts opening the first page, `firstAddress`, before the frame is built
// (see WebBrowser::StartEarly): its web process and the network process
// start, and the host's name is resolved, while the frame is built.
void WebEngineStartEarly(const std::string& firstAddress);
// Set by a program run from its source tree (not installed): a page of the
// community's home host, `home`, that cannot be reached says on its error
// page that ./run --demo in `sourceTree` shows the bundled sample site. An
// empty `sourceTree` takes that back.
void WebEngineOfferDemoWhenUnreachable(const std::string& home, const std::string& sourceTree);
// The source tree to name on the error page of `failedAddress`: empty but
// for an address of the home's host in a program run from its tree.
std::string WebEngineDemoTreeFor(const std::string& failedAddress);
// Whether pages are composited by the graphics hardware. The program draws
// its pages without it unless QHF_HARDWARE_ACCELERATION=always is in the
// environment: the community's pages are documents, and compositing costs a
// page about twenty times the memory (docs/measurements.md).
bool WebEngineHardwareAcceleration();
// With QHF_REPORT_START in the environment, prints to stderr how long after
// the program's process started `first` finished loading its first page:
// "first page loaded after 0.512 s".
void ReportStartToFirstLoad(WebBrowser& first);

}  // namespace gtkui
