#include "app/application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/command_line.h"
#include "browser/accessibility_bus.h"
#include "browser/web_engine.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell/frmMain.h"

namespace app {

namespace {
struct Browser {
    Setup setup;
    std::string root;
    std::unique_ptr<frmMain> frame;
    bool optionsRead = false;
    bool backendSet = false;
    bool shown = false;
};

// Takes the application's name on the session bus, or finds the copy that
// has it. A bus that cannot be reached leaves the program a lone copy
// (GApplication does that itself); a bus that refuses the name too.
bool Register(GApplication* app, const char* program) {
    GError* err = nullptr;
    if (g_application_register(app, nullptr, &err)) return true;
    std::fprintf(stderr, "%s: %s\n", program, err->message);
    g_clear_error(&err);
    g_application_set_flags(app,
                            static_cast<GApplicationFlags>(g_application_get_flags(app) | G_APPLICATION_NON_UNIQUE));
    if (g_application_register(app, nullptr, &err)) return true;
    std::fprintf(stderr, "%s: %s\n", program, err->message);
    g_clear_error(&err);
    return false;
}

// After GApplication has read the options, before the program registers:
// -1 goes on, any other value is the exit status.
gint OnLocalOptions(GApplication* app, GVariantDict* options, gpointer data) {
    auto* b = static_cast<Browser*>(data);
    b->optionsRead = true;
    if (g_variant_dict_contains(options, "version")) {
        std::printf("%s\n", VersionLine(b->setup.program).c_str());
        return 0;
    }
    // Before anything asks GLib for the user's folders or draws text (the
    // copy that runs registers below and starts GTK then).
    gtkui::PrepareStorage();
    gtkui::ForgetUnreachableAccessibilityBus();
    gtkui::InstallFontSubstitutes();
    return Register(app, b->setup.program) ? -1 : 1;
}

// In the copy that runs, once, with GTK started.
void OnStartup(GApplication* app, gpointer data) {
    auto* b = static_cast<Browser*>(data);
    // No session bus could be reached (a stale address, a bus that ended):
    // the web engine's sandbox would hand the dead address on to the pages'
    // processes and fail with it, ending the program.
    if (!g_application_get_dbus_connection(app)) g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
    b->root = b->setup.start();
    if (b->root.empty()) return;
    // The window's class is the application's ID, as the desktop entry says.
    gdk_set_program_class(b->setup.id);
    gtkui::WebEngineStartEarly(b->root);
    user32::SetBackend(&gtkui::GtkWindowBackend::Instance());
    b->backendSet = true;
    b->frame = std::make_unique<frmMain>(b->root);
    if (b->frame->ActiveWeb) gtkui::ReportStartToFirstLoad(*b->frame->ActiveWeb);
    gtk_application_add_window(GTK_APPLICATION(app), b->frame->Host().Window());
    b->frame->Host().onCloseRequest = [app] { g_application_quit(app); };
}

// A command line for the copy that runs: its own, then each later start's.
// What is answered is that start's exit status.
int OnCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer data) {
    auto* b = static_cast<Browser*>(data);
    if (!b->frame) return 1;
    frmMain& frame = *b->frame;
    // Each opens as a typed address does: a new page, after the start page.
    for (const std::string& address : AddressesOf(commandLine))
        frame.RunCommand([&] {
            if (frame.RoomForPage()) frame.NewPage(address);
        });
    if (!b->shown) {
        b->shown = true;
        frame.Show();
    } else {
        frame.Present();
    }
    return 0;
}

// The user's locale; where that is missing (not generated) or says nothing
// of characters (C, POSIX), text is still UTF-8, so that Chinese is printed
// as it is and not as question marks.
void UseLocale() {
    gtk_disable_setlocale();
    const char* all = std::setlocale(LC_ALL, "");
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!all || !ctype || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}
}  // namespace

int Run(int argc, char** argv, const Setup& setup) {
    UseLocale();
    Browser b;
    b.setup = setup;
    GtkApplication* app = gtk_application_new(setup.id, G_APPLICATION_HANDLES_COMMAND_LINE);
    AddOptions(G_APPLICATION(app));
    g_signal_connect(app, "handle-local-options", G_CALLBACK(OnLocalOptions), &b);
    g_signal_connect(app, "startup", G_CALLBACK(OnStartup), &b);
    g_signal_connect(app, "command-line", G_CALLBACK(OnCommandLine), &b);
    // Asked to end by a signal (a logout, kill, Ctrl+C in a terminal): the
    // loop ends and the program ends as when its window is closed, its
    // temporary folders removed.
    guint ends[3];
    int n = 0;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ends[n++] = g_unix_signal_add(
            sig,
            +[](gpointer a) -> gboolean {
                g_application_quit(G_APPLICATION(a));
                return G_SOURCE_CONTINUE;
            },
            app);
    int status = g_application_run(G_APPLICATION(app), argc, argv);
    for (guint id : ends) g_source_remove(id);
    // GApplication told what it could not read and answered 1 before any
    // option was handed on: a usage error.
    if (!b.optionsRead && status != 0) {
        std::fprintf(stderr, "%s\n", UsageHint(setup.program).c_str());
        status = kUsageError;
    }
    b.frame.reset();
    if (b.backendSet) {
        user32::SetBackend(nullptr);
        gtkui::WebEngineRemoveTemporaryStorage();
    }
    g_object_unref(app);
    return status;
}

}  // namespace app
