// Clearing what sites left in the engine's own stores: cookies and site
// data (local storage, databases, service workers, ...) and the caches, by
// WebKit's website data manager, for the last span of time or all of it.
#pragma once

#include <cstdint>
#include <functional>

namespace gtkui {

// `span` is how far back from now, in microseconds; 0 for all time. `done`
// runs on GLib's loop once the engine has finished.
void ClearSiteData(bool cookiesAndSiteData, bool cache, int64_t span, std::function<void()> done);

}  // namespace gtkui
