#include "browser/site.h"

#include <glib.h>
#include <libsoup/soup.h>

namespace gtkui {

std::string SiteOf(const std::string& address) {
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    std::string site;
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    if (scheme && host && *host &&
        (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0)) {
        gchar* lowerScheme = g_ascii_strdown(scheme, -1);
        gchar* lowerHost = g_ascii_strdown(host, -1);
        // The public suffix list names the registrable part; an IP address,
        // localhost or a name below no known suffix stands for itself.
        const char* base = soup_tld_get_base_domain(lowerHost, nullptr);
        site = std::string(lowerScheme) + "://" + (base ? base : lowerHost);
        g_free(lowerScheme);
        g_free(lowerHost);
    }
    g_uri_unref(uri);
    return site;
}

}  // namespace gtkui
