#include "browser/accessibility_bus.h"

#include <gio/gio.h>

#include <cstdio>

namespace gtkui {

void ForgetUnreachableAccessibilityBus() {
    const char* address = g_getenv("AT_SPI_BUS_ADDRESS");
    if (!address) return;
    // Only the connection itself is tried: a bus that takes it is there.
    GError* err = nullptr;
    GIOStream* stream = *address ? g_dbus_address_get_stream_sync(address, nullptr, nullptr, &err) : nullptr;
    if (stream) {
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
        return;
    }
    std::fprintf(stderr,
                 "qinghefang-browser: the accessibility bus \"%s\" cannot be reached (%s); running without it\n",
                 address, err ? err->message : "no address");
    g_clear_error(&err);
    g_unsetenv("AT_SPI_BUS_ADDRESS");
}

}  // namespace gtkui
