// A login survives a restart: two runs of the program, each a new process,
// with the same data folders and the same site.
#include "shell_fixture.h"

using namespace e2e;

// The phases, run only as child processes of the test below.
TEST_F(ShellTest, DISABLED_LoginPhase) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/login"));
    ASSERT_TRUE(WaitTitle(p, "已登录"));
    Pump(1500);  // the cookie store writes in the background
}

TEST_F(ShellTest, DISABLED_WhoAmIPhase) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/whoami"));
    ASSERT_TRUE(WaitTitle(p, "用户-teacher"));
}

TEST_F(ShellTest, ALoginSurvivesARestartOfTheProgram) {
    char tmpl[] = "/tmp/qhf-restart-XXXXXX";
    const std::string shared = mkdtemp(tmpl);
    const unsigned port = FreePort();
    ASSERT_TRUE(RunPhase("LoginPhase", port, shared));
    ASSERT_TRUE(RunPhase("WhoAmIPhase", port, shared));
    std::system(("rm -rf " + shared).c_str());
}
