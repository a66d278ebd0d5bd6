// Names made of an address: a page without a title of its own goes by its
// address in the window's title, its tab's name and its own accessible name.
#pragma once

#include <string>

// The longest name made of an address, in characters.
constexpr int kAddressNameChars = 80;

// `address` as such a name: as DisplayText shows it, cut to
// kAddressNameChars without ever hiding the host's registrable domain.
std::string AddressName(const std::string& address);
