// How text typed into the address box becomes an address the browser loads.
#pragma once

#include <functional>
#include <string>

namespace address {

// An address with a scheme ("https://...", "ftp://...") as it is, and the
// schemes that take no "//" (about:, data:, javascript:, mailto:, file:) as
// they are, and the program's own pages (qinghefang:history); a path from the
// root ("/home/...") as that file's file: address, every character of its
// name kept ("?", "#", "%" and spaces escaped); anything else
// ("example.org", "localhost:8080/x") as http:// + the text. Empty stays empty.
std::string InterpretAddress(const std::string& typed);

// A word of the program's command line as the address it opens. An address
// with a scheme as it is; a path from the root, one that begins "./", "../"
// or "~/", or the name of something that `exists` (given the whole path) in
// `cwd`, the folder the command was given in, as that file's file: address;
// anything else as typed into the address box. `arg` is in the file
// system's encoding, as the command line gives it.
std::string FromCommandLine(const std::string& arg, const std::string& cwd,
                            const std::function<bool(const std::string& path)>& exists);

// The host name of `address`, empty when it has none or is no address.
std::string HostOf(const std::string& address);

}  // namespace address
