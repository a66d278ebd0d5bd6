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

// The file: address of an absolute path in the file system's encoding; the
// old plain joining only for a path GLib refuses.
std::string FileAddress(const std::string& path) {
    // A name with a NUL in it names no file; GLib would read only its start.
    if (path.find('\0') != std::string::npos) return "file://" + path;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return "file://" + path;
    std::string out = uri;
    g_free(uri);
    return out;
}

// A path typed into the address box is UTF-8; the file system may use
// another encoding (G_FILENAME_ENCODING).
std::string TypedFileAddress(const std::string& typed) {
    gchar* name = g_filename_from_utf8(typed.c_str(), static_cast<gssize>(typed.size()), nullptr, nullptr, nullptr);
    if (!name) return FileAddress(typed);
    std::string out = FileAddress(name);
    g_free(name);
    return out;
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

std::string InterpretAddress(const std::string& typed) {
    if (typed.empty()) return typed;
    if (HasScheme(typed)) return typed;
    if (typed.front() == '/') return TypedFileAddress(typed);
    return "http://" + typed;
}

std::string FromCommandLine(const std::string& arg, const std::string& cwd,
                            const std::function<bool(const std::string& path)>& exists) {
    if (arg.empty() || HasScheme(arg)) return arg;
    if (arg.front() == '/') return FileAddress(arg);
    if (StartsWith(arg, "~/")) {
        gchar* path = g_build_filename(g_get_home_dir(), arg.c_str() + 2, nullptr);
        std::string out = FileAddress(path);
        g_free(path);
        return out;
    }
    gchar* path = g_canonicalize_filename(arg.c_str(), cwd.empty() ? nullptr : cwd.c_str());
    const std::string whole = path;
    g_free(path);
    if (StartsWith(arg, "./") || StartsWith(arg, "../") || (exists && exists(whole))) return FileAddress(whole);
    // Not a file: as the address box takes typed text (which is UTF-8).
    gchar* utf8 = g_filename_to_utf8(arg.c_str(), -1, nullptr, nullptr, nullptr);
    std::string out = InterpretAddress(utf8 ? utf8 : arg);
    g_free(utf8);
    return out;
}

std::string HostOf(const std::string& address) {
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    const char* host = g_uri_get_host(uri);
    std::string out = host ? host : "";
    g_uri_unref(uri);
    return out;
}

HostSpan FindHost(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || !HasScheme(text) || text.compare(colon, 3, "://") != 0) return {};
    // A script's "//" begins a comment, not a host.
    if (SchemeIs(std::string_view(text.data(), colon), "javascript")) return {};
    const size_t start = colon + 3;
    // The authority ends at the path, the query or the fragment; a user name
    // ends at its last "@".
    size_t authorityEnd = text.find_first_of("/?#\\", start);
    if (authorityEnd == std::string::npos) authorityEnd = text.size();
    size_t begin = start;
    const size_t at = text.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at != std::string::npos && at >= start) begin = at + 1;
    size_t end = authorityEnd;
    if (begin < authorityEnd && text[begin] == '[') {
        // An IPv6 address in brackets: the host is the whole bracket.
        const size_t close = text.find(']', begin);
        end = close != std::string::npos && close < authorityEnd ? close + 1 : authorityEnd;
    } else {
        const size_t port = text.find(':', begin);
        if (port != std::string::npos && port < authorityEnd) end = port;
    }
    if (begin >= end) return {};
    return HostSpan{begin, begin, end};
}

}  // namespace address
