// Any text typed into the address box: the address made of it keeps the
// text as it was typed (at most completed with "http://"), or names the very
// file a typed absolute path names; it is taken as it is when typed again,
// and agrees with GLib's reading of ASCII letters and digits.
#include "browser/base/address.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"

namespace {

// The scheme test written with GLib's ASCII classes.
bool GlibHasScheme(const std::string& s) {
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || !g_ascii_isalpha(s[0])) return false;
    for (size_t i = 1; i < colon; ++i)
        if (!g_ascii_isalnum(s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
    if (s.compare(colon, 3, "://") == 0) return true;
    gchar* lower = g_ascii_strdown(s.data(), static_cast<gssize>(colon));
    const std::string scheme = lower;
    g_free(lower);
    return scheme == "about" || scheme == "data" || scheme == "javascript" || scheme == "mailto" || scheme == "file" ||
           scheme == "qinghefang";
}

// A typed absolute path: GLib reads the address back to that very path (the
// plain joining stays for a path GLib cannot make an address of).
bool NamesTheFile(const std::string& typed, const std::string& got) {
    if (typed.empty() || typed.front() != '/' || got.rfind("file://", 0) != 0) return false;
    if (got == "file://" + typed) return true;
    // The file the typed text names: its name in the file system's encoding,
    // or its very bytes when they are no UTF-8 to convert.
    gchar* named = g_filename_from_utf8(typed.data(), static_cast<gssize>(typed.size()), nullptr, nullptr, nullptr);
    const std::string file = named ? named : typed;
    g_free(named);
    gchar* back = g_filename_from_uri(got.c_str(), nullptr, nullptr);
    const bool same = back && file == back;
    g_free(back);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const std::string got = address::InterpretAddress(typed);

    FUZZ_CHECK(got.empty() == typed.empty());
    const bool kept = got == typed;
    const bool http = got == "http://" + typed;
    const bool file = NamesTheFile(typed, got);
    FUZZ_CHECK(kept || http || file);
    FUZZ_CHECK(typed.empty() || kept == GlibHasScheme(typed));
    // What comes out is an address already.
    FUZZ_CHECK(address::InterpretAddress(got) == got);
    return 0;
}
