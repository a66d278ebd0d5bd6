// Pages are drawn without the graphics hardware's compositing unless the
// environment asks for it, and what a page draws still shows: a box turned in
// 3D, a running animation, a canvas.
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>

#include "shell_fixture.h"

using namespace e2e;

namespace {

// The visible part of the page as the engine draws it.
struct PageImage {
    cairo_surface_t* surface = nullptr;
    explicit PageImage(WebKitWebView* view) {
        webkit_web_view_get_snapshot(
            view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            +[](GObject* v, GAsyncResult* r, gpointer self) {
                static_cast<PageImage*>(self)->surface =
                    webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(v), r, nullptr);
                if (!static_cast<PageImage*>(self)->surface)
                    static_cast<PageImage*>(self)->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
            },
            this);
        RunUntil([&] { return surface != nullptr; });
    }
    ~PageImage() {
        if (surface) cairo_surface_destroy(surface);
    }
    PageImage(const PageImage&) = delete;
    PageImage& operator=(const PageImage&) = delete;
    // The box around the pixels of exactly this colour, and how many there are.
    struct Found {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        long count = 0;
    };
    Found Where(uint32_t rgb) const {
        Found f;
        if (!surface) return f;
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
                if (v != rgb) continue;
                ++f.count;
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x + 1);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y + 1);
            }
        return f;
    }
};

}  // namespace

TEST_F(ShellTest, PagesAreDrawnWithoutHardwareCompositingAndStillShowWhatTheyDraw) {
    frame->NewPage(Url("/graphics"));
    frmWebBrowser* page = Active();
    ASSERT_TRUE(WaitLoaded(page));
    WebKitWebView* view = page->WebBrowser1->View();
    EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(view)),
              WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // WebGL is there without the compositing: the page cleared its canvas yellow.
    ASSERT_TRUE(RunUntil([&] { return Eval(*page->WebBrowser1, "document.title").rfind("图形 webgl:", 0) == 0; }));
    EXPECT_EQ(Eval(*page->WebBrowser1, "document.title"), "图形 webgl:yes");
    Pump(300);

    PageImage first(view);
    // The turned box: all of its 120 rows, each shortened by the turn from
    // 160 pixels to about 160 · cos 35° = 131.
    const auto green = first.Where(0x00c000);
    EXPECT_EQ(green.bottom - green.top, 120);
    EXPECT_GT(green.right - green.left, 120);
    EXPECT_LT(green.right - green.left, 140);
    // The flat canvas and the WebGL canvas, whole.
    EXPECT_EQ(first.Where(0x0000e0).count, 120 * 80);
    EXPECT_EQ(first.Where(0xffff00).count, 60 * 60);
    // The animation runs: the red box is elsewhere a moment later.
    const auto red1 = first.Where(0xc00000);
    ASSERT_EQ(red1.bottom - red1.top, 80);  // moving, its edges may fall between pixels
    Pump(600);
    PageImage second(view);
    const auto red2 = second.Where(0xc00000);
    EXPECT_GT(red2.count, 0);
    EXPECT_NE(red2.left, red1.left);
}
