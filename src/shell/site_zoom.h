// Zoom by site: a page's zoom level belongs to its site (the address's host,
// as the browser's address rules read it) and is given to every page of that
// site; the levels are kept across runs (zoom_levels.h). An address without
// a host keeps the page's own level.
#pragma once

#include <string>
#include <vector>

#include "browser/web_browser.h"
#include "shell/zoom_levels.h"

class SiteZoom {
  public:
    explicit SiteZoom(std::string file) : levels_(std::move(file)) {}

    ZoomLevels& Levels() { return levels_; }
    // Gives `web` the level kept for its site.
    void Apply(gtkui::WebBrowser& web);
    // One step up (+1) or down (-1), or back to 100 % (0), for `web`; kept
    // for its site and given to the pages of `open` on that site. Answers
    // the new level in percent.
    int Step(gtkui::WebBrowser& web, int direction, const std::vector<gtkui::WebBrowser*>& open);
    // A page of the last run comes back at `percent`: that becomes its
    // site's level when the site has none kept.
    void Adopt(const std::string& address, int percent);
    // Every site back to 100 %, and the pages of `open` with them.
    void Clear(const std::vector<gtkui::WebBrowser*>& open);

    static int PercentOf(double level) { return static_cast<int>(level * 100.0 + 0.5); }

  private:
    ZoomLevels levels_;
};
