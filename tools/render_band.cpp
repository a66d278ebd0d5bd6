// Renders the tab strip's band to PNG without a display:
//   render_band [--scale N] <style 0-4> <out.png> [width] [caption ...]
// The first caption's page is the active one; with no captions a sample set is used.
// --scale draws at N device pixels per logical pixel (a screen at GDK_SCALE=N):
// the picture is N times the width and height.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

int main(int argc, char** argv) {
    // The scale may come anywhere; the other arguments keep their order.
    int scale = 1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    if (args.size() < 2 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: %s [--scale 1-8] <style 0-4> <out.png> [width] [caption ...]\n", argv[0]);
        return 2;
    }
    const int style = std::atoi(args[0].c_str());
    const std::string out = args[1];
    const int width = args.size() > 2 ? std::atoi(args[2].c_str()) : 640;
    std::vector<std::string> captions(args.begin() + std::min<size_t>(args.size(), 3), args.end());
    if (captions.empty()) captions = {"青禾坊教育社区", "我的日志 - 青禾坊", "Loading...", "新手专区", "语文论坛"};

    WNDCLASSA frameCls;
    frameCls.lpszClassName = "RenderFrame";
    RegisterClassA(frameCls);
    WNDCLASSA pageCls;
    pageCls.lpszClassName = "RenderPageForm";
    RegisterClassA(pageCls);
    const HWND frame = CreateWindowExA(0, "RenderFrame", "", WS_VISIBLE, 0, 0, width, 200, 0);
    SetWindowScale(frame, scale);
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
    SendMessageA(client, WM_MDIACTIVATE, pages.front(), 0);
    strip->Style(style);
    strip->DrawTabs(client);

    auto s = GetWindowSurface(client);
    const int h = 25 * s->scale;  // the band
    cairo_surface_t* img = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s->pixels.data()),
                                                               CAIRO_FORMAT_RGB24, s->width, h, s->width * 4);
    const cairo_status_t st = cairo_surface_write_to_png(img, out.c_str());
    cairo_surface_destroy(img);
    strip->Terminate();
    DestroyWindow(frame);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
