// The address box, the status text and the active tab's caption read
// (contrast of at least 4.5:1, measured on the screen's pixels) under the
// light, the dark and the high-contrast theme. GTK takes its theme when it
// starts, so each theme runs the program in a child process of its own.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gtk/gtk_backend.h"
#include "screen_contrast.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

constexpr double kReadable = 4.5;

// The measure once `drawn` shows its present state on the screen.
Contrast Measured(GtkWidget* drawn, const std::function<Contrast()>& measure) {
    EXPECT_TRUE(DrawnAnew(drawn));
    return measure();
}

void ExpectReadable(const char* what, const Contrast& c) {
    const char* theme = getenv("GTK_THEME");
    std::printf("[contrast] %s, %s: %.2f:1 (text %06X on %06X)\n", theme ? theme : "(default)", what, c.ratio, c.text,
                c.background);
    EXPECT_TRUE(c.read) << what;
    EXPECT_GE(c.ratio, kReadable) << what << std::hex << ": text " << c.text << " on " << c.background;
}

}  // namespace

TEST_F(ShellTest, DISABLED_ThemeContrastPhase) {
    if (OnWayland()) GTEST_SKIP() << "reads the X screen";
    auto& host = frame->Host();
    // The pointer stays away from the band and the bars.
    XMove(600, 500);
    GtkWidget* box = host.AddressBox();
    const Contrast plain = Measured(box, [&] { return TextContrast(box); });
    ExpectReadable("地址栏", plain);
    host.SelectAddress();
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_has_focus(box); }));
    const Contrast selected = Measured(box, [&] { return TextContrast(box); });
    // The selection lies under the whole text.
    EXPECT_NE(selected.background, plain.background);
    ExpectReadable("地址栏（选中的文字）", selected);
    host.FocusWidget(GTK_WIDGET(Active()->WebBrowser1->View()));

    const std::string marker = "状态栏的文字 Status";
    frame->SetStatusBar1SimpleText(marker);
    GtkWidget* status = FindLabeled(GTK_WIDGET(host.Window()), GTK_TYPE_LABEL, marker);
    ASSERT_NE(status, nullptr);
    ExpectReadable("状态栏", Measured(status, [&] { return TextContrast(status); }));

    // The active tab's caption: right of its icon, inside its edges.
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 1; }));
    const RECT r = strip.State().Tab(1).rect;
    const int scroll = strip.State().scrollX;
    const POINT from = BandOnDisplay(frame->MdiClient(), r.left + 20 - scroll, r.top + 3);
    const POINT to = BandOnDisplay(frame->MdiClient(), r.right - 3 - scroll, r.bottom - 2);
    ExpectReadable("活动标签的标题", Measured(gtkui::GtkWindowBackend::Instance().MdiArea(), [&] {
                       return ScreenContrast(from.x, from.y, to.x - from.x, to.y - from.y);
                   }));
}

class ThemeContrast : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Themes, ThemeContrast, ::testing::Values("Adwaita", "Adwaita:dark", "HighContrast"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ':') c = '_';
                             return name;
                         });

TEST_P(ThemeContrast, TheAddressStatusAndActiveTabRead) {
    if (OnWayland()) GTEST_SKIP() << "reads the X screen";
    const TempFolder home("qhf-test-theme");
    EXPECT_TRUE(RunPhase("ThemeContrastPhase", FreePort(), home.Path(), {{"GTK_THEME", GetParam()}})) << GetParam();
}
