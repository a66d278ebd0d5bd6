// What the control tells of its page's navigation state: whether it can go
// back or forward, and how far the page's load has come.
#include <webkit2/webkit2.h>

#include <memory>

#include "browser/web_browser.h"

namespace gtkui {

void WebBrowser::WatchNavigationState() {
    // The view's own signals go with the view (ReleaseView disconnects
    // everything connected for this control).
    auto onLoading = +[](GObject*, GParamSpec*, gpointer d) {
        auto* self = static_cast<WebBrowser*>(d);
        std::shared_ptr<WebBrowser> keep = self->shared_from_this();
        self->ReportProgress();
        if (self->view_) self->ReportNavigationState(false);
    };
    g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(onLoading), this);
    g_signal_connect(view_, "notify::is-loading", G_CALLBACK(onLoading), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(onLoading), this);
    // The list outlives no view; it finds the control through its view,
    // which forgets the control when the control lets it go.
    g_signal_connect_object(
        webkit_web_view_get_back_forward_list(view_), "changed",
        G_CALLBACK(+[](WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer view) {
            auto* self = static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(view), "qhf-browser"));
            if (!self || self->view_ != view) return;
            std::shared_ptr<WebBrowser> keep = self->shared_from_this();
            self->ReportNavigationState(false);
        }),
        view_, GConnectFlags(0));
    ReportNavigationState(true);
    ReportProgress();
}

void WebBrowser::ReportNavigationState(bool always) {
    const bool back = view_ && webkit_web_view_can_go_back(view_);
    const bool forward = view_ && webkit_web_view_can_go_forward(view_);
    const bool backChanged = always || back != canGoBack_;
    const bool forwardChanged = always || forward != canGoForward_;
    canGoBack_ = back;
    canGoForward_ = forward;
    // A handler may close the page: each event is looked up when it is raised.
    if (backChanged && CommandStateChange) CommandStateChange(kCommandBack, back);
    if (forwardChanged && CommandStateChange) CommandStateChange(kCommandForward, forward);
}

void WebBrowser::ReportProgress() {
    const double now = IsLoading() ? webkit_web_view_get_estimated_load_progress(view_) : -1;
    if (now == progress_) return;
    progress_ = now;
    if (ProgressChange) ProgressChange(now);
}

}  // namespace gtkui
