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

address::HostSpan ShownHost(const std::string& text) {
    address::HostSpan span = address::FindHost(text);
    if (!span.Found()) return span;
    gchar* lowerHost = g_ascii_strdown(text.data() + span.begin, static_cast<gssize>(span.end - span.begin));
    const std::string host = lowerHost;
    g_free(lowerHost);
    GError* error = nullptr;
    const char* base = soup_tld_get_base_domain(host.c_str(), &error);
    std::string domain = base ? base : "";
    // A top-level name the list does not know is a suffix of its own (the
    // list's default rule): the name one label longer owns the site.
    if (!base && g_error_matches(error, SOUP_TLD_ERROR, SOUP_TLD_ERROR_NO_BASE_DOMAIN)) {
        const size_t last = host.rfind('.');
        if (last != std::string::npos && last > 0 && last + 1 < host.size()) {
            const size_t before = host.rfind('.', last - 1);
            domain = before == std::string::npos ? host : host.substr(before + 1);
        }
    }
    g_clear_error(&error);
    if (!domain.empty()) {
        // The list may answer in another form (punycode for a Unicode name):
        // only a true end of the host, at a label's start, is marked.
        if (domain.size() < host.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
            host[host.size() - domain.size() - 1] == '.')
            span.domain = span.end - domain.size();
    }
    return span;
}

}  // namespace gtkui
