// The band in the running program with real input: the wheel over it scrolls
// the tab row (and over a page still scrolls the page), hovering a tab shows
// its page's whole title in a tooltip, and a tab held while a modal dialog
// comes up ends without a click on the bar.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
// The text of the tooltip window shown now, empty when none is shown.
std::string ShownTooltip() {
    std::string text;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        if (!gtk_widget_get_visible(w) || gtk_window_get_type_hint(GTK_WINDOW(w)) != GDK_WINDOW_TYPE_HINT_TOOLTIP)
            continue;
        std::vector<GtkWidget*> todo{w};
        while (!todo.empty() && text.empty()) {
            GtkWidget* c = todo.back();
            todo.pop_back();
            if (GTK_IS_LABEL(c) && gtk_widget_get_visible(c)) text = gtk_label_get_text(GTK_LABEL(c));
            if (GTK_IS_CONTAINER(c)) {
                GList* kids = gtk_container_get_children(GTK_CONTAINER(c));
                for (GList* k = kids; k; k = k->next) todo.push_back(GTK_WIDGET(k->data));
                g_list_free(kids);
            }
        }
    }
    g_list_free(all);
    return text;
}

// The band point in the middle of tab n as it shows now.
POINT TabOnDisplay(frmMain& frame, int32_t n) {
    const StripState s = frame.xsMDITabs1->State();
    const RECT r = s.Tab(n).rect;
    return BandOnDisplay(frame.MdiClient(), (r.left + r.right) / 2 + 2 - s.scrollX, 12);
}
}  // namespace

TEST_F(ShellTest, TheWheelOverTheBandScrollsTheTabsAndOverThePageThePage) {
    auto& strip = *frame->xsMDITabs1;
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(Url("/long"));
    ASSERT_TRUE(RunUntil([&] { return first->m_URL == Url("/long") && !first->WebBrowser1->IsLoading(); }));
    // A narrow frame with more tabs than fit, the first one active.
    gtk_window_resize(frame->Host().Window(), 520, 500);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_allocated_width(GTK_WIDGET(frame->Host().Window())) == 520; }));
    for (int i = 0; i < 6; ++i) frame->mFiles_Click(1);
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 7 && strip.State().laidOut == 7; }));
    strip.SelectTab(first->hWnd());
    ASSERT_TRUE(RunUntil([&] { return strip.State().scrollX == 0 && strip.CanScrollRight(); }));

    // Down a notch, down again, up: one arrow step each.
    const POINT over = TabOnDisplay(*frame, 1);
    const struct {
        int button;
        int32_t scrollX;
    } notches[] = {{5, 33}, {5, 66}, {4, 33}};
    for (const auto& n : notches) {
        XClick(over.x, over.y, n.button);
        ASSERT_TRUE(RunUntil([&] { return strip.State().scrollX == n.scrollX; }, 5000))
            << "button " << n.button << " left the row at " << strip.State().scrollX;
    }
    if (!OnWayland()) {  // the tilt of a wheel: X buttons 6 and 7
        XClick(over.x, over.y, 7);
        ASSERT_TRUE(RunUntil([&] { return strip.State().scrollX == 66; }, 5000));
        XClick(over.x, over.y, 6);
        ASSERT_TRUE(RunUntil([&] { return strip.State().scrollX == 33; }, 5000));
    }
    // Over the page the wheel scrolls the page, not the tabs.
    const POINT page = BandOnDisplay(frame->MdiClient(), 200, 200);
    for (int i = 0; i < 3; ++i) XClick(page.x, page.y, 5);
    EXPECT_TRUE(RunUntil([&] { return std::atoi(Eval(*first->WebBrowser1, "String(window.scrollY)").c_str()) > 0; }));
    EXPECT_EQ(strip.State().scrollX, 33);
    XMove(300, 400);
}

TEST_F(ShellTest, HoveringATabShowsItsPagesWholeTitleInATooltip) {
    auto& strip = *frame->xsMDITabs1;
    frmWebBrowser& second = frame->NewPage(Url("/long-title"));
    const HWND longOne = second.hWnd();
    const std::string longTitle = "这是一个超过十个字符的很长的网页标题";
    ASSERT_TRUE(RunUntil([&] { return user32::GetWindowTextA(longOne) == longTitle && strip.State().laidOut == 2; }));
    const std::string firstTitle = user32::GetWindowTextA(strip.State().Tab(1).hwnd);
    ASSERT_FALSE(firstTitle.empty());
    ASSERT_EQ(strip.State().Tab(2).hwnd, longOne);
    EXPECT_EQ(strip.State().Tab(2).caption.size(), 10u);  // the tab shows it cut

    POINT p = TabOnDisplay(*frame, 2);
    XMove(p.x - 3, p.y);
    XMove(p.x, p.y);
    ASSERT_TRUE(RunUntil([&] { return ShownTooltip() == longTitle; }, 5000)) << "shown: " << ShownTooltip();
    // Onto the other tab: GTK puts the tooltip away as the pointer leaves
    // the rectangle it was for, and the next move there shows the other
    // tab's title.
    const POINT to = TabOnDisplay(*frame, 1);
    XMove(to.x, to.y);
    ASSERT_TRUE(RunUntil([&] { return ShownTooltip() != longTitle; }, 5000));
    XMove(to.x + 2, to.y);
    ASSERT_TRUE(RunUntil([&] { return ShownTooltip() == firstTitle; }, 5000)) << "shown: " << ShownTooltip();
    // Over the empty band: none.
    const RECT left = strip.State().buttons.scrollLeft;
    const POINT empty = BandOnDisplay(frame->MdiClient(), left.left - 20, 12);
    XMove(empty.x, empty.y);
    EXPECT_TRUE(RunUntil([&] { return ShownTooltip().empty(); }, 5000)) << "shown: " << ShownTooltip();
    XMove(300, 400);
}

// A modal dialog coming up while a tab is held takes the pointer: the tab is
// let go of, and the release that follows over the band is no click on it.
TEST_F(ShellTest, TheReleaseOfATabHeldWhileADialogCameUpIsNoClickOnTheBar) {
    auto& strip = *frame->xsMDITabs1;
    frame->mFiles_Click(1);
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 2; }));
    // The frame's own handler would open the page menu on a right click.
    std::vector<int16_t> barClicks;
    const auto previous = strip.TabBarClick;
    strip.TabBarClick = [&](int16_t& button, int32_t&, int32_t&) { barClicks.push_back(button); };
    const POINT tab = TabOnDisplay(*frame, 1);
    XMove(tab.x, tab.y);
    XDown();
    ASSERT_TRUE(RunUntil([&] { return strip.State().dragTab == 1 && user32::GetCapture() == frame->MdiClient(); }));

    GtkWidget* dialog =
        gtk_dialog_new_with_buttons("提示", frame->Host().Window(), GTK_DIALOG_MODAL, "确定", GTK_RESPONSE_OK, nullptr);
    gtk_widget_show_all(dialog);
    EXPECT_TRUE(RunUntil([&] { return strip.State().dragTab == 0 && user32::GetCapture() == 0; }));
    gtk_widget_destroy(dialog);

    const RECT left = strip.State().buttons.scrollLeft;
    const POINT empty = BandOnDisplay(frame->MdiClient(), left.left - 20, 12);
    XMove(empty.x, empty.y);
    XUp();
    // Clicks on the empty band afterwards are the bar's; a right click first,
    // which comes after whatever the release did.
    XClick(empty.x, empty.y, 3);
    ASSERT_TRUE(RunUntil([&] { return !barClicks.empty() && barClicks.back() == 2; }, 5000));
    XClick(empty.x, empty.y);
    ASSERT_TRUE(RunUntil([&] { return barClicks.back() == 1; }, 5000));
    EXPECT_EQ(barClicks, (std::vector<int16_t>{2, 1}));
    strip.TabBarClick = previous;
    XMove(300, 400);
}
