/*
 * Keeps the frame's placement in a file. ShowFrame reads and parses it once, fits it onto the
 * monitors' work areas and shows the frame there, or shows it maximized when nothing usable was
 * read. Each placement change from the host schedules Write on a one-shot timer kWriteDelayMs
 * later. Flush and the destructor run a waiting write at once.
 */
#include "shell/frame_place.h"

#include <glib.h>

#include <vector>

#include "browser/base/whole_file.h"
#include "browser/base/window_place.h"

namespace {
// The monitors' work areas, the primary one first.
std::vector<windowplace::Rect> WorkAreas() {
    std::vector<windowplace::Rect> areas;
    for (const gtkui::FrameRect& a : gtkui::FrameHost::WorkAreas()) areas.push_back({a.x, a.y, a.width, a.height});
    return areas;
}
}  // namespace

FramePlace::FramePlace(gtkui::FrameHost& host, std::string file) : host_(host), file_(std::move(file)) {
    host_.onPlacementChanged = [this] { pending_.After(kWriteDelayMs, [this] { Write(); }); };
}

FramePlace::~FramePlace() {
    // The callback is cleared first, so that no new write is scheduled while the last one is
    // flushed.
    host_.onPlacementChanged = nullptr;
    Flush();
}

void FramePlace::ShowFrame() {
    gchar* text = nullptr;
    gsize length = 0;
    std::optional<windowplace::Place> kept;
    // A missing or unreadable file leaves kept empty, and so does a file Parse rejects; both end
    // in the maximized start.
    if (g_file_get_contents(file_.c_str(), &text, &length, nullptr)) kept = windowplace::Parse({text, length});
    g_free(text);
    if (!kept) {
        host_.ShowMaximized();
        return;
    }
    const windowplace::Place p = windowplace::Fit(*kept, WorkAreas());
    gtkui::FrameHost::Placement placement;
    placement.normal = gtkui::FrameRect{p.normal.x, p.normal.y, p.normal.width, p.normal.height};
    placement.maximized = p.maximized;
    host_.ShowPlaced(placement);
}

void FramePlace::Flush() { pending_.RunNow(); }

void FramePlace::Write() {
    const gtkui::FrameHost::Placement& now = host_.CurrentPlacement();
    const gtkui::FrameRect& r = now.normal;
    // A normal rectangle smaller than kMinSide on either side is not written, so the file keeps
    // the last one that was. A failure is reported only when onWriteFailed is set.
    if (r.width < windowplace::kMinSide || r.height < windowplace::kMinSide) return;
    const std::string why =
        wholefile::Write(file_, windowplace::Format({{r.x, r.y, r.width, r.height}, now.maximized}));
    if (!why.empty() && onWriteFailed) onWriteFailed(why);
}
