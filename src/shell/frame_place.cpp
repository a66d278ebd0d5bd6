#include "shell/frame_place.h"

#include <cstdio>
#include <vector>

#include "browser/base/whole_file.h"
#include "browser/base/window_place.h"

namespace {
// The monitors' work areas, the primary one first.
std::vector<windowplace::Rect> WorkAreas() {
    std::vector<windowplace::Rect> areas;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return areas;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    const int n = gdk_display_get_n_monitors(display);
    for (int i = 0; i < n; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle a;
        gdk_monitor_get_workarea(m, &a);
        const windowplace::Rect r{a.x, a.y, a.width, a.height};
        if (m == primary)
            areas.insert(areas.begin(), r);
        else
            areas.push_back(r);
    }
    return areas;
}
}  // namespace

FramePlace::FramePlace(gtkui::FrameHost& host, std::string file) : host_(host), file_(std::move(file)) {
    host_.onPlacementChanged = [this] {
        if (pending_) g_source_remove(pending_);
        pending_ = g_timeout_add(
            kWriteDelayMs,
            +[](gpointer d) -> gboolean {
                auto* self = static_cast<FramePlace*>(d);
                self->pending_ = 0;
                self->Write();
                return G_SOURCE_REMOVE;
            },
            this);
    };
}

FramePlace::~FramePlace() {
    host_.onPlacementChanged = nullptr;
    Flush();
}

void FramePlace::ShowFrame() {
    gchar* text = nullptr;
    gsize length = 0;
    std::optional<windowplace::Place> kept;
    if (g_file_get_contents(file_.c_str(), &text, &length, nullptr)) kept = windowplace::Parse({text, length});
    g_free(text);
    if (!kept) {
        host_.ShowMaximized();
        return;
    }
    const windowplace::Place p = windowplace::Fit(*kept, WorkAreas());
    gtkui::FrameHost::Placement placement;
    placement.normal = GdkRectangle{p.normal.x, p.normal.y, p.normal.width, p.normal.height};
    placement.maximized = p.maximized;
    host_.ShowPlaced(placement);
}

void FramePlace::Flush() {
    if (!pending_) return;
    g_source_remove(pending_);
    pending_ = 0;
    Write();
}

void FramePlace::Write() {
    const gtkui::FrameHost::Placement& now = host_.CurrentPlacement();
    const GdkRectangle& r = now.normal;
    if (r.width < windowplace::kMinSide || r.height < windowplace::kMinSide) return;
    const std::string why =
        wholefile::Write(file_, windowplace::Format({{r.x, r.y, r.width, r.height}, now.maximized}));
    if (!why.empty()) std::fprintf(stderr, "qinghefang-browser: %s: %s\n", file_.c_str(), why.c_str());
}
