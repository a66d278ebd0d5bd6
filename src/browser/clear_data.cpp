/*
 * Turns the two choices into WebKit website data types and asks the engine's data manager to clear
 * them asynchronously. The finish callback prints any failure and then runs done. The done
 * callback is moved to the heap and handed to the call, which deletes it once it has run.
 */
#include "browser/clear_data.h"

#include <webkit2/webkit2.h>

#include "browser/web_engine.h"

namespace gtkui {

void ClearSiteData(bool cookiesAndSiteData, bool cache, int64_t span, std::function<void()> done) {
    int types = 0;
    if (cookiesAndSiteData)
        types |= WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE | WEBKIT_WEBSITE_DATA_SESSION_STORAGE |
                 WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES | WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE |
                 WEBKIT_WEBSITE_DATA_HSTS_CACHE | WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS |
                 WEBKIT_WEBSITE_DATA_DOM_CACHE | WEBKIT_WEBSITE_DATA_DEVICE_ID_HASH_SALT | WEBKIT_WEBSITE_DATA_ITP;
    if (cache) types |= WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE;
    // Nothing chosen: done runs at once, before returning, and the engine is not asked.
    if (!types) {
        if (done) done();
        return;
    }
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(WebEngineContext());
    // Heap copy because the captureless callback can carry only a raw pointer; it lives until the
    // finish callback deletes it.
    auto* call = new std::function<void()>(std::move(done));
    webkit_website_data_manager_clear(
        manager, static_cast<WebKitWebsiteDataTypes>(types), static_cast<GTimeSpan>(span), nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* call = static_cast<std::function<void()>*>(data);
            GError* err = nullptr;
            if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &err)) {
                g_printerr("qinghefang-browser: clearing site data failed (%s)\n", err ? err->message : "?");
                if (err) g_error_free(err);
            }
            // done runs after a failure too, so a caller waiting on it still goes on.
            if (*call) (*call)();
            delete call;
        },
        call);
}

}  // namespace gtkui
