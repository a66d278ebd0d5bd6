// The site a web address belongs to, as the engine separates pages into web
// processes: the scheme with the registrable domain (example.org for
// www.example.org and bbs.example.org, example.com.cn for a.example.com.cn);
// for an IP address, localhost or a single-label name, the host itself. The
// port does not count. Pages of one site may share a web process; pages of
// different sites never do.
#pragma once

#include <string>

#include "browser/base/address.h"

namespace gtkui {

// "http://example.org" for "http://www.example.org:8080/a?b"; empty for an
// address that names no site on the network (about:, data:, file:, text
// that is no address).
std::string SiteOf(const std::string& address);

// Where the host and its registrable domain stand in `text`, an address as
// it is shown (address::FindHost, the domain marked by the public suffix
// list; the whole host for an IP address, localhost, a single-label name or
// a host the list does not know).
address::HostSpan ShownHost(const std::string& text);

}  // namespace gtkui
