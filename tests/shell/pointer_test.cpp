// The pointer and the keys in the running program, as a user gives them: the
// window layer counts from the frame's own corner wherever the frame is (a
// Wayland client never learns where), a held button lets go when the pointer
// leaves the window, and the frame's menus and address bar take the real
// pointer and keys. These run on X11 and again on Wayland.
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
// Gives the frame a size (and, where the display lets a window choose, a
// place) and waits until GTK and the window layer both have it.
void Place(frmMain& frame, int x, int y, int width, int height) {
    GtkWindow* win = frame.Host().Window();
    gtk_window_move(win, x, y);
    gtk_window_resize(win, width, height);
    ASSERT_TRUE(RunUntil([&] {
        RECT r;
        user32::GetWindowRect(frame.hWnd(), &r);
        return gtk_widget_get_allocated_width(GTK_WIDGET(win)) == width && r.right - r.left == width &&
               r.bottom - r.top == height;
    }));
}
}  // namespace

TEST_F(ShellTest, TheWindowLayerCountsFromTheFramesOwnCornerWhereverTheFrameIs) {
    frame->mFiles_Click(1);
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 2; }));
    GtkWindow* win = frame->Host().Window();
    for (const POINT at : {POINT{137, 91}, POINT{0, 0}, POINT{311, 45}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        Place(*frame, at.x, at.y, 700, 500);
        if (!OnWayland()) {
            // X11 moves the window where it was asked (no window manager).
            ASSERT_TRUE(RunUntil([&] {
                int ox = -1, oy = -1;
                gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(win)), &ox, &oy);
                return ox == at.x && oy == at.y;
            }));
        }
        RECT fr, cr;
        user32::GetWindowRect(frame->hWnd(), &fr);
        EXPECT_EQ(fr, (RECT{0, 0, 700, 500}));
        // The client window sits where GTK put its widget in the frame.
        int ax = -1, ay = -1;
        ASSERT_TRUE(gtk_widget_translate_coordinates(gtkui::GtkWindowBackend::Instance().MdiArea(), GTK_WIDGET(win), 0,
                                                     0, &ax, &ay));
        user32::GetWindowRect(frame->MdiClient(), &cr);
        EXPECT_EQ(cr.left, ax);
        EXPECT_EQ(cr.top, ay);

        // The pointer over a tab is there for the layer, in the frame's
        // coordinates, and a press there activates the tab's page.
        const size_t other = frame->ActiveHwnd == strip.State().Tab(1).hwnd ? 2 : 1;
        const RECT t = strip.State().Tab(other).rect;
        const POINT inFrame{cr.left + (t.left + t.right) / 2 + 2 - strip.State().scrollX, cr.top + 12};
        const POINT p = OnDisplay(inFrame);
        XMove(p.x, p.y);
        EXPECT_TRUE(RunUntil([&] {
            POINT c{};
            user32::GetCursorPos(&c);
            return c.x == inFrame.x && c.y == inFrame.y;
        }));
        XClick(p.x, p.y);
        EXPECT_TRUE(RunUntil([&] { return frame->ActiveHwnd == strip.State().Tab(other).hwnd; }));
        EXPECT_TRUE(RunUntil([&] { return user32::GetCapture() == 0 && strip.State().dragTab == 0; }));
        EXPECT_EQ(user32::WindowFromPoint(inFrame), frame->MdiClient());
    }
}

TEST_F(ShellTest, AHotButtonLetsGoWhenThePointerLeavesTheWindow) {
    auto& strip = *frame->xsMDITabs1;
    Place(*frame, 0, 0, 520, 500);
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 1; }));
    RECT cr;
    user32::GetWindowRect(frame->MdiClient(), &cr);
    const RECT c = strip.State().buttons.close;
    const POINT onClose = OnDisplay(POINT{cr.left + (c.left + c.right) / 2 + 1, cr.top + 12});
    XMove(onClose.x, onClose.y);
    ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; }));
    // The strip holds the pointer while a button is hot.
    EXPECT_EQ(user32::GetCapture(), frame->MdiClient());
    // Off the window to its right, over nothing of the program's.
    const POINT outside = OnDisplay(POINT{520 + 150, 250});
    XMove(outside.x, outside.y);
    EXPECT_TRUE(RunUntil([&] { return strip.State().hotButton == 0 && user32::GetCapture() == 0; }))
        << "hot " << strip.State().hotButton << " capture " << user32::GetCapture();
    // Back on the button, it is hot again; the page stays open.
    XMove(onClose.x, onClose.y);
    EXPECT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; }));
    EXPECT_EQ(PageCount(), 1u);
}

TEST_F(ShellTest, AnAddressTypedIntoTheBoxOpensWithTheGoButton) {
    frmWebBrowser* first = Active();
    ClickWidget(frame->Host().AddressBox());
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    XKey("ctrl+a");
    XType(Url("/target"));
    ASSERT_TRUE(RunUntil([&] { return frame->Text1() == Url("/target"); })) << frame->Text1();
    ClickWidget(frame->Host().GoButton());
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2; }));
    frmWebBrowser* opened = Active();
    EXPECT_NE(opened, first);
    EXPECT_TRUE(WaitTitle(opened, "目标页"));
    EXPECT_EQ(opened->m_URL, Url("/target"));
    EXPECT_EQ(first->m_URL, Url("/"));
}

TEST_F(ShellTest, F10OpensTheFileMenuAndReturnRunsTheItemDownHighlights) {
    GtkWidget* newPage = frame->FileMenuItem(1);  // 新建空白页, the menu's first item
    ClickWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
    XKey("F10");
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(newPage); }));
    GtkWidget* menu = gtk_widget_get_parent(newPage);
    // Down highlights the menu's first item, Return runs it.
    XKey("Down");
    ASSERT_TRUE(RunUntil([&] { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)) == newPage; }));
    XKey("Return");
    EXPECT_TRUE(RunUntil([&] { return PageCount() == 2; }));
    EXPECT_TRUE(RunUntil([&] { return !gtk_widget_get_mapped(newPage); }));
    EXPECT_TRUE(RunUntil([&] { return Active()->m_URL == "about:blank"; }));
}
