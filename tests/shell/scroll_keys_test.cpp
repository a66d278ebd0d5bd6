// Scroll keys of a burst (held, or pressed fast) scroll without the engine's
// animation, and the animation is back once they are quiet; a key pressed
// alone is animated; a desktop without animations never gets any.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

using namespace e2e;

namespace {

WebKitSettings* SettingsOf(frmWebBrowser& p) { return webkit_web_view_get_settings(p.WebBrowser1->View()); }

// Every change of the page's scroll animation, in order.
class AnimationChanges {
  public:
    explicit AnimationChanges(WebKitSettings* s) : settings_(s) {
        id_ = g_signal_connect(s, "notify::enable-smooth-scrolling", G_CALLBACK(&AnimationChanges::Changed), this);
    }
    ~AnimationChanges() { g_signal_handler_disconnect(settings_, id_); }
    const std::vector<bool>& Seen() const { return seen_; }

  private:
    static void Changed(GObject* s, GParamSpec*, gpointer self) {
        static_cast<AnimationChanges*>(self)->seen_.push_back(
            webkit_settings_get_enable_smooth_scrolling(WEBKIT_SETTINGS(s)));
    }
    WebKitSettings* settings_;
    gulong id_ = 0;
    std::vector<bool> seen_;
};

double ScrollY(frmWebBrowser& p) { return std::stod(Eval(*p.WebBrowser1, "String(window.scrollY)")); }

}  // namespace

TEST_F(ShellTest, ABurstOfScrollKeysScrollsWithoutAnimationAndAKeyAloneIsAnimated) {
    frmWebBrowser& p = frame->NewPage(Url("/long"));
    ASSERT_TRUE(WaitTitle(&p, "长网页"));
    ClickWidget(GTK_WIDGET(p.WebBrowser1->View()));
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(&p); }));
    ASSERT_TRUE(webkit_settings_get_enable_smooth_scrolling(SettingsOf(p)));

    // A burst: off from its second key, back once it is quiet, and the page
    // went down all the way its keys took it.
    {
        AnimationChanges changes(SettingsOf(p));
        XRaw("key --delay 30 Page_Down Page_Down Page_Down Page_Down Page_Down Page_Down");
        // (A machine so busy that the keys came further apart makes two
        // bursts of them: off and on again, each time.)
        ASSERT_TRUE(RunUntil([&] { return changes.Seen().size() >= 2 && changes.Seen().back(); }))
            << changes.Seen().size();
        for (size_t i = 0; i < changes.Seen().size(); ++i) EXPECT_EQ(changes.Seen()[i], i % 2 == 1) << i;
        EXPECT_TRUE(RunUntil([&] { return ScrollY(p) > 3 * 500.0; })) << ScrollY(p);
    }
    // A key alone, as a reader presses it: animated, the setting untouched.
    {
        AnimationChanges changes(SettingsOf(p));
        const double before = ScrollY(p);
        XKey("Page_Down");
        // The key reached the page's handlers after the watch's: it has
        // decided once the page moves.
        EXPECT_TRUE(RunUntil([&] { return ScrollY(p) > before + 300; })) << ScrollY(p);
        EXPECT_TRUE(changes.Seen().empty());
    }
}

TEST_F(ShellTest, ADesktopWithoutAnimationsScrollsPagesWithoutThem) {
    GtkSettings* desktop = gtk_settings_get_default();
    gboolean before = TRUE;
    g_object_get(desktop, "gtk-enable-animations", &before, nullptr);
    g_object_set(desktop, "gtk-enable-animations", FALSE, nullptr);
    frmWebBrowser& p = frame->NewPage(Url("/long"));
    const bool loaded = WaitTitle(&p, "长网页");
    g_object_set(desktop, "gtk-enable-animations", before, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(webkit_settings_get_enable_smooth_scrolling(SettingsOf(p)));
    ClickWidget(GTK_WIDGET(p.WebBrowser1->View()));
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(&p); }));
    AnimationChanges changes(SettingsOf(p));
    XKey("Page_Down");
    EXPECT_TRUE(RunUntil([&] { return ScrollY(p) > 300; })) << ScrollY(p);
    EXPECT_TRUE(changes.Seen().empty());
}
