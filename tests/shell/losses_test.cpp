// A data folder that fills up while the program runs: what can no longer be
// kept is told once, in the status bar and in the bar under the address bar,
// and nothing the program shows claims a saved state that is not saved. The
// program runs as a child process on a data folder of a small file system of
// its own, which it fills itself once it has started.
#include "browser/base/losses.h"

#include <glib/gstdio.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "browser/web_engine.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// Fills what is left of the file system `folder` is on.
void Fill(const std::string& folder) {
    std::ofstream fill(folder + "/filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    // What a full block left over still takes.
    fill.clear();
    for (int i = 0; i < 64 * 1024 && fill.put('x'); ++i) {
    }
}

// How many things a sentence of the reporter names.
size_t KindsIn(const std::string& text) {
    size_t n = 1;
    for (size_t at = 0; (at = text.find("、", at)) != std::string::npos; ++at) ++n;
    return n;
}

int Percent(frmWebBrowser* p) { return static_cast<int>(std::lround(p->WebBrowser1->ZoomLevel() * 100)); }

}  // namespace

TEST_F(ShellTest, DISABLED_DiskFillsUpPhase) {
    frmWebBrowser* page = Active();
    ASSERT_TRUE(WaitLoaded(page));
    ASSERT_TRUE(frame->Losses().Text().empty()) << frame->Losses().Text();
    ASSERT_FALSE(frame->Host().Losses().IsShown());
    // Every sentence told from now on.
    std::vector<std::string> told;
    const auto tell = frame->Losses().onTold;
    frame->Losses().onTold = [&](const std::string& text) {
        told.push_back(text);
        tell(text);
    };
    Fill(getenv("QHF_E2E_DATA_HOME"));

    // A zoom step: the page takes it for this run, and the status says it
    // was not saved.
    ClickWidget(GTK_WIDGET(page->WebBrowser1->View()));
    XKey("ctrl+plus");
    ASSERT_TRUE(RunUntil([&] { return Percent(page) == 110; })) << Percent(page);
    EXPECT_EQ(frame->StatusBar1SimpleText(), std::string("缩放：110%") + losses::kNotSaved);
    // The bar says what is lost and why: the zoom levels, and the logins
    // the engine keeps in the same folder.
    ASSERT_TRUE(RunUntil([&] { return frame->Host().Losses().IsShown(); }));
    const std::string said = frame->Host().Losses().Text();
    EXPECT_NE(said.find("缩放比例"), std::string::npos) << said;
    EXPECT_NE(said.find("登录"), std::string::npos) << said;
    EXPECT_NE(said.find("磁盘已满"), std::string::npos) << said;
    EXPECT_NE(said.find("关闭程序后不会保留"), std::string::npos) << said;
    // Once the zoom's word has gone, the status bar says the same.
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == frame->Host().Losses().Text(); }))
        << frame->StatusBar1SimpleText();

    // The user closes the bar; more of the same loses nothing new and tells
    // nothing again: another step, another page (the open pages cannot be
    // saved either: that is news once).
    ClickWidget(frame->Host().Losses().CloseButton());
    ASSERT_TRUE(RunUntil([&] { return !frame->Host().Losses().IsShown(); }));
    ClickWidget(GTK_WIDGET(page->WebBrowser1->View()));
    XKey("ctrl+plus");
    ASSERT_TRUE(RunUntil([&] { return Percent(page) == 120; })) << Percent(page);
    EXPECT_EQ(frame->StatusBar1SimpleText(), std::string("缩放：120%") + losses::kNotSaved);
    // A favourite holds for the run, and says it was not saved.
    XKey("ctrl+d");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().Starred(); }));
    EXPECT_EQ(frame->StatusBar1SimpleText(), std::string("已收藏这个网页") + losses::kNotSaved);
    frmWebBrowser& second = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&second, "目标页"));
    const unsigned failed = frame->Session()->Failed();
    ASSERT_TRUE(RunUntil([&] { return frame->Session()->Failed() > failed; }));
    EXPECT_TRUE(RunUntil([&] { return frame->Losses().Lost(losses::Kind::Session); }));
    Pump(500);
    // Each sentence named more than the one before: every kind was told once.
    ASSERT_FALSE(told.empty());
    for (size_t i = 1; i < told.size(); ++i) EXPECT_GT(KindsIn(told[i]), KindsIn(told[i - 1])) << told[i];
    size_t zoomTold = 0;
    for (size_t i = 0; i < told.size(); ++i)
        if (told[i].find("缩放比例") != std::string::npos &&
            (i == 0 || told[i - 1].find("缩放比例") == std::string::npos))
            ++zoomTold;
    EXPECT_EQ(zoomTold, 1u);
    // The page holds its level for the run.
    EXPECT_EQ(Percent(&second), 120);
}

TEST_F(ShellTest, ADiskThatFillsUpIsToldOnceAndNoSavedStateIsClaimed) {
    const TempFolder folder("qhf-test-home");
    const std::string& home = folder.Path();
    const std::string data = home + "/small";
    const SmallFileSystem small(data, "4m");
    if (!small.Mounted()) GTEST_SKIP() << "a small filesystem cannot be mounted here: " << small.Why();
    EXPECT_TRUE(RunPhase("DiskFillsUpPhase", FreePort(), home, {{"QHF_E2E_DATA_HOME", data}}));
    // Nothing claimed was kept: the zoom levels never reached the disk.
    gchar* levels = nullptr;
    if (g_file_get_contents((data + "/qinghefang-browser/zoom-levels").c_str(), &levels, nullptr, nullptr)) {
        EXPECT_EQ(std::string(levels).find("127.0.0.1"), std::string::npos) << levels;
        g_free(levels);
    }
}
