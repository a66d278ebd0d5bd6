// Zoom by site: a page's zoom level belongs to its site (the address's host,
// as the browser's address rules read it) and is given to every page of that
// site; the levels are kept across runs (zoom_levels.h). An address without
// a host keeps the page's own level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browser/web_browser.h"
#include "shell/zoom_levels.h"

class SiteZoom {
  public:
    // `onWriteFailed` hears each write of the levels that fails, with why.
    SiteZoom(std::string file, std::function<void(const std::string& why)> onWriteFailed)
        : levels_(std::move(file), std::move(onWriteFailed)) {}

    ZoomLevels& Levels() { return levels_; }
    // Gives `web` the level kept for its site.
    void Apply(gtkui::WebBrowser& web);
    // One step up (+1) or down (-1), or back to 100 % (0), for `web`; kept
    // for its site and given to the pages of `open` on that site. Answers
    // the new level in percent, and whether it is kept on disk (or holds
    // for this run only; a page without a site keeps its own level).
    struct Stepped {
        int percent;
        bool kept;
    };
    Stepped Step(gtkui::WebBrowser& web, int direction, const std::vector<gtkui::WebBrowser*>& open);
    // A page of the last run comes back at `percent`: that becomes its
    // site's level when the site has none kept.
    void Adopt(const std::string& address, int percent);
    // Every site back to 100 %, and the pages of `open` with them; false
    // when that could not be kept on disk.
    bool Clear(const std::vector<gtkui::WebBrowser*>& open);

    static int PercentOf(double level) { return static_cast<int>(level * 100.0 + 0.5); }

  private:
    ZoomLevels levels_;
};
