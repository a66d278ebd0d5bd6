// Every top menu stays within the pointer's reach however narrow the frame:
// the menus that do not fit are behind "»" at the end of the menu bar, with
// their captions, entries and order, and come back as the frame widens.
#include "shell/gtk/menu_overflow.h"

#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// The top menus' captions, in order: 文件, then the sections.
std::vector<std::string> TopCaptions() {
    std::vector<std::string> out = {"文件"};
    for (const SectionMenuEntry& e : SectionMenuTable())
        if (e.kind == MenuKind::Top) out.push_back(e.caption);
    return out;
}

std::vector<GtkWidget*> ShownItems(GtkWidget* shell) {
    std::vector<GtkWidget*> out;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* l = children; l; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data))) out.push_back(GTK_WIDGET(l->data));
    g_list_free(children);
    return out;
}

std::string Caption(GtkWidget* item) {
    const char* c = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    return c ? c : "";
}

// A bar item shown whole inside the frame's window.
bool WholeInWindow(GtkWidget* item, GtkWindow* window) {
    int x = 0, y = 0;
    if (!gtk_widget_get_mapped(item) || !gtk_widget_translate_coordinates(item, GTK_WIDGET(window), 0, 0, &x, &y))
        return false;
    return x >= 0 && x + gtk_widget_get_allocated_width(item) <= gtk_widget_get_allocated_width(GTK_WIDGET(window));
}

// Where each top menu is reached now: its own item in the bar, or its item
// in the menu behind "»". Empty when some menu cannot be reached.
struct Reach {
    std::vector<std::string> inBar, inOverflow;
};

bool Reachable(frmMain& frame, Reach* reach) {
    gtkui::OverflowMenuBar& bar = frame.Host().MenuBar();
    GtkWindow* window = frame.Host().Window();
    Reach r;
    for (GtkWidget* item : ShownItems(bar.Widget())) {
        if (!WholeInWindow(item, window)) return false;
        if (item != bar.OverflowItem()) r.inBar.push_back(Caption(item));
    }
    if (gtk_widget_get_visible(bar.OverflowItem())) {
        GtkWidget* more = gtk_menu_item_get_submenu(GTK_MENU_ITEM(bar.OverflowItem()));
        for (GtkWidget* item : ShownItems(more)) r.inOverflow.push_back(Caption(item));
    }
    *reach = r;
    std::vector<std::string> all = r.inBar;
    all.insert(all.end(), r.inOverflow.begin(), r.inOverflow.end());
    return all == TopCaptions();
}

// Gives the frame a width and waits until every menu can be reached.
bool FitTo(frmMain& frame, int width, Reach* reach) {
    gtk_window_resize(frame.Host().Window(), width, 600);
    return RunUntil([&] {
        return gtk_widget_get_allocated_width(GTK_WIDGET(frame.Host().Window())) == width && Reachable(frame, reach);
    });
}

// The section leaves directly under a top menu.
std::vector<const frmMain::SectionItem*> LeavesOf(frmMain& frame, GtkWidget* menu) {
    std::vector<const frmMain::SectionItem*> out;
    for (const frmMain::SectionItem& s : frame.SectionItems())
        if (gtk_widget_get_parent(s.item) == menu) out.push_back(&s);
    return out;
}

GtkWidget* OverflowMenu(frmMain& frame) {
    return gtk_menu_item_get_submenu(GTK_MENU_ITEM(frame.Host().MenuBar().OverflowItem()));
}

}  // namespace

TEST_F(ShellTest, EveryMenuIsReachableAtAnyWidthAndComesBackToTheBar) {
    const std::vector<std::string> captions = TopCaptions();
    ASSERT_EQ(captions.size(), 10u);
    gtkui::OverflowMenuBar& bar = frame->Host().MenuBar();
    // Each top menu's own menu, whichever item opens it.
    std::vector<GtkWidget*> menus;
    for (GtkWidget* item : ShownItems(bar.Widget()))
        if (item != bar.OverflowItem()) menus.push_back(gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)));
    ASSERT_EQ(menus.size(), 10u);
    std::vector<size_t> entries;
    for (GtkWidget* m : menus) entries.push_back(ShownItems(m).size());

    struct Case {
        int width;
        bool overflows;
    };
    for (const Case& c : {Case{640, true}, Case{900, true}, Case{1240, false}}) {
        Reach reach;
        ASSERT_TRUE(FitTo(*frame, c.width, &reach)) << c.width << " px: a menu is out of reach";
        EXPECT_EQ(!reach.inOverflow.empty(), c.overflows) << c.width;
        EXPECT_EQ(gtk_widget_get_visible(bar.OverflowItem()), c.overflows) << c.width;
        EXPECT_EQ(bar.InBar(), reach.inBar.size()) << c.width;
        // The same menus with the same entries, opened by items of their captions.
        for (size_t i = 0; i < menus.size(); ++i) {
            GtkWidget* opener = bar.ItemOf(menus[i]);
            ASSERT_NE(opener, nullptr);
            EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(opener)), menus[i]);
            EXPECT_EQ(Caption(opener), captions[i]) << c.width;
            EXPECT_EQ(ShownItems(menus[i]).size(), entries[i]) << captions[i];
        }
    }
    // Narrow again: the menus go back behind "»".
    Reach reach;
    ASSERT_TRUE(FitTo(*frame, 640, &reach));
    EXPECT_FALSE(reach.inOverflow.empty());
}

TEST_F(ShellTest, AMenuBehindTheOverflowOpensWithThePointerAndTheKeys) {
    Reach reach;
    ASSERT_TRUE(FitTo(*frame, 640, &reach));
    ASSERT_FALSE(reach.inOverflow.empty());
    gtkui::OverflowMenuBar& bar = frame->Host().MenuBar();
    // The last menu, 【休闲娱乐】, through "»" with real clicks, down to one of its pages.
    GtkWidget* more = OverflowMenu(*frame);
    std::vector<GtkWidget*> hidden = ShownItems(more);
    ASSERT_FALSE(hidden.empty());
    GtkWidget* last = gtk_menu_item_get_submenu(GTK_MENU_ITEM(hidden.back()));
    ASSERT_NE(last, nullptr);
    const std::vector<const frmMain::SectionItem*> leaves = LeavesOf(*frame, last);
    ASSERT_FALSE(leaves.empty());
    ClickWidget(bar.OverflowItem());
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(more); }));
    Pump(200);
    ClickWidget(hidden.back());
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(last); }));
    Pump(200);
    ClickWidget(leaves.front()->item);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2; }));
    EXPECT_TRUE(RunUntil([&] { return Active()->m_URL == Url(leaves.front()->entry->path); }));

    // F10 opens the first menu; Left wraps round to "»", Down takes its
    // first hidden menu and Right opens it.
    ClickWidget(gtkui::GtkWindowBackend::Instance().MdiArea());  // the keyboard in the frame
    XKey("F10");
    GtkWidget* file = gtk_menu_item_get_submenu(GTK_MENU_ITEM(ShownItems(bar.Widget()).front()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(file); }));
    XKey("Left");
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(more); }));
    GtkWidget* firstHidden = gtk_menu_item_get_submenu(GTK_MENU_ITEM(hidden.front()));
    XKey("Down");
    ASSERT_TRUE(RunUntil([&] { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(more)) == hidden.front(); }));
    XKey("Right");
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(firstHidden); }));
    XKey("Escape");
    XKey("Escape");
    XKey("Escape");
    EXPECT_TRUE(RunUntil([&] { return !gtk_widget_get_mapped(more); }));
}
