/*
 * Serves the program's own scheme from the web engine. Each request's URI is passed to
 * ownpages::Handle, together with the current places keeper, the wall-clock time and the actions,
 * and the HTML it answers goes back as UTF-8 with its status. Registering also marks the scheme as
 * local and display-isolated in the context's security manager. The places and actions are module
 * globals set by the setters, so a request sees whichever were set last.
 */
#include "browser/own_pages_handler.h"

#include <webkit2/webkit2.h>

#include "browser/base/own_pages.h"

namespace gtkui {

namespace {
places::PlacesKeeper* g_places = nullptr;
ownpages::Actions g_actions;
// Counts every request that reaches the handler; tests read it through OwnPageRequests.
unsigned g_requests = 0;

void OnRequest(WebKitURISchemeRequest* request, gpointer) {
    ++g_requests;
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // A null URI is handled as empty; the time passed is real time in microseconds.
    const ownpages::Answer answer = ownpages::Handle(uri ? uri : "", g_places, g_get_real_time(), &g_actions);
    const gsize size = answer.html.size();
    // The HTML is copied with g_memdup2 and the stream frees the copy with g_free, since answer is
    // gone once this function returns.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(g_memdup2(answer.html.data(), size), static_cast<gssize>(size), g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, "text/html; charset=utf-8");
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only this function's own references, after the response has been handed to the
    // request.
    g_object_unref(response);
    g_object_unref(stream);
}
}  // namespace

void RegisterOwnPages(WebKitWebContext* context) {
    // No user data or destroy notify is given, because the handler reads the module globals
    // instead.
    webkit_web_context_register_uri_scheme(context, ownpages::kScheme, OnRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Local: pages of the web may not load, link to or frame it; isolated:
    // only pages of the scheme itself may show its pages.
    webkit_security_manager_register_uri_scheme_as_local(security, ownpages::kScheme);
    webkit_security_manager_register_uri_scheme_as_display_isolated(security, ownpages::kScheme);
}

void SetOwnPagesPlaces(places::PlacesKeeper* places) { g_places = places; }

void SetOwnPagesActions(ownpages::Actions actions) { g_actions = std::move(actions); }

unsigned OwnPageRequests() { return g_requests; }

}  // namespace gtkui
