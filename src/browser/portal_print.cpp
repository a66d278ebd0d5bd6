/*
 * Prints a page through the desktop Print portal in three steps. PreparePrint shows the portal's
 * dialog; Prepared then has the engine print the page to a temporary PDF with the chosen settings;
 * finally HandOver passes that PDF's descriptor to the portal's Print. A heap-allocated Job
 * carries the state from step to step, and each step is driven by the portal's Response signal
 * through the reader stored in job->then. Every path ends in End, which deletes the job (removing
 * the subscription, the weak pointer and the PDF) and then calls done.
 */
#include "browser/portal_print.h"

#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace gtkui {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPrint = "org.freedesktop.portal.Print";

using Done = std::function<void(PortalPrintEnd, const std::string&)>;

struct Job {
    GDBusConnection* bus = nullptr;
    // Kept as a GObject weak pointer, so Prepared can see that the page closed while the dialog
    // was open.
    WebKitWebView* view = nullptr;  // weak: null once the page is gone
    std::string title;
    std::string parent;  // the main window, as the portal names windows ("x11:<id>")
    std::string pdf;
    // Zero until PreparePrint answers; once set, the Print call carries it in its options.
    guint32 token = 0;
    // Non-zero while a Response is awaited; zeroed on arrival, so a second Response is ignored.
    guint subscription = 0;
    void (*then)(Job*, guint32 code, GVariant* results) = nullptr;  // the awaited response's reader
    Done done;

    ~Job() {
        if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
        if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
        if (!pdf.empty()) g_unlink(pdf.c_str());
        if (bus) g_object_unref(bus);
    }
};

void End(Job* job, PortalPrintEnd end, const std::string& reason = {}) {
    // done is moved out before the delete because the destructor would destroy it; it runs once
    // the job is fully gone.
    Done done = std::move(job->done);
    delete job;
    if (done) done(end, reason);
}

// The parent window's name for the portal: "x11:<id>"; none elsewhere.
std::string ParentOf(WebKitWebView* view) {
#ifdef GDK_WINDOWING_X11
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GdkWindow* w = top ? gtk_widget_get_window(top) : nullptr;
    if (w && GDK_IS_X11_WINDOW(w)) {
        // The X11 window id in hex; on other backends the parent is empty.
        gchar* name = g_strdup_printf("x11:%lx", static_cast<unsigned long>(gdk_x11_window_get_xid(w)));
        std::string out = name;
        g_free(name);
        return out;
    }
#endif
    (void)view;
    return {};
}

// Calls a portal method that answers through a request object: subscribes
// to the request's Response first (its path is made from the caller's name
// and a token of its own), then calls; `then` gets the response's code and
// results. A call no portal takes ends the job.
using Then = void (*)(Job*, guint32 code, GVariant* results);
void CallWithResponse(Job* job, const char* method, GVariant* params, GUnixFDList* fds, Then then) {
    // Counts calls across all jobs, so tokens differ within a process; pid 4242 on its third call
    // gives "qhf4242_3".
    static unsigned serial = 0;
    const std::string token = "qhf" + std::to_string(getpid()) + "_" + std::to_string(++serial);
    // Skips the leading ':' of the unique name and turns dots into underscores, so ":1.42" becomes
    // "1_42" and the handle ends in /request/1_42/qhf4242_3.
    std::string caller = g_dbus_connection_get_unique_name(job->bus) + 1;
    for (char& c : caller)
        if (c == '.') c = '_';
    const std::string handle = std::string(kPortalPath) + "/request/" + caller + "/" + token;
    job->then = then;
    // Subscribing before the call means a Response that arrives right after the reply is not
    // missed.
    job->subscription = g_dbus_connection_signal_subscribe(
        job->bus, kPortal, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params, gpointer d) {
            auto* j = static_cast<Job*>(d);
            // Drops a Response that arrives after the job has stopped waiting.
            if (!j->subscription) return;
            g_dbus_connection_signal_unsubscribe(j->bus, std::exchange(j->subscription, 0u));
            // Starts non-zero, so a response that leaves it unset never counts as success.
            guint32 code = 2;
            GVariant* results = nullptr;
            g_variant_get(params, "(u@a{sv})", &code, &results);
            // The reader may end and delete the job, so j is not used after this line.
            j->then(j, code, results);
            if (results) g_variant_unref(results);
        },
        job, nullptr);
    // The options (the last argument) carry the token.
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    if (job->token) g_variant_builder_add(&options, "{sv}", "token", g_variant_new_uint32(job->token));
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE_TUPLE);
    GVariantIter it;
    // Takes ownership of the floating params and copies their children into a new tuple with the
    // options appended; for example (ssh) becomes (ssha{sv}).
    g_variant_ref_sink(params);
    g_variant_iter_init(&it, params);
    while (GVariant* child = g_variant_iter_next_value(&it)) {
        g_variant_builder_add_value(&args, child);
        g_variant_unref(child);
    }
    g_variant_unref(params);
    g_variant_builder_add_value(&args, g_variant_builder_end(&options));
    // The reply comes before the response; only a failed call touches the
    // job, which no response will end then.
    g_dbus_connection_call_with_unix_fd_list(
        job->bus, kPortal, kPortalPath, kPrint, method, g_variant_builder_end(&args), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, fds, nullptr,
        +[](GObject* source, GAsyncResult* res, gpointer d) {
            GError* err = nullptr;
            GVariant* reply =
                g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr, res, &err);
            if (reply) {
                // The returned request path is not needed, because the Response subscription
                // already follows the expected handle.
                g_variant_unref(reply);
                return;
            }
            auto* j = static_cast<Job*>(d);
            const std::string reason = err ? err->message : "";
            g_clear_error(&err);
            // The destructor removes the Response subscription, so nothing fires for this job
            // afterwards.
            End(j, PortalPrintEnd::Failed, reason);
        },
        job);
}

void Printed(Job* job, guint32 code, GVariant*) {
    // Code 0 means the portal printed the file; any other code counts as refused.
    End(job, code == 0 ? PortalPrintEnd::Printed : PortalPrintEnd::Refused);
}

// The engine has written the PDF: the portal prints it.
void HandOver(Job* job) {
    const int fd = g_open(job->pdf.c_str(), O_RDONLY | O_CLOEXEC, 0);
    // A failed open ends the job with the system's error text.
    if (fd < 0) return End(job, PortalPrintEnd::Failed, g_strerror(errno));
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the fd
    // The 0 in the "h" slot is the fd's index in the list.
    CallWithResponse(job, "Print", g_variant_new("(ssh)", job->parent.c_str(), job->title.c_str(), 0), fds, Printed);
    g_object_unref(fds);
}

// The portal's dialog answered: the engine prints the page to the PDF with
// the settings chosen there.
void Prepared(Job* job, guint32 code, GVariant* results) {
    // Any non-zero code, or a response with no results, means the dialog was cancelled.
    if (code != 0 || !results) return End(job, PortalPrintEnd::Refused);
    if (!job->view) return End(job, PortalPrintEnd::Failed, "网页已关闭");
    GVariant* settingsV = g_variant_lookup_value(results, "settings", G_VARIANT_TYPE_VARDICT);
    GVariant* setupV = g_variant_lookup_value(results, "page-setup", G_VARIANT_TYPE_VARDICT);
    // Keeps the portal's token for the Print call; if the token is missing, the job's token stays
    // 0.
    g_variant_lookup(results, "token", "u", &job->token);
    // Without returned settings, empty defaults are used; a missing page setup leaves the
    // operation's own.
    GtkPrintSettings* settings = settingsV ? gtk_print_settings_new_from_gvariant(settingsV) : gtk_print_settings_new();
    GtkPageSetup* setup = setupV ? gtk_page_setup_new_from_gvariant(setupV) : nullptr;
    if (settingsV) g_variant_unref(settingsV);
    if (setupV) g_variant_unref(setupV);
    // The directory is created readable by the user only (mode 0700).
    gchar* dir = g_build_filename(g_get_user_runtime_dir(), "qinghefang-browser", nullptr);
    g_mkdir_with_parents(dir, 0700);
    gchar* tmpl = g_build_filename(dir, "print-XXXXXX.pdf", nullptr);
    g_free(dir);
    const int fd = g_mkstemp(tmpl);
    // errno is saved before close can change it, so a failed mkstemp reports its own cause.
    const int error = errno;
    // Only the file name is needed; the engine writes the file by URI.
    if (fd >= 0) close(fd);
    job->pdf = fd >= 0 ? tmpl : "";
    g_free(tmpl);
    if (job->pdf.empty()) {
        g_object_unref(settings);
        if (setup) g_object_unref(setup);
        return End(job, PortalPrintEnd::Failed, g_strerror(error));
    }
    gchar* uri = g_filename_to_uri(job->pdf.c_str(), nullptr, nullptr);
    // Printing to the file printer, with an output URI and PDF format, makes the engine write the
    // PDF instead of sending it to a printer.
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
    WebKitPrintOperation* op = webkit_print_operation_new(job->view);
    webkit_print_operation_set_print_settings(op, settings);
    if (setup) webkit_print_operation_set_page_setup(op, setup);
    g_object_unref(settings);
    if (setup) g_object_unref(setup);
    struct Outcome {
        Job* job;
        bool failed = false;
        std::string reason;
    };
    auto* outcome = new Outcome;
    outcome->job = job;
    g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* err, gpointer d) {
                         // "failed" only records the error; "finished" decides how the job ends.
                         auto* o = static_cast<Outcome*>(d);
                         o->failed = true;
                         o->reason = err ? err->message : "";
                     }),
                     outcome);
    g_signal_connect_data(
        op, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer d) {
            auto* o = static_cast<Outcome*>(d);
            // Taking the job out makes a second "finished" do nothing.
            Job* j = std::exchange(o->job, nullptr);
            if (!j) return;
            if (o->failed)
                End(j, PortalPrintEnd::Failed, o->reason);
            else
                HandOver(j);
        }),
        outcome, +[](gpointer d, GClosure*) { delete static_cast<Outcome*>(d); }, GConnectFlags(0));
    webkit_print_operation_print(op);
    g_object_unref(op);
}

}  // namespace

// If the session bus cannot be reached, done is called at once and no job is created.
void PrintThroughPortal(WebKitWebView* view, const std::string& title, Done done) {
    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus) {
        const std::string reason = err ? err->message : "";
        g_clear_error(&err);
        if (done) done(PortalPrintEnd::Failed, reason);
        return;
    }
    auto* job = new Job;
    job->bus = bus;
    job->view = view;
    // job->view becomes null when the view is finalised, and the destructor removes the weak
    // pointer if the view still exists.
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&job->view));
    job->title = title;
    job->parent = ParentOf(view);
    job->done = std::move(done);
    GVariantBuilder settings, setup;
    g_variant_builder_init(&settings, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_init(&setup, G_VARIANT_TYPE_VARDICT);
    // The first call has no token because job->token is still 0; its settings and setup
    // dictionaries are sent empty.
    CallWithResponse(job, "PreparePrint",
                     g_variant_new("(ss@a{sv}@a{sv})", job->parent.c_str(), title.c_str(),
                                   g_variant_builder_end(&settings), g_variant_builder_end(&setup)),
                     nullptr, Prepared);
}

}  // namespace gtkui
