// The frame's address bar layout at any width, and the band following the
// page captions.
#include <string>

#include "platform/user32.h"
#include "shell/frmAbout.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
constexpr int kTwips = 15;

struct BarLayout {
    int goLeft, stripWidth, boxWidth;
    bool operator==(const BarLayout&) const = default;
};

std::ostream& operator<<(std::ostream& os, const BarLayout& b) {
    return os << "{go " << b.goLeft << ", strip " << b.stripWidth << ", box " << b.boxWidth << "}";
}

BarLayout Read(frmMain& f) {
    int w = 0;
    gtk_widget_get_size_request(f.Host().AddressBox(), &w, nullptr);
    return {f.Host().GoButtonLeft(), f.Host().AddressStripWidth(), w};
}

// The design's four steps for a frame `widthPx` wide, in twips: go button
// 1095 wide, 75 from the right edge; strip from 120 to 75 before the button;
// the box from 255 inside the strip (17 pixels) to its right edge.
BarLayout Expected(int widthPx) {
    const int goLeft = (widthPx * kTwips - 1095 - 75) / kTwips;
    const int strip = (goLeft * kTwips - 120 - 75) / kTwips;
    return {goLeft, strip, strip - 255 / kTwips};
}

bool ResizeFrame(frmMain& f, int widthPx, int heightPx) {
    gtk_window_resize(f.Host().Window(), widthPx, heightPx);
    return RunUntil([&] {
        return gtk_widget_get_allocated_width(GTK_WIDGET(f.Host().Window())) == widthPx && f.Host().GoButtonLeft() != 0;
    });
}
}  // namespace

TEST_F(ShellTest, TheAddressBarFollowsTheFrameWidthAndKeepsItsLastValidLayout) {
    ASSERT_TRUE(ResizeFrame(*frame, 800, 600));
    ASSERT_TRUE(RunUntil([&] { return Read(*frame) == Expected(800); })) << Read(*frame);
    GtkWidget* go = frame->Host().GoButton();
    EXPECT_EQ(gtk_widget_get_allocated_width(go), 1095 / kTwips);
    EXPECT_EQ(gtk_widget_get_allocated_height(go), 375 / kTwips);

    // A step that would make a width negative is skipped and its control
    // keeps its last width; the steps after it still run. The go button is
    // always placed, left of the frame's edge when the frame is narrower than
    // it and its margin.
    struct Narrow {
        int widthPx;
        BarLayout want;
    };
    const BarLayout wide = Expected(800);
    // 100: the strip still fits, but it is narrower than the box's left.
    const BarLayout thinStrip = Expected(100);
    ASSERT_GE(thinStrip.stripWidth, 0);
    ASSERT_LT(thinStrip.boxWidth, 0);
    // 60: the go button starts left of the edge; no strip fits.
    const BarLayout offEdge = Expected(60);
    ASSERT_LT(offEdge.goLeft, 0);
    ASSERT_LT(offEdge.stripWidth, 0);
    const Narrow kNarrow[] = {
        {100, {thinStrip.goLeft, thinStrip.stripWidth, wide.boxWidth}},
        {60, {offEdge.goLeft, thinStrip.stripWidth, wide.boxWidth}},
    };
    for (const Narrow& n : kNarrow) {
        ASSERT_TRUE(ResizeFrame(*frame, n.widthPx, 400)) << n.widthPx;
        EXPECT_TRUE(RunUntil([&] { return Read(*frame) == n.want; }, 3000)) << n.widthPx << ": " << Read(*frame);
        Pump(200);
        EXPECT_EQ(Read(*frame), n.want) << n.widthPx;
        // Placed where the step put it, partly outside the bar; the address
        // box stays the strip's height.
        EXPECT_TRUE(RunUntil(
            [&] {
                GtkAllocation a;
                gtk_widget_get_allocation(go, &a);
                return a.x == n.want.goLeft && a.width == 1095 / kTwips;
            },
            3000))
            << n.widthPx;
        EXPECT_EQ(gtk_widget_get_allocated_height(frame->Host().AddressBox()), 300 / kTwips) << n.widthPx;
    }

    ASSERT_TRUE(ResizeFrame(*frame, 1000, 600));
    EXPECT_TRUE(RunUntil([&] { return Read(*frame) == Expected(1000); })) << Read(*frame);
    EXPECT_TRUE(RunUntil(
        [&] {
            GtkAllocation a;
            gtk_widget_get_allocation(go, &a);
            return a.x == Expected(1000).goLeft;
        },
        3000));
}

TEST_F(ShellTest, TheTabLabelFollowsThePageTitleWithoutOtherInput) {
    auto& strip = *frame->xsMDITabs1;
    frmWebBrowser& p = frame->NewPage(Url("/long-title"));
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 2 && strip.State().laidOut == 2; }));
    const RECT loading = strip.State().Tab(2).rect;
    ASSERT_EQ(p.Caption(), "Loading...");  // laid out before the title came
    ASSERT_TRUE(WaitTitle(&p, "这是一个超过十个字符的很长的网页标题"));
    // The caption change alone repaints the band: the tab is laid out for
    // the title's first ten characters instead of "Loading...".
    EXPECT_TRUE(
        RunUntil([&] { return strip.State().laidOut == 2 && strip.State().Tab(2).rect.right != loading.right; }, 3000));
}

TEST_F(ShellTest, TheAboutDialogsControlsSitExactlyOnTheirDesignRectangles) {
    // Left, top, width, height in twips, bottom of the z-order first; the
    // etched separator is one 2-pixel strip across the dialog.
    struct Rect {
        const char* control;
        int left, top, width, height;
    };
    static constexpr Rect kDesign[] = {
        {"Command1", 3360, 2760, 1215, 375}, {"Label6", 120, 120, 4935, 255},
        {"Image1", 120, 480, 3435, 1350},    {"Label5", 120, 2160, 3135, 255},
        {"Line1", 0, 2520, 5355, 30},        {"Label2", 4440, 1080, 495, 255},
        {"Label1", 3600, 960, 690, 390},     {"lblDescription", 120, 2760, 2520, 495},
    };
    frmAbout::Show(nullptr, site->Root());
    GtkWidget* dlg = frmAbout::Current();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(dlg); }));
    Pump(200);
    GtkWidget* layout = gtk_bin_get_child(GTK_BIN(dlg));
    EXPECT_EQ(gtk_widget_get_allocated_width(layout), 5355 / kTwips);
    EXPECT_EQ(gtk_widget_get_allocated_height(layout), 3540 / kTwips);
    GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
    ASSERT_EQ(g_list_length(children), std::size(kDesign));
    size_t i = 0;
    int nameRight = 0;
    for (GList* l = children; l; l = l->next, ++i) {
        const Rect& d = kDesign[i];
        GtkAllocation a;
        gtk_widget_get_allocation(GTK_WIDGET(l->data), &a);
        const std::string control = d.control;
        if (control == "Label1") nameRight = a.x + a.width;
        if (control == "Label1" || control == "Label2") {
            // The product name and its version are shown whole: as wide as
            // their text, at least the design's width, the version right of
            // the name, both inside the dialog.
            EXPECT_GE(a.width, d.width / kTwips) << d.control;
            EXPECT_GE(a.x, d.left / kTwips) << d.control;
            EXPECT_LE(a.x + a.width, 5355 / kTwips) << d.control;
        } else {
            // Whatever the substitute fonts measure, no other control spills past its rectangle.
            EXPECT_EQ(a.x, d.left / kTwips) << d.control;
            EXPECT_EQ(a.width, d.width / kTwips) << d.control;
        }
        EXPECT_EQ(a.y, d.top / kTwips) << d.control;
        EXPECT_EQ(a.height, d.height / kTwips) << d.control;
    }
    g_list_free(children);
    // The version was put before the name (z-order): its left is checked against the name's right.
    GList* all = gtk_container_get_children(GTK_CONTAINER(layout));
    GtkAllocation version;
    gtk_widget_get_allocation(GTK_WIDGET(g_list_nth_data(all, 5)), &version);
    g_list_free(all);
    EXPECT_GE(version.x, nameRight);
    frmAbout::Unload();
}
