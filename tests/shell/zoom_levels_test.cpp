// The per-site zoom file: steps, reading back, and damaged or unusable files.
#include "shell/zoom_levels.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {
class ZoomFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qhf-zoomfile-XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/zoom-levels";
    }
    void TearDown() override { std::system(("chmod -R u+w " + dir + " && rm -rf " + dir).c_str()); }
    std::string Read() const {
        gchar* t = nullptr;
        gsize n = 0;
        if (!g_file_get_contents(path.c_str(), &t, &n, nullptr)) return "<none>";
        std::string s(t, n);
        g_free(t);
        return s;
    }
    void Write(const std::string& s) const {
        g_file_set_contents(path.c_str(), s.data(), static_cast<gssize>(s.size()), nullptr);
    }
    std::string dir, path;
};
}  // namespace

TEST(ZoomSteps, GoToTheNextStepAndStopAtTheEnds) {
    struct Case {
        int from, up, down;
    } const kCases[] = {
        {100, 110, 90},  {30, 50, 30},    {300, 300, 240},
        {120, 133, 110}, {125, 133, 120},  // between steps: the nearest step in each direction
        {10, 30, 30},    {999, 300, 300},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ZoomLevels::StepUp(c.from), c.up) << c.from;
        EXPECT_EQ(ZoomLevels::StepDown(c.from), c.down) << c.from;
    }
}

TEST_F(ZoomFile, LevelsAreWrittenAndReadBackBySite) {
    {
        ZoomLevels z(path);
        EXPECT_EQ(z.PercentFor("www.qinghefang.cn"), 100);
        EXPECT_TRUE(z.Set("www.qinghefang.cn", 133));
        EXPECT_TRUE(z.Set("127.0.0.1", 50));
        EXPECT_TRUE(z.Set("127.0.0.1", 100));  // back to 100 %: forgotten
        EXPECT_FALSE(z.Set("bad host", 120));
        EXPECT_FALSE(z.Set("example.org", 1000));
    }
    ZoomLevels again(path);
    EXPECT_EQ(again.PercentFor("www.qinghefang.cn"), 133);
    EXPECT_EQ(again.PercentFor("127.0.0.1"), 100);
    EXPECT_EQ(Read().find("127.0.0.1"), std::string::npos);
    // Nothing but the file itself is left in the folder (the temporary file was renamed).
    GDir* d = g_dir_open(dir.c_str(), 0, nullptr);
    int entries = 0;
    while (g_dir_read_name(d)) ++entries;
    g_dir_close(d);
    EXPECT_EQ(entries, 1);
}

TEST_F(ZoomFile, DamagedLinesAreDroppedAndTheFileIsWrittenAfresh) {
    struct Case {
        const char* name;
        std::string content;
        int keptLevel;  // of good.example, 100 when nothing survives
    } const kCases[] = {
        {"garbage bytes", std::string("\x00\xff\xfe\x01zoom\n\x80\x80", 10), 100},
        {"bad lines among good", "good.example\t150\nno-tab-here\nx.example\tabc\ny.example\t99999\n\t120\n", 150},
        {"truncated number", "good.example\t15", 100},
        {"huge line", std::string(1 << 20, 'a') + "\t120\ngood.example\t67\n", 67},
    };
    for (const Case& c : kCases) {
        Write(c.content);
        testing::internal::CaptureStderr();
        ZoomLevels z(path);
        const std::string warned = testing::internal::GetCapturedStderr();
        EXPECT_EQ(z.PercentFor("good.example"), c.keptLevel) << c.name;
        EXPECT_NE(warned.find("zoom levels"), std::string::npos) << c.name;
        // The file now holds only what is sound.
        ZoomLevels reread(path);
        EXPECT_EQ(reread.PercentFor("good.example"), c.keptLevel) << c.name;
        EXPECT_EQ(Read().find("abc"), std::string::npos) << c.name;
    }
}

TEST_F(ZoomFile, AnUnusablePlaceHandsOnEveryFailedWriteAndTheProgramGoesOn) {
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_EQ(g_mkdir(path.c_str(), 0700), 0);
    std::vector<std::string> failed;
    testing::internal::CaptureStderr();
    // The damaged place is written afresh at once: that fails too.
    ZoomLevels z(path, [&](const std::string& why) { failed.push_back(why); });
    EXPECT_FALSE(z.Set("a.example", 120));
    EXPECT_FALSE(z.Set("b.example", 150));
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("cannot read"), std::string::npos) << warned;
    // Each failure is handed on, with why (telling the user once is the
    // losses reporter's); nothing more is said on stderr.
    ASSERT_EQ(failed.size(), 3u);
    for (const std::string& why : failed) EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_EQ(warned.find("write"), std::string::npos) << warned;
    // The levels still hold for this run.
    EXPECT_EQ(z.PercentFor("b.example"), 150);
}
