// How text typed into the address box becomes an address the browser loads.
#pragma once

#include <string>

namespace address {

// An address with a scheme ("https://...", "ftp://...") as it is, and the
// schemes that take no "//" (about:, data:, javascript:, mailto:, file:) as
// they are, and the program's own pages (qinghefang:history); a path from the root ("/home/...") as a file; anything
// else
// ("example.org", "localhost:8080/x") as http:// + the text. Empty stays empty.
std::string InterpretAddress(const std::string& typed);

// The host name of `address`, empty when it has none or is no address.
std::string HostOf(const std::string& address);

}  // namespace address
