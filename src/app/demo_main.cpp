// The demo: the browser on the bundled sample site, served on 127.0.0.1.
#include <gtk/gtk.h>

#include <cstdio>

#include "browser/web_engine.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell/frmMain.h"
#include "site/site_server.h"

int main(int argc, char** argv) {
    gtkui::PrepareStorage();
    gtkui::InstallFontSubstitutes();
    gtk_init(&argc, &argv);
    // QHF_DEMO_PORT fixes the sample site's port (a measurement that starts
    // the demo again on pages of an earlier run needs the same addresses).
    const char* port = g_getenv("QHF_DEMO_PORT");
    site::SiteServer site(port ? static_cast<unsigned>(g_ascii_strtoull(port, nullptr, 10)) : 0u);
    if (!site.Ok()) {
        std::fprintf(stderr, "qinghefang-demo: the sample site cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("sample site: %s\n", site.Root().c_str());
    std::fflush(stdout);
    gtkui::WebEngineStartEarly(site.Root());
    user32::SetBackend(&gtkui::GtkWindowBackend::Instance());
    {
        frmMain frame(site.Root());
        if (frame.ActiveWeb) gtkui::ReportStartToFirstLoad(*frame.ActiveWeb);
        frame.Show();
        gtk_main();
    }
    user32::SetBackend(nullptr);
    gtkui::WebEngineRemoveTemporaryStorage();
    return 0;
}
