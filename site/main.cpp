// Serves the sample community site until killed:
//   qinghefang-site [port] [loopback address, 127.0.0.1 unless given]
#include <glib.h>

#include <cstdio>
#include <cstdlib>

#include "site/site_server.h"

int main(int argc, char** argv) {
    const char* address = argc > 2 ? argv[2] : "127.0.0.1";
    site::SiteServer server(argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 0, address);
    if (!server.Ok()) {
        std::fprintf(stderr, "qinghefang-site: cannot listen on %s (a loopback address)\n", address);
        return 1;
    }
    std::printf("%s\n", server.Root().c_str());
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
