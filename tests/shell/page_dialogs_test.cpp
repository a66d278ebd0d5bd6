// Dialogs a page causes belong to that page: while one is open the tab strip,
// the menus and the other pages go on working; the dialog goes out of sight
// with its page and comes back with it; closing the page closes it. Driven
// with the real pointer and keyboard.
#include <glib/gstdio.h>
#include <gtk/gtkunixprint.h>
#include <sys/stat.h>

#include <string>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// The shown top-level windows of a type.
std::vector<GtkWidget*> ShownWindows(GType type) {
    std::vector<GtkWidget*> out;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        auto* w = GTK_WIDGET(l->data);
        if (G_TYPE_CHECK_INSTANCE_TYPE(w, type) && gtk_widget_get_visible(w)) out.push_back(w);
    }
    g_list_free(all);
    return out;
}

GtkWidget* ShownChooser(GtkFileChooserAction action) {
    for (GtkWidget* w : ShownWindows(GTK_TYPE_FILE_CHOOSER_DIALOG))
        if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(w)) == action) return w;
    return nullptr;
}

// A widget drawn inside the page's view (WebKit's own dialogs live there), if on screen.
GtkWidget* InPage(frmWebBrowser* page, GType type, const std::string& text) {
    GtkWidget* w = FindLabeled(GTK_WIDGET(page->WebBrowser1->View()), type, text);
    return w && gtk_widget_get_mapped(w) ? w : nullptr;
}

struct DialogCase {
    const char* name;
    const char* path;                          // the page that causes it
    const char* title;                         // that page's title
    const char* trigger;                       // what the user presses in it; null when it comes by itself
    GtkWidget* (*shown)(frmWebBrowser* page);  // the dialog while on screen, else null
};

const DialogCase kCases[] = {
    {"Print", "/print", "打印", "#print", [](frmWebBrowser*) { return ShownWindow(GTK_TYPE_PRINT_UNIX_DIALOG); }},
    {"Save", "/save", "保存", "#dl", [](frmWebBrowser*) { return ShownChooser(GTK_FILE_CHOOSER_ACTION_SAVE); }},
    {"FileChooser", "/upload", "上传", "#f", [](frmWebBrowser*) { return ShownChooser(GTK_FILE_CHOOSER_ACTION_OPEN); }},
    {"Alert", "/dialogs", "对话框", "#a", [](frmWebBrowser* p) { return InPage(p, GTK_TYPE_LABEL, "你好"); }},
    {"AlertLoop", "/hostile/alert-loop", "一直提示", "#go",
     [](frmWebBrowser* p) { return InPage(p, GTK_TYPE_LABEL, "又来了"); }},
    // WebKit's login box for HTTP authentication, with its two entries.
    {"Login", "/auth", nullptr, nullptr, [](frmWebBrowser* p) { return InPage(p, GTK_TYPE_ENTRY, ""); }},
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class PageDialog : public ShellTest, public ::testing::WithParamInterface<DialogCase> {
  protected:
    // Presses the page's tab with the pointer.
    void PressTab(HWND page) {
        auto& strip = *frame->xsMDITabs1;
        ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == strip.State().tabs.size(); }));
        int index = 0;
        for (int i = 1; i <= static_cast<int>(strip.State().tabs.size()); ++i)
            if (strip.State().Tab(i).hwnd == page) index = i;
        ASSERT_NE(index, 0);
        const RECT r = strip.State().Tab(index).rect;
        const POINT p = BandOnDisplay(frame->MdiClient(), (r.left + r.right) / 2 + 2 - strip.State().scrollX, 12);
        XClick(p.x, p.y);
        ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == page; }))
            << "tab " << index << " at " << p.x << "," << p.y;
        // The press ends when the strip has seen the button come up.
        ASSERT_TRUE(RunUntil([] { return user32::GetCapture() == 0; }));
    }
    // 文件 > 新建空白页 with the pointer.
    void NewBlankPageFromTheMenu() {
        GtkWidget* item = frame->FileMenuItem(1);
        GtkWidget* top = gtk_menu_get_attach_widget(GTK_MENU(gtk_widget_get_parent(item)));
        int x = 0, y = 0;
        ASSERT_TRUE(WidgetCenter(top, &x, &y));
        XClick(x, y);
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(item); }, 5000)) << "the menu did not open";
        Pump(200);
        ASSERT_TRUE(WidgetCenter(item, &x, &y));
        XClick(x, y);
    }
    // The strip's close button with the pointer: closes the active page.
    void PressClose() {
        auto& strip = *frame->xsMDITabs1;
        const RECT c = strip.State().buttons.close;
        const POINT q = BandOnDisplay(frame->MdiClient(), (c.left + c.right) / 2 + 1, 12);
        XMove(q.x, q.y);
        ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; }));
        XClick(q.x, q.y);
    }
};

}  // namespace

TEST_P(PageDialog, LeavesTheProgramUsableFollowsItsPageAndClosesWithIt) {
    const DialogCase& c = GetParam();
    frmWebBrowser* other = Active();
    frmWebBrowser* page = &frame->NewPage(Url(c.path));
    const HWND pageHwnd = page->hWnd();
    if (c.title) {
        ASSERT_TRUE(WaitTitle(page, c.title));
    }
    if (c.trigger) {
        ASSERT_TRUE(WaitLoaded(page));
        ASSERT_TRUE(ClickElement(*page->WebBrowser1, c.trigger));
    }
    GtkWidget* dialog = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (dialog = c.shown(page)) != nullptr; })) << "no dialog came up";
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog));

    // Another tab: that page comes up and the dialog goes out of sight with its own page.
    PressTab(other->hWnd());
    EXPECT_TRUE(RunUntil([&] { return c.shown(page) == nullptr; })) << "the dialog stayed over another page";
    // The menus answer and a new page opens and loads beside the dialog's page.
    const size_t before = PageCount();
    NewBlankPageFromTheMenu();
    ASSERT_TRUE(RunUntil([&] { return PageCount() == before + 1; })) << "the menu item did nothing";
    frmWebBrowser* fresh = Active();
    fresh->WebBrowser1->Navigate(Url("/target"));
    EXPECT_TRUE(WaitTitle(fresh, "目标页"));
    EXPECT_EQ(c.shown(page), nullptr);

    // Back on its page, the dialog is there again, still waiting for its answer.
    PressTab(pageHwnd);
    EXPECT_TRUE(RunUntil([&] { return c.shown(page) != nullptr; })) << "the dialog did not come back";

    // Closing the page closes its dialog; the program goes on.
    PressClose();
    ASSERT_TRUE(RunUntil([&] { return frame->PageByHandle(pageHwnd) == nullptr; })) << "the page did not close";
    EXPECT_TRUE(RunUntil([&] { return dialog == nullptr; })) << "the dialog outlived its page";
    if (dialog) g_object_remove_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog));
    EXPECT_EQ(ShownWindow(GTK_TYPE_PRINT_UNIX_DIALOG), nullptr);
    EXPECT_EQ(ShownWindow(GTK_TYPE_FILE_CHOOSER_DIALOG), nullptr);
    Pump(500);
    ASSERT_EQ(PageCount(), before);
    other->WebBrowser1->Navigate(Url("/target"));
    EXPECT_TRUE(WaitTitle(other, "目标页"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageDialog, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialogCase>& i) { return std::string(i.param.name); });

namespace {
std::vector<GtkWidget*> ShownSaveDialogs() {
    std::vector<GtkWidget*> out;
    for (GtkWidget* w : ShownWindows(GTK_TYPE_FILE_CHOOSER_DIALOG))
        if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(w)) == GTK_FILE_CHOOSER_ACTION_SAVE) out.push_back(w);
    return out;
}
}  // namespace

TEST_F(ShellTest, APageThatKeepsDownloadingGetsOneSaveDialogAtATimeAndTwoRefusalsStopIt) {
    // A ticker answers every save dialog with Esc once it has the keyboard,
    // as a trapped user would, and counts the dialogs and the most shown at once.
    int shown = 0;
    size_t most = 0, now = 0;
    ScopedTicker ticker([&] {
        const auto dialogs = ShownSaveDialogs();
        now = dialogs.size();
        most = std::max(most, now);
        for (GtkWidget* dlg : dialogs) {
            if (FirstSight(dlg)) ++shown;
            EscapeOnceItHasTheKeyboard(dlg);
        }
    });
    frmWebBrowser* p = Active();
    const HWND h = p->hWnd();
    p->WebBrowser1->Navigate(Url("/hostile/download-loop"));
    ASSERT_TRUE(RunUntil([&] { return shown >= 2 && now == 0; }));
    Pump(2500);  // several more downloads start meanwhile
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(most, 1u) << "save dialogs piled up";
    EXPECT_EQ(frame->StatusBar1SimpleText().rfind("已阻止这个网页反复弹出对话框", 0), 0u)
        << frame->StatusBar1SimpleText();
    // A click on the page is the user acting on it: it may ask again.
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#text"));
    EXPECT_TRUE(RunUntil([&] { return shown >= 3; }));
    // Closed with downloads waiting for their turn: nothing is left behind.
    user32::SendMessageA(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 0u; }));
    Pump(1000);
    EXPECT_TRUE(ShownSaveDialogs().empty());
    EXPECT_EQ(most, 1u);
}

TEST_F(ShellTest, ASaveDialogAnsweredWithTheKeyboardSavesTheDownload) {
    char tmpl[] = "/tmp/qhf-save-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string target = dir + "/jiaoan.bin";
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/save"));
    ASSERT_TRUE(WaitTitle(p, "保存"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#dl"));
    GtkWidget* dlg = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (GtkWidget* w : ShownSaveDialogs())
            if (gtk_window_is_active(GTK_WINDOW(w))) dlg = w;
        return dlg != nullptr;
    }));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dlg)), "保存文件");
    gchar* offered = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dlg));
    EXPECT_STREQ(offered, "lesson-plan.bin");
    g_free(offered);
    // The name box has the keyboard: a whole path typed there is where it goes.
    XKey("ctrl+a");
    XType(target);
    XKey("Return");
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "下载完成：" + target; }))
        << frame->StatusBar1SimpleText();
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 64 * 1024);
    EXPECT_TRUE(ShownSaveDialogs().empty());
    g_unlink(target.c_str());
    g_rmdir(dir.c_str());
}

TEST_F(ShellTest, APageThatAsksToStayClosesWhenTheUserClosesIt) {
    frmWebBrowser& page = frame->NewPage(Url("/hostile/stay"));
    const HWND h = page.hWnd();
    ASSERT_TRUE(WaitTitle(&page, "不让离开"));
    ASSERT_TRUE(WaitLoaded(&page));
    // The user has typed in it, so the page may ask before it is left.
    ASSERT_TRUE(ClickIntoElement(*page.WebBrowser1, "t"));
    XType("abc");
    ASSERT_TRUE(RunUntil([&] { return Eval(*page.WebBrowser1, "document.getElementById('t').value") == "abc"; }));
    XKey("ctrl+w");
    ASSERT_TRUE(RunUntil([&] { return frame->PageByHandle(h) == nullptr; })) << "the page kept itself open";
    Pump(1000);
    ASSERT_EQ(PageCount(), 1u);
    frmWebBrowser* left = Active();
    left->WebBrowser1->Navigate(Url("/target"));
    EXPECT_TRUE(WaitTitle(left, "目标页"));
}
