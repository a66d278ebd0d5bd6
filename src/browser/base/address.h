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

// Where the host stands in an address as it is shown (byte offsets into the
// text): [begin, end) is the host, [domain, end) the part of it that names
// who owns the site (the registrable domain; the whole host until someone
// who knows the public suffixes says otherwise). No host: all three npos.
struct HostSpan {
    static constexpr size_t npos = std::string::npos;
    size_t begin = npos;
    size_t domain = npos;
    size_t end = npos;
    bool Found() const { return begin != npos; }
};

// The host of "scheme://[user[:password]@]host[:port][/path...]" read by
// the syntax alone, as the text stands (a user name before "@" is not the
// host, however it looks); for an address without "//", and for a script
// (javascript:), no host.
HostSpan FindHost(const std::string& text);

}  // namespace address
