// The one place that tells what could not be kept: each kind once a run,
// the logins whenever the folder itself takes nothing.
#include "browser/base/losses.h"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "folder_test.h"

using losses::Kind;
using losses::Reporter;

namespace {

class Losses : public FolderTest {
  protected:
    // A reporter on `folder` that notes every sentence it tells.
    Reporter& Make(const std::string& folder) {
        reporter_ = std::make_unique<Reporter>(folder);
        reporter_->onTold = [this](const std::string& text) { told_.push_back(text); };
        return *reporter_;
    }
    std::unique_ptr<Reporter> reporter_;
    std::vector<std::string> told_;
};

}  // namespace

TEST_F(Losses, EachKindIsToldOnceAndEverySentenceNamesAllLostSoFar) {
    // The folder takes files: only what failed is lost.
    Reporter& r = Make(dir_);
    testing::internal::CaptureStderr();
    r.Failed(Kind::Zoom, Path("zoom-levels"), "cannot write");
    r.Failed(Kind::Zoom, Path("zoom-levels"), "cannot write");
    r.Failed(Kind::Session, Path("session"), "cannot write");
    r.Failed(Kind::Session, Path("session"), "cannot write");
    r.Failed(Kind::Zoom, Path("zoom-levels"), "cannot write");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_EQ(told_[0], "缩放比例无法保存（cannot write），关闭程序后不会保留");
    EXPECT_EQ(told_[1], "打开的网页、缩放比例无法保存（cannot write），关闭程序后不会保留");
    EXPECT_EQ(r.Text(), told_[1]);
    EXPECT_TRUE(r.Lost(Kind::Zoom));
    EXPECT_TRUE(r.Lost(Kind::Session));
    EXPECT_FALSE(r.Lost(Kind::Logins));
    EXPECT_FALSE(r.Lost(Kind::Places));
    // One line on stderr for each kind, naming its file.
    EXPECT_NE(err.find("the zoom levels cannot be kept in " + Path("zoom-levels")), std::string::npos) << err;
    EXPECT_NE(err.find("the open pages cannot be kept in " + Path("session")), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    // Nothing is left behind by trying the folder.
    GDir* d = g_dir_open(dir_.c_str(), 0, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_dir_read_name(d), nullptr);
    g_dir_close(d);
}

TEST_F(Losses, AFolderThatTakesNothingLosesTheLoginsWithTheFirstFailureInOneSentence) {
    // A folder that is gone (a file now stands where it was): as true for
    // root as for anyone.
    const std::string folder = Path("data");
    ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
    Reporter& r = Make(folder);
    ASSERT_EQ(g_rmdir(folder.c_str()), 0);
    Put(folder, "a file");
    testing::internal::CaptureStderr();
    r.Failed(Kind::Places, folder + "/places.sqlite", "disk I/O error");
    r.Failed(Kind::Places, folder + "/places.sqlite", "disk I/O error");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "登录、历史记录和收藏无法保存（数据文件夹不见了），关闭程序后不会保留");
    EXPECT_TRUE(r.Lost(Kind::Logins));
}

TEST_F(Losses, ChangedLoginsTryTheFolderAtMostOnceInAWhileAndAreToldOnce) {
    const std::string folder = Path("data");
    ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
    Reporter& r = Make(folder);
    const int64_t t = 1'000'000'000;
    r.LoginsChanged(t);
    EXPECT_TRUE(told_.empty());
    // Another folder in its place: the engine's files are in the old one.
    ASSERT_EQ(g_rename(folder.c_str(), Path("old").c_str()), 0);
    ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
    r.LoginsChanged(t + 1);  // too soon after the last try
    EXPECT_TRUE(told_.empty());
    testing::internal::CaptureStderr();
    r.LoginsChanged(t + Reporter::kTryEveryUs);
    r.LoginsChanged(t + 3 * Reporter::kTryEveryUs);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "登录无法保存（数据文件夹不见了），关闭程序后不会保留");
}

TEST(LossCauses, AreSaidInTheUsersWords) {
    EXPECT_EQ(Reporter::CauseOf(ENOSPC), "磁盘已满");
    EXPECT_EQ(Reporter::CauseOf(EROFS), "磁盘只能读取");
    EXPECT_EQ(Reporter::CauseOf(EACCES), "没有写入的权限");
    EXPECT_EQ(Reporter::CauseOf(ENOTDIR), "数据文件夹不见了");
    EXPECT_EQ(Reporter::CauseOf(EIO), g_strerror(EIO));
}

TEST_F(Losses, TryingAFolderTellsWhyItTakesNothing) {
    EXPECT_EQ(Reporter::TryFolder(dir_, 0, 0), 0);
    Put(Path("file"), "x");
    EXPECT_EQ(Reporter::TryFolder(Path("file"), 0, 0), ENOTDIR);
    EXPECT_EQ(Reporter::TryFolder(Path("missing"), 0, 0), ENOENT);
    // A link in the way is taken away, never written through.
    Put(Path("elsewhere"), "kept");
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path(".qhf-write-test").c_str()), 0);
    EXPECT_EQ(Reporter::TryFolder(dir_, 0, 0), 0);
    EXPECT_EQ(Get(Path("elsewhere")), "kept");
    EXPECT_FALSE(g_file_test(Path(".qhf-write-test").c_str(), G_FILE_TEST_EXISTS));
}
