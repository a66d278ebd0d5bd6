// The demo: the browser on the bundled sample site, served on 127.0.0.1. It
// has an application ID of its own, so that it never hands its command line
// to a running copy of the real program, nor the program to it.
#include <glib.h>

#include <cstdio>
#include <memory>

#include "app/application.h"
#include "site/site_server.h"

namespace {
std::unique_ptr<site::SiteServer> g_site;

std::string StartSite() {
    // QHF_DEMO_PORT fixes the sample site's port (a measurement that starts
    // the demo again on pages of an earlier run needs the same addresses).
    const char* port = g_getenv("QHF_DEMO_PORT");
    g_site = std::make_unique<site::SiteServer>(port ? static_cast<unsigned>(g_ascii_strtoull(port, nullptr, 10)) : 0u);
    if (!g_site->Ok()) {
        std::fprintf(stderr, "qinghefang-demo: the sample site cannot listen on 127.0.0.1\n");
        return {};
    }
    std::printf("sample site: %s\n", g_site->Root().c_str());
    std::fflush(stdout);
    return g_site->Root();
}
}  // namespace

int main(int argc, char** argv) {
    const int status = app::Run(argc, argv, {"cn.qinghefang.Browser.Demo", "qinghefang-demo", StartSite});
    g_site.reset();
    return status;
}
