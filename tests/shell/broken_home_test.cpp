// A home folder that cannot be used (HOME naming a file, /dev/null) is told
// and the program runs on temporary folders, as with an unusable data folder;
// the temporary folders go at every end the program sees (the signals of a
// logout, kill and Ctrl+C), and those of a run that was killed outright go
// at the next start. Each run has a temporary folder (TMPDIR) of its own.
#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
// The program's temporary folders in `tmp`.
std::vector<std::string> TemporaryFolders(const std::string& tmp) {
    std::vector<std::string> found;
    if (GDir* d = g_dir_open(tmp.c_str(), 0, nullptr)) {
        while (const char* name = g_dir_read_name(d))
            if (g_str_has_prefix(name, "qinghefang-browser-")) found.emplace_back(name);
        g_dir_close(d);
    }
    return found;
}

// A demo run with the home `home` and temporary folders under `tmp`, with
// nothing else pointing at usable folders.
Environment BrokenHome(const std::string& home, const std::string& tmp) {
    return {{"HOME", home},     {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""},   {"XDG_CONFIG_HOME", ""},
            {"XAUTHORITY", ""}, {"TMPDIR", tmp},       {"QHF_REPORT_START", "1"}};
}

bool FirstPageLoaded(Program& p) {
    return WaitFor([&] { return p.Err().find("first page loaded after") != std::string::npos || !p.Running(); }) &&
           p.Running();
}

// When this process started, as the program names its folders.
std::string OwnStart() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    return field;
}

struct Ending {
    const char* name;
    const char* home;  // "file": a file of the test's
    int signal;
};

const Ending kEndings[] = {
    {"DevNullHomeEndedByTerm", "/dev/null", SIGTERM},
    {"FileHomeEndedByInt", "file", SIGINT},
    {"DevNullHomeEndedByHup", "/dev/null", SIGHUP},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class HomeEnding : public ::testing::TestWithParam<Ending> {};
}  // namespace

TEST_P(HomeEnding, TheProgramRunsSaysSoAndRemovesItsTemporaryFoldersWhenAskedToEnd) {
    TempFolder folder("qhf-home");
    const std::string tmp = folder.Path() + "/tmp";
    g_mkdir(tmp.c_str(), 0700);
    std::string home = GetParam().home;
    if (home == "file") {
        home = folder.Path() + "/home-file";
        g_file_set_contents(home.c_str(), "not a folder", -1, nullptr);
    }
    Program p(ProgramPath("qinghefang-demo"), {}, folder.Path(), BrokenHome(home, tmp));
    ASSERT_TRUE(FirstPageLoaded(p)) << p.Err();
    EXPECT_NE(p.Err().find("无法使用文件夹 " + home), std::string::npos) << p.Err();
    EXPECT_NE(p.Err().find("登录和网站数据不会保留"), std::string::npos);
    EXPECT_NE(ShownWindowOf(p.Pid()), 0u);
    const std::vector<std::string> made = TemporaryFolders(tmp);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(g_str_has_prefix(made[0].c_str(), ("qinghefang-browser-" + std::to_string(p.Pid()) + "-").c_str()));

    kill(p.Pid(), GetParam().signal);
    EXPECT_EQ(p.Wait(), 0) << p.Err();
    EXPECT_TRUE(TemporaryFolders(tmp).empty()) << made[0];
}

INSTANTIATE_TEST_SUITE_P(Endings, HomeEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(BrokenHome, TheFoldersOfAKilledRunGoAtTheNextStartThoseOfLiveRunsStay) {
    TempFolder folder("qhf-home");
    const std::string tmp = folder.Path() + "/tmp";
    g_mkdir(tmp.c_str(), 0700);
    // A folder of a running process (this test), one named for no process
    // that can be, and one of another program.
    const std::string live = "qinghefang-browser-" + std::to_string(getpid()) + "-" + OwnStart() + "-AbCdEf";
    const std::string gone = "qinghefang-browser-2147483646-12345-AbCdEf";
    const std::string other = "qinghefang-browser-notes";
    for (const std::string& name : {live, gone, other}) g_mkdir((tmp + "/" + name).c_str(), 0700);
    g_file_set_contents((tmp + "/" + gone + "/cookies.sqlite").c_str(), "x", -1, nullptr);

    std::string killed;
    {
        Program first(ProgramPath("qinghefang-demo"), {}, folder.Path(), BrokenHome("/dev/null", tmp));
        ASSERT_TRUE(FirstPageLoaded(first)) << first.Err();
        for (const std::string& name : TemporaryFolders(tmp))
            if (g_str_has_prefix(name.c_str(), ("qinghefang-browser-" + std::to_string(first.Pid()) + "-").c_str()))
                killed = name;
        ASSERT_FALSE(killed.empty());
        kill(first.Pid(), SIGKILL);
        EXPECT_EQ(first.Wait(), -1);
    }
    ASSERT_TRUE(g_file_test((tmp + "/" + killed).c_str(), G_FILE_TEST_IS_DIR)) << "a killed run removes nothing";

    Program second(ProgramPath("qinghefang-demo"), {}, folder.Path(), BrokenHome("/dev/null", tmp));
    ASSERT_TRUE(FirstPageLoaded(second)) << second.Err();
    const std::vector<std::string> left = TemporaryFolders(tmp);
    auto has = [&](const std::string& name) { return std::find(left.begin(), left.end(), name) != left.end(); };
    EXPECT_FALSE(has(killed));
    EXPECT_FALSE(has(gone));
    EXPECT_TRUE(has(live));
    EXPECT_TRUE(has(other));
    EXPECT_EQ(left.size(), 3u) << ::testing::PrintToString(left);  // with the second run's own
    second.Stop();
}
