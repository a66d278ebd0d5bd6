/*
 * Keeps each page's zoom in line with the level stored for its host. Apply puts the stored level
 * on a page. Step changes one page and carries the result to the other open pages of that host.
 * Clear empties the store and reapplies the result to every open page.
 */
#include "shell/site_zoom.h"

#include "browser/base/address.h"

void SiteZoom::Apply(gtkui::WebBrowser& web) {
    const std::string host = address::HostOf(web.LocationURL());
    if (host.empty()) return;
    const int want = levels_.PercentFor(host);
    // The levels are compared in whole percent, so a level that reads back as 1.0999 for 110 is
    // not set again.
    if (PercentOf(web.ZoomLevel()) != want) web.SetZoomLevel(want / 100.0);
}

SiteZoom::Stepped SiteZoom::Step(gtkui::WebBrowser& web, int direction, const std::vector<gtkui::WebBrowser*>& open) {
    const int now = PercentOf(web.ZoomLevel());
    const int next = direction > 0   ? ZoomLevels::StepUp(now)
                     : direction < 0 ? ZoomLevels::StepDown(now)
                                     : ZoomLevels::kDefault;
    web.SetZoomLevel(next / 100.0);
    const std::string host = address::HostOf(web.LocationURL());
    // Without a host the change stays on this page only and counts as kept.
    if (host.empty()) return {next, true};
    const bool kept = levels_.Set(host, next);
    for (gtkui::WebBrowser* other : open)
        if (other && other != &web && address::HostOf(other->LocationURL()) == host) Apply(*other);
    return {next, kept};
}

void SiteZoom::Adopt(const std::string& address, int percent) {
    const std::string host = address::HostOf(address);
    // This only fills a gap: a level already kept for the site wins over the restored one.
    if (!host.empty() && percent != ZoomLevels::kDefault && levels_.PercentFor(host) == ZoomLevels::kDefault)
        levels_.Set(host, percent);
}

bool SiteZoom::Clear(const std::vector<gtkui::WebBrowser*>& open) {
    const bool kept = levels_.Clear();
    for (gtkui::WebBrowser* web : open)
        if (web) Apply(*web);
    return kept;
}
