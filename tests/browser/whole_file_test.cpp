// Files written whole: the new contents replace the old at once or not at
// all, a damaged file is moved aside without replacing anything, and a store
// is locked by one process at a time.
#include "browser/base/whole_file.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "folder_test.h"

using namespace std::string_literals;

namespace {

class WholeFile : public FolderTest {
  protected:
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
    }
    // The names in the folder: a new file left behind shows here.
    std::set<std::string> Names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(WholeFile, WritingReplacesTheContentsWithTheModeAskedForWhateverTheUmask) {
    const mode_t oldMask = umask(022);
    const std::string bytes = "new\0contents\n"s;
    for (unsigned mode : {0600u, 0644u, 0666u, 0400u}) {
        Put(Path("s"), std::string(10000, 'o'));
        ASSERT_EQ(chmod(Path("s").c_str(), 0644), 0);
        EXPECT_EQ(wholefile::Write(Path("s"), bytes, mode), "") << std::oct << mode;
        EXPECT_EQ(Get(Path("s")), bytes) << std::oct << mode;
        EXPECT_EQ(ModeOf(Path("s")), mode) << std::oct << mode;
        EXPECT_EQ(Names(), std::set<std::string>{"s"}) << std::oct << mode;
        ASSERT_EQ(chmod(Path("s").c_str(), 0644), 0);  // 0400 is writable by root alone
    }
    umask(oldMask);
}

TEST_F(WholeFile, WritingMakesAMissingFileWithMode0600AndWritesEmptyContents) {
    EXPECT_EQ(wholefile::Write(Path("s"), "abc"), "");
    EXPECT_EQ(Get(Path("s")), "abc");
    EXPECT_EQ(ModeOf(Path("s")), 0600u);
    EXPECT_EQ(wholefile::Write(Path("s"), ""), "");
    EXPECT_EQ(Get(Path("s")), "");
    EXPECT_EQ(Names(), std::set<std::string>{"s"});
}

TEST_F(WholeFile, AFailureBeforeTheFileIsReplacedTellsWhyAndLeavesNothingBehind) {
    Put(Path("f"), "a file");
    ASSERT_EQ(mkdir(Path("d").c_str(), 0700), 0);
    Put(Path("d/inside"), "kept");
    const std::pair<std::string, int> cases[] = {
        {Path("f") + "/s", ENOTDIR},  // no folder to make the new file in
        {Path("d"), EISDIR},          // a folder in the way of the new name
    };
    for (const auto& [path, err] : cases) {
        const std::string error = wholefile::Write(path, "x");
        EXPECT_NE(error.find(std::strerror(err)), std::string::npos) << error;
    }
    EXPECT_EQ(Get(Path("f")), "a file");
    EXPECT_EQ(Get(Path("d/inside")), "kept");
    EXPECT_EQ(Names(), (std::set<std::string>{"d", "f"}));
}

// A disk that fills up while the new contents are written: the old file
// stays as it was, byte for byte, and the part written is removed. The
// child process is given a small file size limit, which fails a write the
// same way a full disk does.
TEST_F(WholeFile, AWriteThatRunsOutOfRoomLeavesTheOldFileAsItWas) {
    std::string old;
    for (int i = 0; i < 3000; ++i) old += static_cast<char>(i * 7);
    Put(Path("s"), old);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // Past the limit write() fails with EFBIG, unless the signal that
        // comes with it ends the process first.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = wholefile::Write(Path("s"), std::string(100000, 'n'));
        const ssize_t told = write(pipeFds[1], error.data(), error.size());
        _exit(told == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string error;
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(Get(Path("s")), old);
    EXPECT_EQ(Names(), std::set<std::string>{"s"});
}

// "<stamp>" for the local time `t`, as the names of damaged files have it.
std::string Stamp(time_t t) {
    struct tm local {};
    localtime_r(&t, &local);
    char s[32];
    strftime(s, sizeof s, "%Y%m%d-%H%M%S", &local);
    return s;
}

TEST_F(WholeFile, ADamagedFileIsMovedAsideUnderTheTimeOfDay) {
    Put(Path("s"), "damaged");
    const time_t before = time(nullptr);
    const std::string aside = wholefile::KeepAside(Path("s"));
    const time_t after = time(nullptr);
    bool named = false;
    for (time_t t = before; t <= after; ++t) named = named || aside == Path("s.damaged-" + Stamp(t));
    EXPECT_TRUE(named) << aside;
    EXPECT_EQ(Get(aside), "damaged");
    EXPECT_EQ(Names().count("s"), 0u);

    EXPECT_EQ(wholefile::KeepAside(Path("none")), "");
}

TEST_F(WholeFile, MovingAsideTakesTheNextFreeNameAndReplacesNone) {
    // The names of this second and the next few are taken, twice each; the
    // move is over before they pass.
    const time_t now = time(nullptr);
    std::set<std::string> taken;
    for (time_t t = now; t < now + 5; ++t)
        for (const std::string& suffix : {""s, "-2"s}) {
            const std::string name = "s.damaged-" + Stamp(t) + suffix;
            Put(Path(name), "taken " + name);
            taken.insert(name);
        }
    Put(Path("s"), "damaged");
    const std::string aside = wholefile::KeepAside(Path("s"));
    bool third = false;
    for (time_t t = now; t < now + 5; ++t) third = third || aside == Path("s.damaged-" + Stamp(t) + "-3");
    EXPECT_TRUE(third) << aside;
    EXPECT_EQ(Get(aside), "damaged");
    for (const std::string& name : taken) EXPECT_EQ(Get(Path(name)), "taken " + name);
}

TEST_F(WholeFile, ALockIsHeldByOneAtATimeUntilItEnds) {
    const std::string path = Path("lock");
    auto first = wholefile::Lock::Take(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_FALSE(wholefile::Lock::Take(path).has_value());

    // Moved, the lock stays held; the moved-from object gives nothing up.
    wholefile::Lock moved = std::move(*first);
    first.reset();
    EXPECT_FALSE(wholefile::Lock::Take(path).has_value());
    // Assigned another lock, it lets go of its own.
    auto other = wholefile::Lock::Take(Path("other"));
    ASSERT_TRUE(other.has_value());
    moved = std::move(*other);
    auto again = wholefile::Lock::Take(path);
    EXPECT_TRUE(again.has_value());
    EXPECT_FALSE(wholefile::Lock::Take(Path("other")).has_value());

    EXPECT_FALSE(wholefile::Lock::Take(Path("no-folder/lock")).has_value());
}

// Whether a child process can take the lock on `path`.
bool ChildTakes(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) _exit(wholefile::Lock::Take(path).has_value() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(WholeFile, AnotherProcessCannotTakeAHeldLockAndAKilledHolderLetsGo) {
    const std::string path = Path("lock");
    {
        auto held = wholefile::Lock::Take(path);
        ASSERT_TRUE(held.has_value());
        EXPECT_FALSE(ChildTakes(path));
    }
    EXPECT_TRUE(ChildTakes(path));

    // A holder killed outright does not keep the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto lock = wholefile::Lock::Take(path);
        const char took = lock ? 'y' : 'n';
        if (write(ready[1], &took, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char took = 0;
    ASSERT_EQ(read(ready[0], &took, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(took, 'y');
    EXPECT_FALSE(wholefile::Lock::Take(path).has_value());
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(wholefile::Lock::Take(path).has_value());
}

}  // namespace
