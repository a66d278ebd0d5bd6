// Renders the tab strip's band to PNG without a display:
//   render_band [options] <style 0-4> <out.png> [width] [caption ...]
// With no captions a sample set is used. Options, anywhere on the line:
//   --scale N        N device pixels per logical pixel (a screen at GDK_SCALE=N):
//                    the picture is N times the width and height
//   --active K       the K-th caption's page is the active one (default 1)
//   --right N        N steps of the scroll-right arrow after the last pass
//   --hot BUTTON     the pointer over a button: close, left or right
//   --press          and the pointer's button held down on it
//   --no-icons       DrawIcons off
//   --focus-rect     ShowFocusRect on, the frame active
//   --keyboard       the band has the keyboard
//   --closed         every page closed at the end: the empty strip after tabs
//   --window         the whole client window (band and frame lines), not only the band
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {

struct Options {
    int scale = 1;
    int active = 1;
    int rightSteps = 0;
    std::string hot;
    bool press = false, noIcons = false, focusRect = false, keyboard = false, closed = false, window = false;
    std::vector<std::string> args;
};

// Answers false for a line it cannot read.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--scale" && hasValue)
            o.scale = std::atoi(argv[++i]);
        else if (a == "--active" && hasValue)
            o.active = std::atoi(argv[++i]);
        else if (a == "--right" && hasValue)
            o.rightSteps = std::atoi(argv[++i]);
        else if (a == "--hot" && hasValue)
            o.hot = argv[++i];
        else if (a == "--press")
            o.press = true;
        else if (a == "--no-icons")
            o.noIcons = true;
        else if (a == "--focus-rect")
            o.focusRect = true;
        else if (a == "--keyboard")
            o.keyboard = true;
        else if (a == "--closed")
            o.closed = true;
        else if (a == "--window")
            o.window = true;
        else
            o.args.push_back(a);
    }
    const bool hotKnown = o.hot.empty() || o.hot == "close" || o.hot == "left" || o.hot == "right";
    return o.args.size() >= 2 && o.scale >= 1 && o.scale <= 8 && o.active >= 1 && o.rightSteps >= 0 && hotKnown;
}

// The pointer moved onto the middle of a button, and pressed there.
void Point(HWND client, const StripButtons& b, const Options& o) {
    const RECT r = o.hot == "close" ? b.close : o.hot == "left" ? b.scrollLeft : b.scrollRight;
    RECT wr{};
    GetWindowRect(client, &wr);
    // The hit test reads a window column one to the right of a band column.
    const POINT p{wr.left + (r.left + r.right) / 2 + 1, wr.top + (r.top + r.bottom) / 2};
    DispatchMouseInput(p, WM_MOUSEMOVE);
    if (o.press) DispatchMouseInput(p, WM_LBUTTONDOWN);
}

bool WritePng(HWND client, bool window, const std::string& out) {
    auto s = GetWindowSurface(client);
    const int h = window ? s->height : 25 * s->scale;  // the band
    cairo_surface_t* img = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s->pixels.data()),
                                                               CAIRO_FORMAT_RGB24, s->width, h, s->width * 4);
    const cairo_status_t st = cairo_surface_write_to_png(img, out.c_str());
    cairo_surface_destroy(img);
    return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--scale 1-8] [--active K] [--right N] [--hot close|left|right] [--press]"
                     " [--no-icons] [--focus-rect] [--keyboard] [--closed] [--window] <style 0-4> <out.png>"
                     " [width] [caption ...]\n",
                     argv[0]);
        return 2;
    }
    const int style = std::atoi(o.args[0].c_str());
    const std::string out = o.args[1];
    const int width = o.args.size() > 2 ? std::atoi(o.args[2].c_str()) : 640;
    std::vector<std::string> captions(o.args.begin() + std::min<size_t>(o.args.size(), 3), o.args.end());
    if (captions.empty()) captions = {"青禾坊教育社区", "我的日志 - 青禾坊", "Loading...", "新手专区", "语文论坛"};

    WNDCLASSA frameCls;
    frameCls.lpszClassName = "RenderFrame";
    RegisterClassA(frameCls);
    WNDCLASSA pageCls;
    pageCls.lpszClassName = "RenderPageForm";
    RegisterClassA(pageCls);
    const HWND frame = CreateWindowExA(0, "RenderFrame", "", WS_VISIBLE, 0, 0, width, 200, 0);
    SetWindowScale(frame, o.scale);
    const HWND client =
        CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, width, 120, frame);
    host::ControlHost host;
    host.parent = frame;
    auto strip = xsMDITabs::Create(host);
    host::PropertyBag bag;
    strip->ReadProperties(bag);
    SetWindowPos(client, 0, 0, 0, width, 121, SWP_NOZORDER);
    std::vector<HWND> pages;
    for (const auto& c : captions) {
        MDICREATESTRUCTA cs;
        cs.szClass = "RenderPageForm";
        cs.szTitle = c.c_str();
        cs.style = WS_MAXIMIZE;
        pages.push_back(static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs))));
        strip->DrawTabs(client);
    }
    SendMessageA(client, WM_MDIACTIVATE, pages.at(std::min<size_t>(pages.size(), o.active) - 1), 0);
    if (o.noIcons) strip->DrawIcons(false);
    if (o.focusRect) {
        strip->ShowFocusRect(true);
        SendMessageA(frame, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    strip->Style(style);
    strip->DrawTabs(client);
    if (o.keyboard) strip->FocusBand();
    for (int i = 0; i < o.rightSteps; ++i) strip->ScrollRight();
    // Each of these draws the band again itself.
    if (!o.hot.empty()) Point(client, strip->State().buttons, o);
    if (o.closed) {
        for (HWND page : pages) DestroyWindow(page);
        strip->DrawTabs(client);
    }

    const bool written = WritePng(client, o.window, out);
    strip->Terminate();
    DestroyWindow(frame);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
