#include "browser/base/address.h"

#include <glib.h>

#include <string_view>

namespace address {

namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SchemeIs(std::string_view scheme, std::string_view lower) {
    if (scheme.size() != lower.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (AsciiLower(scheme[i]) != lower[i]) return false;
    return true;
}

bool HasScheme(const std::string& s) {
    // scheme ":" as in RFC 3986: a letter, then letters, digits, "+", "-", ".".
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!IsAsciiAlpha(s[0])) return false;
    for (size_t i = 1; i < colon; ++i)
        if (!IsAsciiAlpha(s[i]) && !IsAsciiDigit(s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
    // "localhost:8080" and "host:port/path" are host names with a port.
    if (s.compare(colon, 3, "://") == 0) return true;
    const std::string_view scheme(s.data(), colon);
    return SchemeIs(scheme, "about") || SchemeIs(scheme, "data") || SchemeIs(scheme, "javascript") ||
           SchemeIs(scheme, "mailto") || SchemeIs(scheme, "file") || SchemeIs(scheme, "qinghefang");
}

}  // namespace

std::string InterpretAddress(const std::string& typed) {
    if (typed.empty()) return typed;
    if (HasScheme(typed)) return typed;
    if (typed.front() == '/') return "file://" + typed;
    return "http://" + typed;
}

std::string HostOf(const std::string& address) {
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    const char* host = g_uri_get_host(uri);
    std::string out = host ? host : "";
    g_uri_unref(uri);
    return out;
}

}  // namespace address
