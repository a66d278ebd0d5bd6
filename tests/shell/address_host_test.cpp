// A long address never hides who owns its site: the address box shortens it
// to its width keeping the host's registrable domain whole and drawn in full
// strength, the rest dimmer; the user edits the whole address; the window's
// title and the tab's name as assistive technology reads them keep the
// domain too.
#include <gtk/gtk.h>

#include <string>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// A look-alike of the community's login on someone else's site (the .invalid
// name never resolves: the page fails at once and keeps its address).
const std::string kSpoof =
    "http://login.qinghefang.cn.secure-session.account-verify.identity-check.auth-service.session-renewal."
    "verify-now.protect-account.security-alert.customer-support.help-center.evil.invalid/login?next=%2Fhome";
const std::string kDomain = "evil.invalid";

bool ResizeFrame(frmMain& f, int widthPx) {
    gtk_window_resize(f.Host().Window(), widthPx, 600);
    return RunUntil([&] { return gtk_widget_get_allocated_width(GTK_WIDGET(f.Host().Window())) == widthPx; });
}

// True when the box's whole text fits its text area, so nothing of it is
// scrolled out of sight.
bool FitsTheBox(GtkEntry* entry) {
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    int width = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &width, nullptr);
    return width <= area.width;
}

// The foreground alpha the box's marks give the byte at `index` (full: 65535).
guint16 AlphaAt(GtkEntry* entry, size_t index) {
    PangoAttrList* marks = gtk_entry_get_attributes(entry);
    if (!marks) return 65535;
    guint16 alpha = 65535;
    PangoAttrIterator* it = pango_attr_list_get_iterator(marks);
    do {
        int start = 0, end = 0;
        pango_attr_iterator_range(it, &start, &end);
        if (static_cast<size_t>(start) <= index && index < static_cast<size_t>(end))
            if (PangoAttribute* a = pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND_ALPHA))
                alpha = reinterpret_cast<PangoAttrInt*>(a)->value;
    } while (pango_attr_iterator_next(it));
    pango_attr_iterator_destroy(it);
    return alpha;
}

std::string TabName(size_t i) {
    AtkObject* list = BandContainer(ATK_ROLE_PAGE_TAB_LIST);
    if (!list || static_cast<gint>(i) >= atk_object_get_n_accessible_children(list)) return {};
    AtkObject* tab = atk_object_ref_accessible_child(list, static_cast<gint>(i));
    const char* name = atk_object_get_name(tab);
    std::string out = name ? name : "";
    g_object_unref(tab);
    return out;
}

}  // namespace

TEST_F(ShellTest, TheAddressBoxNeverHidesWhoOwnsTheSite) {
    auto& bar = frame->Host().Address();
    auto* entry = GTK_ENTRY(bar.Box());
    for (const int width : {1366, 800}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(ResizeFrame(*frame, width));
        frmWebBrowser& p = frame->NewPage(kSpoof);
        ASSERT_TRUE(RunUntil([&] { return p.Caption() == kSpoof; }, 30000)) << p.Caption();
        ASSERT_TRUE(RunUntil([&] { return bar.ShownText() != kSpoof && FitsTheBox(entry); })) << bar.ShownText();
        const std::string shown = bar.ShownText();
        // The domain whole, followed by nothing that could pass for more of the host.
        const size_t domain = shown.find(kDomain + "/");
        ASSERT_NE(domain, std::string::npos) << shown;
        EXPECT_EQ(shown.rfind("http://login.", 0), 0u) << shown;
        EXPECT_EQ(frame->Text1(), kSpoof) << "the box's address stays whole";
        // The domain in full strength, what stands before and after it dimmer.
        EXPECT_EQ(AlphaAt(entry, domain), 65535);
        EXPECT_EQ(AlphaAt(entry, domain + kDomain.size() - 1), 65535);
        EXPECT_LT(AlphaAt(entry, 0), 65535);
        EXPECT_LT(AlphaAt(entry, domain - 1), 65535);
        EXPECT_LT(AlphaAt(entry, domain + kDomain.size()), 65535);

        // The user edits the whole address, unmarked; leaving the box without
        // a change shortens it again.
        frame->Host().SelectAddress();
        ASSERT_TRUE(RunUntil([&] { return bar.ShownText() == kSpoof; })) << bar.ShownText();
        EXPECT_EQ(AlphaAt(entry, 0), 65535);
        gtk_widget_grab_focus(GTK_WIDGET(p.WebBrowser1->View()));
        ASSERT_TRUE(RunUntil([&] { return bar.ShownText() == shown; })) << bar.ShownText();

        // The names assistive technology reads.
        const std::string title = gtk_window_get_title(frame->Host().Window());
        EXPECT_NE(title.find(kDomain + "/"), std::string::npos) << title;
        EXPECT_LT(g_utf8_strlen(title.c_str(), -1), 120) << title;
        ASSERT_TRUE(RunUntil([&] { return TabName(1).find(kDomain + "/") != std::string::npos; })) << TabName(1);
        EXPECT_LE(g_utf8_strlen(TabName(1).c_str(), -1), 80) << TabName(1);
        user32::SendMessageA(p.hWnd(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return PageCount() == 1; }));
    }
}
