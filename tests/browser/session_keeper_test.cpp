// The keeper of the session file: when it writes, what it writes, and how it
// behaves beside a second copy of the program, a damaged file and a disk
// that refuses the write.
#include "browser/base/session_keeper.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "folder_test.h"

using namespace session;

namespace {

class Keeper : public FolderTest {
  protected:
    // Runs GLib's loop until `done`, at most `ms`.
    static bool RunUntil(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
        return true;
    }
    static void RunFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
    }
    static Session WithPages(int n) {
        Session s;
        for (int i = 0; i < n; ++i) {
            PageRecord p;
            p.address = "http://a.example/" + std::to_string(i);
            s.pages.push_back(p);
        }
        s.active = n > 0 ? 0 : -1;
        return s;
    }
    std::string File() const { return Path("session"); }
};

TEST_F(Keeper, ChangesInAQuietSpellAreWrittenOnceWithinTheDelay) {
    SessionKeeper keeper(dir_);
    EXPECT_EQ(keeper.Open().notice, "");
    ASSERT_TRUE(keeper.Keeps());
    int pages = 1;
    int asked = 0;
    keeper.snapshot = [&] {
        ++asked;
        return WithPages(pages);
    };
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        pages = i + 1;
        keeper.Changed();
    }
    ASSERT_TRUE(RunUntil([&] { return keeper.Written() == 1; }));
    const auto took = std::chrono::steady_clock::now() - start;
    // Written by the timer, not by anything later (with room for a busy machine).
    EXPECT_LT(took, std::chrono::milliseconds(SessionKeeper::kDelayMs + 3000));
    EXPECT_GE(took, std::chrono::milliseconds(SessionKeeper::kDelayMs - 50));
    // The state at the time of writing, taken once.
    EXPECT_EQ(asked, 1);
    const ReadResult r = ReadSessionFile(File());
    ASSERT_EQ(r.error, ReadError::None);
    EXPECT_EQ(r.session.pages.size(), 20u);
    EXPECT_FALSE(r.session.cleanEnd);
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing changes, nothing is written.
    RunFor(SessionKeeper::kDelayMs + 300);
    EXPECT_EQ(keeper.Written(), 1u);
}

TEST_F(Keeper, ANormalEndIsWrittenAtOnceAndTheNextStartFindsIt) {
    {
        SessionKeeper keeper(dir_);
        keeper.Open();
        keeper.snapshot = [] { return WithPages(3); };
        keeper.Changed();
        keeper.EndNormally();  // without running the loop
        EXPECT_GE(keeper.Written(), 1u);
        keeper.Changed();  // after the end nothing more is written
        RunFor(SessionKeeper::kDelayMs + 200);
        EXPECT_EQ(ReadSessionFile(File()).session.cleanEnd, true);
    }
    SessionKeeper next(dir_);
    const SessionKeeper::LastRun last = next.Open();
    EXPECT_FALSE(last.crashed);
    EXPECT_EQ(last.session.pages.size(), 3u);
    EXPECT_TRUE(last.notice.empty());
}

TEST_F(Keeper, ARunThatEndedWithoutClosingIsTold) {
    {
        SessionKeeper keeper(dir_);
        keeper.Open();
        keeper.snapshot = [] { return WithPages(2); };
        keeper.Changed();
        ASSERT_TRUE(RunUntil([&] { return keeper.Written() == 1; }));
        // Gone without EndNormally, as a killed run goes.
    }
    SessionKeeper next(dir_);
    const SessionKeeper::LastRun last = next.Open();
    EXPECT_TRUE(last.crashed);
    EXPECT_EQ(last.session.pages.size(), 2u);
}

TEST_F(Keeper, ASecondCopyNeitherReadsNorWritesTheSession) {
    SessionKeeper first(dir_);
    first.Open();
    first.snapshot = [] { return WithPages(1); };
    first.Changed();
    ASSERT_TRUE(RunUntil([&] { return first.Written() == 1; }));
    const std::string before = [&] {
        gchar* text = nullptr;
        gsize n = 0;
        g_file_get_contents(File().c_str(), &text, &n, nullptr);
        std::string out(text, n);
        g_free(text);
        return out;
    }();

    SessionKeeper second(dir_);
    const SessionKeeper::LastRun last = second.Open();
    EXPECT_FALSE(second.Keeps());
    EXPECT_FALSE(last.crashed);
    EXPECT_TRUE(last.session.pages.empty());
    EXPECT_NE(last.notice.find("另一个"), std::string::npos);
    second.snapshot = [] { return WithPages(9); };
    second.Changed();
    second.EndNormally();
    RunFor(SessionKeeper::kDelayMs + 200);
    EXPECT_EQ(second.Written(), 0u);
    gchar* after = nullptr;
    gsize n = 0;
    ASSERT_TRUE(g_file_get_contents(File().c_str(), &after, &n, nullptr));
    EXPECT_EQ(std::string(after, n), before);
    g_free(after);
}

TEST_F(Keeper, ADamagedFileIsKeptAsideAndTold) {
    ASSERT_TRUE(g_file_set_contents(File().c_str(), "QHFSESSION 1\nnonsense", -1, nullptr));
    SessionKeeper keeper(dir_);
    const SessionKeeper::LastRun last = keeper.Open();
    EXPECT_FALSE(last.crashed);
    EXPECT_NE(last.notice.find("文件已损坏"), std::string::npos) << last.notice;
    EXPECT_FALSE(g_file_test(File().c_str(), G_FILE_TEST_EXISTS));
    const size_t at = last.notice.find(dir_ + "/session.damaged-");
    ASSERT_NE(at, std::string::npos) << last.notice;
}

TEST_F(Keeper, AWriteThatFailsKeepsTheLastFileAndIsToldWhy) {
    SessionKeeper keeper(dir_);
    keeper.Open();
    int pages = 1;
    keeper.snapshot = [&] { return WithPages(pages); };
    int told = 0;
    std::string said;
    keeper.onWriteFailed = [&](const std::string& text) {
        ++told;
        said = text;
    };
    keeper.Changed();
    ASSERT_TRUE(RunUntil([&] { return keeper.Written() == 1; }));
    // A dir_ in place of the new file's way: the rename over it fails.
    // (A directory the new file cannot replace stands for any refusing disk.)
    ASSERT_EQ(g_rename(File().c_str(), (File() + ".good").c_str()), 0);
    ASSERT_EQ(g_mkdir(File().c_str(), 0700), 0);
    for (int i = 0; i < 2; ++i) {
        pages = 5 + i;
        keeper.Changed();
        ASSERT_TRUE(RunUntil([&] { return keeper.Failed() == static_cast<unsigned>(i + 1); }));
    }
    // Told on the loop, each failure or several at once (the once a run
    // for the user is the losses reporter's), with the store's reason.
    ASSERT_TRUE(RunUntil([&] { return told >= 1; }));
    RunFor(100);
    EXPECT_LE(told, 2);
    EXPECT_NE(said.find("cannot replace " + File()), std::string::npos) << said;
    // Nothing was put in place of the dir_.
    EXPECT_TRUE(g_file_test(File().c_str(), G_FILE_TEST_IS_DIR));
}

}  // namespace
