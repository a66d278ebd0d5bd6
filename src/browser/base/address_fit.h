// An address shortened to fit a given width without ever hiding who owns the
// site: the end of the host (its registrable domain) is always shown whole.
// What goes first is the end of the path, then the middle of the host's
// left part, then the scheme. Used for the address box when the user is not
// editing it, and for names made of an address (window, tabs, pages, as
// assistive technology reads them).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "browser/base/address.h"

namespace address {

struct FittedAddress {
    std::string text;
    // The registrable domain's place in `text` (to be shown in full
    // strength, the rest dimmer); npos when the text has no host.
    size_t domainBegin = std::string::npos;
    size_t domainEnd = std::string::npos;
};

// The width of a piece of text, in the caller's unit (pixels of a font,
// characters); wider text never measures less.
using Measure = std::function<int(std::string_view)>;

// `text` (valid UTF-8) as it fits in `width`; `host` is where its host stands
// (FindHost, with the registrable domain marked). Text that fits, and text
// without a host, are returned whole. When even the domain alone does not fit
// it is returned alone, whole: cutting it would hide the one part that matters.
FittedAddress FitAddress(const std::string& text, const HostSpan& host, int width, const Measure& measure);

// Measure that counts characters.
int CountCharacters(std::string_view text);

}  // namespace address
