/*
 * Names a page by its address: the address is escaped as DisplayText shows it, then fitted to
 * kAddressNameChars characters around its shown host.
 */
#include "shell/address_name.h"

#include "browser/base/address_fit.h"
#include "browser/site.h"
#include "shell/display_text.h"

std::string AddressName(const std::string& address) {
    const std::string shown = DisplayText(address);
    return address::FitAddress(shown, gtkui::ShownHost(shown), kAddressNameChars, address::CountCharacters).text;
}
