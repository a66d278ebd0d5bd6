// Page dialogs answered with the keyboard, as a teacher would.
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, PageDialogsAppearAndTheirAnswersReachThePage) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/dialogs"));
    ASSERT_TRUE(WaitTitle(p, "对话框"));
    ASSERT_TRUE(WaitLoaded(p));
    const struct {
        const char* button;
        const char* message;
        const char* title;
    } cases[] = {{"#a", "你好", "alert-done"}, {"#c", "确定吗", "confirm-true"}, {"#p", "名字", "prompt-张老师"}};
    for (const auto& c : cases) {
        int x = 0, y = 0;
        ASSERT_TRUE(ElementCenter(*p->WebBrowser1, c.button, &x, &y));
        XClick(x, y);
        // The dialog is up inside the page, which waits for it.
        ASSERT_TRUE(RunUntil([&] {
            GtkWidget* l = FindLabeled(GTK_WIDGET(p->WebBrowser1->View()), GTK_TYPE_LABEL, c.message);
            return l && gtk_widget_get_mapped(l);
        })) << c.button;
        Pump(200);
        EXPECT_NE(p->Caption(), c.title);  // not answered yet
        XKey("Return");
        EXPECT_TRUE(WaitTitle(p, c.title)) << c.button;
    }
}

TEST_F(ShellTest, BasicAuthenticationAsksForTheLogin) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/auth"));
    Pump(1500);  // WebKit's login box is up over the page
    EXPECT_NE(p->Caption(), "认证成功");
    XType("teacher");
    XKey("Tab");
    XType("secret");
    XKey("Return");
    EXPECT_TRUE(WaitTitle(p, "认证成功"));
}

TEST_F(ShellTest, AFileChosenInTheUploadDialogReachesTheSite) {
    const std::string path = std::string(getenv("XDG_RUNTIME_DIR")) + "/essay.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("我的作文", f);
    std::fclose(f);
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/upload"));
    ASSERT_TRUE(WaitTitle(p, "上传"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#f"));
    // The file chooser is up and has the keyboard.
    ASSERT_TRUE(RunUntil([] { return FocusedWindow(GTK_TYPE_FILE_CHOOSER_DIALOG) != nullptr; }));
    XKey("ctrl+l");
    Pump(300);
    XType(path);
    // Return once the chooser has taken in the typed path (it looks for the
    // file by itself, and a Return before that is lost).
    GtkWidget* chooser = FocusedWindow(GTK_TYPE_FILE_CHOOSER_DIALOG);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        const bool found = chosen && path == chosen;
        g_free(chosen);
        return found;
    }));
    Pump(500);
    XKey("Return");
    ASSERT_TRUE(
        RunUntil([&] { return Eval(*p->WebBrowser1, "document.getElementById('f').files.length") == "1"; }, 8000));
    Eval(*p->WebBrowser1, "document.forms[0].submit()");
    EXPECT_TRUE(WaitTitle(p, "上传-essay.txt-12")) << p->Caption();
}
