// Every text a user reads, read back from the real widgets, and the small
// details around them: the About notice's fixed colours under any theme, the
// address icon's place in its strip, and 停止 pressed during a slow load.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/user32.h"
#include "shell/frmAbout.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// The first widget under `root` (itself included) whose GTK name is `name`.
GtkWidget* FindNamed(GtkWidget* root, const std::string& name) {
    if (name == gtk_widget_get_name(root)) return root;
    GtkWidget* hit = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        struct Ctx {
            const std::string* name;
            GtkWidget** hit;
        } c{&name, &hit};
        gtk_container_forall(
            GTK_CONTAINER(root),
            +[](GtkWidget* ch, gpointer d) {
                auto* c = static_cast<Ctx*>(d);
                if (!*c->hit) *c->hit = FindNamed(ch, *c->name);
            },
            &c);
    }
    return hit;
}

GtkWidget* FindOfType(GtkWidget* root, GType type) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type)) return root;
    GtkWidget* hit = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        struct Ctx {
            GType type;
            GtkWidget** hit;
        } c{type, &hit};
        gtk_container_forall(
            GTK_CONTAINER(root),
            +[](GtkWidget* ch, gpointer d) {
                auto* c = static_cast<Ctx*>(d);
                if (!*c->hit) *c->hit = FindOfType(ch, c->type);
            },
            &c);
    }
    return hit;
}

// The texts of the shown labels under `root`, depth first, in child order.
void ShownLabels(GtkWidget* root, std::vector<std::string>& out) {
    if (!gtk_widget_get_visible(root)) return;
    if (GTK_IS_LABEL(root)) out.push_back(gtk_label_get_text(GTK_LABEL(root)));
    if (GTK_IS_CONTAINER(root))
        gtk_container_forall(
            GTK_CONTAINER(root),
            +[](GtkWidget* ch, gpointer d) { ShownLabels(ch, *static_cast<std::vector<std::string>*>(d)); }, &out);
}

std::vector<std::string> ShownLabels(GtkWidget* root) {
    std::vector<std::string> out;
    ShownLabels(root, out);
    return out;
}

std::vector<GtkWidget*> Children(GtkWidget* container) {
    std::vector<GtkWidget*> out;
    GList* list = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* l = list; l; l = l->next) out.push_back(GTK_WIDGET(l->data));
    g_list_free(list);
    return out;
}

// A menu as the user sees it: depth (1 = the menu bar) and caption, "-" for
// a separator, shown items only.
using MenuLine = std::pair<int, std::string>;

void ReadMenu(GtkWidget* shell, int depth, std::vector<MenuLine>& out) {
    for (GtkWidget* item : Children(shell)) {
        if (!gtk_widget_get_visible(item)) continue;
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
            out.emplace_back(depth, "-");
            continue;
        }
        ASSERT_TRUE(GTK_IS_MENU_ITEM(item));
        const char* caption = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
        out.emplace_back(depth, caption ? caption : "");
        if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) ReadMenu(sub, depth + 1, out);
    }
}

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", p.r, p.g, p.b);
    return os << buf;
}

Pixel Rgb(const GdkRGBA& c) {
    return {static_cast<int>(std::lround(c.red * 255)), static_cast<int>(std::lround(c.green * 255)),
            static_cast<int>(std::lround(c.blue * 255))};
}

// The widget drawn on its own into an opaque image of its allocated size.
struct Snapshot {
    cairo_surface_t* surface = nullptr;
    int width = 0, height = 0;
    explicit Snapshot(GtkWidget* w)
        : width(gtk_widget_get_allocated_width(w)), height(gtk_widget_get_allocated_height(w)) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        // Magenta shows through wherever the widget leaves a pixel undrawn.
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_paint(cr);
        gtk_widget_draw(w, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ~Snapshot() { cairo_surface_destroy(surface); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    Pixel At(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }
};

double Luminance(const GdkRGBA& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

void PreferDarkTheme(bool dark) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

// The light theme comes back however the test ends.
struct LightThemeAfterwards {
    ~LightThemeAfterwards() {
        frmAbout::Unload();
        PreferDarkTheme(false);
    }
};

}  // namespace

TEST_F(ShellTest, TheAboutNoticeIsBlackOnLightGreyUnderEveryTheme) {
    const struct {
        const char* theme;
        bool dark;
    } kThemes[] = {{"Adwaita", false}, {"Adwaita dark", true}};
    const Pixel black{0, 0, 0}, grey{0xF0, 0xF0, 0xF0};
    LightThemeAfterwards restore;
    for (const auto& t : kThemes) {
        SCOPED_TRACE(t.theme);
        PreferDarkTheme(t.dark);
        Pump(200);
        frame->Toolbar1_ButtonClick(10);  // 关于
        GtkWidget* dlg = frmAbout::Current();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(dlg); }));
        Pump(200);

        // The theme really is the one of the case: the dialog's other texts
        // take its colour, dark on light or light on dark.
        GtkWidget* version = FindLabeled(dlg, GTK_TYPE_LABEL, "v1.0.0");
        ASSERT_NE(version, nullptr);
        GdkRGBA themeText;
        gtk_style_context_get_color(gtk_widget_get_style_context(version), GTK_STATE_FLAG_NORMAL, &themeText);
        EXPECT_EQ(Luminance(themeText) > 0.5, t.dark) << Rgb(themeText);

        GtkWidget* notice = FindNamed(dlg, "lblDescription");
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(GTK_IS_LABEL(notice));
        GdkRGBA text;
        gtk_style_context_get_color(gtk_widget_get_style_context(notice), GTK_STATE_FLAG_NORMAL, &text);
        EXPECT_EQ(Rgb(text), black);
        EXPECT_DOUBLE_EQ(text.alpha, 1.0);

        // The notice's whole rectangle as drawn: grey where there is no text
        // (the corner under the short second line), and its darkest pixel,
        // inside a glyph's stroke, is the text's black.
        GtkWidget* box = gtk_widget_get_ancestor(notice, GTK_TYPE_SCROLLED_WINDOW);
        ASSERT_NE(box, nullptr);
        Snapshot shot(box);
        ASSERT_EQ(shot.width, 2520 / 15);
        ASSERT_EQ(shot.height, 495 / 15);
        EXPECT_EQ(shot.At(shot.width - 2, shot.height - 2), grey);
        EXPECT_EQ(shot.At(shot.width - 1, 0), grey);
        Pixel darkest{255, 255, 255};
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const Pixel p = shot.At(x, y);
                if (p.r + p.g + p.b < darkest.r + darkest.g + darkest.b) darkest = p;
            }
        EXPECT_EQ(darkest, black);

        frmAbout::Unload();
        ASSERT_EQ(frmAbout::Current(), nullptr);
    }
}

TEST_F(ShellTest, TheAddressIconSitsInTheStripsTopLeftCorner) {
    GtkWidget* strip = gtk_widget_get_parent(frame->Host().AddressBox());
    ASSERT_NE(strip, nullptr);
    EXPECT_STREQ(gtk_widget_get_name(strip), "Picture1");
    GtkWidget* icon = FindOfType(strip, GTK_TYPE_IMAGE);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(icon); }));
    int x = -1, y = -1;
    ASSERT_TRUE(gtk_widget_translate_coordinates(icon, strip, 0, 0, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(gtk_widget_get_allocated_width(icon), 16);
    EXPECT_EQ(gtk_widget_get_allocated_height(icon), 16);
    // The address box starts right of it, 17 pixels in (255 twips).
    ASSERT_TRUE(gtk_widget_translate_coordinates(frame->Host().AddressBox(), strip, 0, 0, &x, &y));
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 0);
}

TEST_F(ShellTest, StopPressedWithThePointerEndsASlowLoad) {
    // The site answers /slow after five seconds.
    GtkWidget* stop = FindLabeled(GTK_WIDGET(frame->Host().Window()), GTK_TYPE_BUTTON, "停止");
    ASSERT_NE(stop, nullptr);
    const gint64 start = g_get_monotonic_time();
    frmWebBrowser& p = frame->NewPage(Url("/slow"));
    const HWND h = p.hWnd();
    ASSERT_EQ(frame->ActiveHwnd, h);
    ASSERT_TRUE(RunUntil([&] { return p.WebBrowser1->IsLoading(); }, 4000));
    Pump(500);  // the request has reached the site, which holds it
    ASSERT_TRUE(p.WebBrowser1->IsLoading());
    int x = 0, y = 0;
    ASSERT_TRUE(WidgetCenter(stop, &x, &y));
    XClick(x, y);
    // The site holds the page for five seconds from when the request came,
    // which is after the start: a load that ended before that was stopped.
    ASSERT_TRUE(RunUntil([&] { return !p.WebBrowser1->IsLoading(); }, 4000));
    EXPECT_LT(g_get_monotonic_time() - start, 4800 * 1000) << "stopped only when the page came";
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已停止"; }, 1000))
        << frame->StatusBar1SimpleText();

    // Past the moment the site answers, the page never got the slow page.
    bool slowTitle = false;
    RunUntil(
        [&] {
            frmWebBrowser* q = frame->PageByHandle(h);
            if (q && q->Caption() == "很慢的网页") slowTitle = true;
            return g_get_monotonic_time() - start > 6500 * 1000;
        },
        8000);
    ASSERT_EQ(frame->PageByHandle(h), &p);
    EXPECT_FALSE(slowTitle);
    EXPECT_NE(p.Caption(), "很慢的网页");
    EXPECT_FALSE(p.WebBrowser1->IsLoading());
    EXPECT_EQ(frame->StatusBar1SimpleText(), "已停止");
}

TEST_F(ShellTest, EveryTextTheUserReadsIsTheDesigns) {
    GtkWidget* window = GTK_WIDGET(frame->Host().Window());

    // The menus, walked through the menu bar and its submenus.
    static const std::vector<MenuLine> kMenus = {
        {1, "文件"},
        {2, "新建空白页"},
        {2, "-"},
        {2, "退出"},
        // After the designed entries, the program's own pages and clearing.
        {2, "-"},
        {2, "历史记录"},
        {2, "收藏夹"},
        {2, "下载"},
        {2, "清除浏览数据…"},
        {1, "【我的青禾坊】"},
        {2, "我的空间"},
        {2, "我的记录"},
        {2, "-"},
        {2, "我的日志"},
        {2, "我的相册"},
        {2, "-"},
        {2, "我的分享"},
        {2, "我的帖子"},
        {2, "-"},
        {2, "我的群组"},
        {1, "青禾讨论区"},
        {2, "新手专区"},
        {2, "-"},
        {2, "班主任论坛"},
        {2, "青禾杂谈"},
        {1, "青禾学习区"},
        {2, "计划总结"},
        {2, "古诗园地"},
        {2, "-"},
        {2, "黑板报"},
        {2, "发言稿"},
        {2, "-"},
        {2, "办公资料"},
        {2, "论文专区"},
        {1, "学科论坛"},
        {2, "语文论坛"},
        {2, "数学论坛"},
        {2, "-"},
        {2, "英语论坛"},
        {2, "常识论坛"},
        {1, "人教版语文备课室"},
        {2, "一年级上册"},
        {2, "一年级下册"},
        {2, "-"},
        {2, "二年级上册"},
        {2, "二年级下册"},
        {2, "-"},
        {2, "三年级上册"},
        {2, "三年级下册"},
        {2, "-"},
        {2, "四年级上册"},
        {2, "四年级下册"},
        {2, "-"},
        {2, "五年级上册"},
        {2, "五年级下册"},
        {2, "-"},
        {2, "六年级上册"},
        {2, "六年级下册"},
        {1, "作文专区"},
        {2, "一年级"},
        {2, "二年级"},
        {2, "-"},
        {2, "三年级"},
        {2, "四年级"},
        {2, "-"},
        {2, "五年级"},
        {2, "六年级"},
        {2, "-"},
        {2, "作文教学"},
        {1, "青禾休闲区"},
        {2, "笑口常开"},
        {2, "美图世界"},
        {2, "-"},
        {2, "视频专区"},
        {2, "青禾书院"},
        {2, "-"},
        {2, "新闻看台"},
        {2, "转帖之王"},
        {1, "青禾事务区"},
        {2, "版主论坛"},
        {1, "【休闲娱乐】"},
        {2, "社区应用"},
        {3, "动Ta一下"},
        {3, "地图频道"},
        {3, "-"},
        {3, "礼  物"},
        {3, "小游戏"},
        {3, "-"},
        {3, "进度条"},
        {3, "帐  薄"},
        {3, "-"},
        {3, "星座运程"},
        {3, "虾米音乐"},
        {2, "每日签到"},
        {2, "-"},
        {2, "社区银行"},
        {2, " 爱  墙"},
        {2, "-"},
        {2, "天赐良缘"},
        {2, "勋章中心"},
        {2, "-"},
        {2, "道具中心"},
    };
    GtkWidget* menubar = FindOfType(window, GTK_TYPE_MENU_BAR);
    ASSERT_NE(menubar, nullptr);
    std::vector<MenuLine> menus;
    ReadMenu(menubar, 1, menus);
    EXPECT_EQ(menus, kMenus);

    // The button bar, separators as "|".
    GtkWidget* toolbar = FindNamed(window, "Toolbar1");
    ASSERT_NE(toolbar, nullptr);
    std::vector<std::string> buttons;
    for (GtkWidget* w : Children(toolbar)) {
        if (!gtk_widget_get_visible(w)) continue;
        if (GTK_IS_SEPARATOR(w)) {
            buttons.push_back("|");
            continue;
        }
        const std::vector<std::string> texts = ShownLabels(w);
        ASSERT_EQ(texts.size(), 1u) << "one caption per button";
        buttons.push_back(texts[0]);
    }
    const std::vector<std::string> kButtons = {"后退", "前进", "停止", "刷新", "主页",
                                               "|",    "搜索", "购物", "|",    "关于"};
    EXPECT_EQ(buttons, kButtons);

    EXPECT_EQ(ShownLabels(frame->Host().GoButton()), std::vector<std::string>{"跳转"});

    // The status bar: the page's text, then the designer's credit.
    const std::string marker = "状态栏的文字";
    frame->SetStatusBar1SimpleText(marker);
    GtkWidget* status = FindLabeled(window, GTK_TYPE_LABEL, marker);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(ShownLabels(gtk_widget_get_parent(status)), (std::vector<std::string>{marker, "设计开发：远山"}));

    // The window's title follows the page shown; the frame window keeps the product's name.
    EXPECT_EQ(gtk_window_get_title(frame->Host().Window()), Active()->Title() + " - 青禾坊教育社区专用浏览器");
    EXPECT_EQ(user32::GetWindowTextA(frame->hWnd()), "青禾坊教育社区专用浏览器");

    // The About dialog, its texts in the order of its controls.
    frame->Toolbar1_ButtonClick(10);
    GtkWidget* dlg = frmAbout::Current();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(dlg); }));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dlg)), "关于");
    const std::vector<std::string> kAbout = {"确定",       "青禾坊教育社区浏览器 设计开发：远山",
                                             site->Root(), "v1.0.0",
                                             "qinghef",    "青禾坊教育社区版权所有，仅供社区会员免费使用。"};
    EXPECT_EQ(ShownLabels(gtk_bin_get_child(GTK_BIN(dlg))), kAbout);
    frmAbout::Unload();
}
