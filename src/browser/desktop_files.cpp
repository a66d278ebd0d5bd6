/*
 * Turns a local path into a file URI and hands it to GIO. Opening launches the default application
 * for that URI. Showing asks the session bus's FileManager1 service to select the item and
 * otherwise launches the URI of the file's folder. Failures to launch are printed to stderr and
 * answered as false.
 */
#include "browser/desktop_files.h"

#include <gio/gio.h>

namespace gtkui {

namespace {
bool LaunchUri(const std::string& uri) {
    GError* err = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &err);
    if (!ok) {
        g_printerr("qinghefang-browser: cannot open %s (%s)\n", uri.c_str(), err ? err->message : "?");
        if (err) g_error_free(err);
    }
    return ok;
}

// Empty when GLib cannot make a URI, such as from a relative path; both callers treat empty as
// failure.
std::string FileUri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : "";
    g_free(uri);
    return out;
}
}  // namespace

bool OpenWithDefaultApplication(const std::string& path) {
    const std::string uri = FileUri(path);
    return !uri.empty() && LaunchUri(uri);
}

bool ShowInFolder(const std::string& path) {
    const std::string uri = FileUri(path);
    if (uri.empty()) return false;
    GError* err = nullptr;
    // A missing bus, or a call that errors or times out, falls through to the folder fallback,
    // with err holding the error.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err)) {
        const gchar* items[] = {uri.c_str(), nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &err);
        g_object_unref(bus);
        if (reply) {
            g_variant_unref(reply);
            return true;
        }
    }
    if (err) g_error_free(err);
    // No file manager answers: the folder itself, in whatever opens folders.
    gchar* dir = g_path_get_dirname(path.c_str());
    // For /home/a/x.pdf this launches the URI of /home/a.
    const bool ok = LaunchUri(FileUri(dir));
    g_free(dir);
    return ok;
}

}  // namespace gtkui
