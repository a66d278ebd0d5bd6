// The About box shows the product name and its version whole, whatever the
// text scale and the screen's scale make of their fonts.
#include <string>

#include "shell/frmAbout.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// Searches the widget tree depth first and answers the first widget, in that order, whose name
// matches, or nullptr when none does; the loop stops at the first find, and the child list is
// freed either way.
GtkWidget* Named(GtkWidget* root, const char* name) {
    if (g_strcmp0(gtk_widget_get_name(root), name) == 0) return root;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(root));
        for (GList* l = children; l && !found; l = l->next) found = Named(GTK_WIDGET(l->data), name);
        g_list_free(children);
    }
    return found;
}

// The label's text lies inside the label and inside every widget around it
// up to the dialog; answers the label's rectangle in the dialog.
bool Whole(GtkWidget* label, GdkRectangle* in) {
    PangoRectangle ink{}, logical{};
    // The logical extents are the room the whole text asks for, so a label narrower or shorter
    // than them clips its text.
    pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, &logical);
    const int width = gtk_widget_get_allocated_width(label), height = gtk_widget_get_allocated_height(label);
    if (logical.width > width || logical.height > height) return false;
    GtkWidget* top = gtk_widget_get_toplevel(label);
    int x = 0, y = 0;
    // Fails when the label and the dialog share no window to measure in, and then the check fails
    // rather than trusting zero offsets.
    if (!gtk_widget_translate_coordinates(label, top, 0, 0, &x, &y)) return false;
    *in = GdkRectangle{x, y, width, height};
    // Every ancestor, the dialog included, must hold the label's rectangle: a label at x 10 and
    // 100 wide inside a parent at x 0 and 105 wide fails, since 110 exceeds 105.
    for (GtkWidget* w = gtk_widget_get_parent(label); w; w = gtk_widget_get_parent(w)) {
        int wx = 0, wy = 0;
        if (!gtk_widget_translate_coordinates(w, top, 0, 0, &wx, &wy)) return false;
        if (x < wx || y < wy || x + width > wx + gtk_widget_get_allocated_width(w) ||
            y + height > wy + gtk_widget_get_allocated_height(w))
            return false;
    }
    return true;
}

// Toolbar button 10 opens the About box. Both labels must be whole and must not overlap, and `at`
// names the case in any failure. Unload closes the box so the next call opens a new one.
void ExpectNameAndVersionWhole(frmMain& frame, const std::string& at) {
    frame.Toolbar1_ButtonClick(10);
    GtkWidget* dlg = frmAbout::Current();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(dlg); }));
    GtkWidget* name = Named(dlg, "ProductName");
    GtkWidget* version = Named(dlg, "ProductVersion");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(name)), "qinghef");
    GdkRectangle n{}, v{};
    // Retried because the layout can still settle after the dialog is mapped.
    EXPECT_TRUE(RunUntil([&] { return Whole(name, &n) && Whole(version, &v); })) << at;
    GdkRectangle overlap{};
    EXPECT_FALSE(gdk_rectangle_intersect(&n, &v, &overlap)) << at;
    frmAbout::Unload();
}

}  // namespace

TEST_F(ShellTest, TheAboutBoxShowsTheWholeProductNameAtEveryTextScale) {
    GtkSettings* settings = gtk_settings_get_default();
    gint dpi = 0;
    g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
    for (double scale : {1.0, 1.5, 2.0}) {
        // The setting counts 1024ths of a dot per inch: scale 1.5 gives 147456, which is 144 dpi.
        g_object_set(settings, "gtk-xft-dpi", static_cast<gint>(96 * 1024 * scale), nullptr);
        ExpectNameAndVersionWhole(*frame, "text scale " + std::to_string(scale));
    }
    // Puts back the value read above, so later tests see the display's own setting.
    g_object_set(settings, "gtk-xft-dpi", dpi, nullptr);
}

// The DISABLED_ prefix keeps gtest from running this here; its name matches the phase that the
// test below asks for with GDK_SCALE set to 2.
TEST_F(ShellTest, DISABLED_AboutBoxAtScale2Phase) {
    ASSERT_EQ(gtk_widget_get_scale_factor(GTK_WIDGET(frame->Host().Window())), 2);
    ExpectNameAndVersionWhole(*frame, "GDK_SCALE=2");
}

TEST(AboutBox, TheWholeProductNameShowsOnAScreenOfScale2) {
    if (OnWayland()) GTEST_SKIP() << "the phase runs under X11";
    const TempFolder home("qhf-test-about");
    EXPECT_TRUE(RunPhase("AboutBoxAtScale2Phase", FreePort(), home.Path(), {{"GDK_SCALE", "2"}}));
}
