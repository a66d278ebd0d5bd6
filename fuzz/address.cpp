// Any text typed into the address box: the address made of it keeps the
// text as it was typed (at most completed with "http://" or "file://"), is
// taken as it is when typed again, and agrees with GLib's reading of ASCII
// letters and digits.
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
    return scheme == "about" || scheme == "data" || scheme == "javascript" || scheme == "mailto" || scheme == "file";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const std::string got = address::InterpretAddress(typed);

    FUZZ_CHECK(got.empty() == typed.empty());
    const bool kept = got == typed;
    const bool http = got == "http://" + typed;
    const bool file = !typed.empty() && typed.front() == '/' && got == "file://" + typed;
    FUZZ_CHECK(kept || http || file);
    FUZZ_CHECK(typed.empty() || kept == GlibHasScheme(typed));
    // What comes out is an address already.
    FUZZ_CHECK(address::InterpretAddress(got) == got);
    return 0;
}
