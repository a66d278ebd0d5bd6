// Nothing the user did is lost: the pages of a run, their history, zoom,
// scroll position and unsent typed text come back after a kill of the
// program, after a dead web process, and after a normal end through the
// reopen stack. Each run of the program is a child process of the test
// with the same data folders and the same site.
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "browser/base/session_file.h"
#include "browser/web_engine.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// Typed with real keys; the Chinese is put in as an input method puts it,
// through the engine's editing command.
constexpr const char* kReply = "half-written reply, draft-text";
constexpr const char* kReplyChinese = "半写的回复";
constexpr const char* kSubject = "ancient poems";
constexpr const char* kSecret = "secretpw7319";
constexpr const char* kCode = "otpcode5521";

std::string SessionPath() { return gtkui::WebEngineDataDir() + "/session"; }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits until the session on disk satisfies `ok`.
bool WaitSession(const std::function<bool(const session::Session&)>& ok) {
    return RunUntil([&] {
        const session::ReadResult r = session::ReadSessionFile(SessionPath());
        return r.error == session::ReadError::None && ok(r.session);
    });
}

// Text put in at the caret as an input method commits it: the page gets
// the user's input events.
void InsertText(gtkui::WebBrowser& b, const std::string& text) {
    webkit_web_view_execute_editing_command_with_argument(b.View(), "InsertText", text.c_str());
}

bool Killed(int status) { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// The pages in tab order.
std::vector<frmWebBrowser*> Tabs(frmMain& frame) {
    std::vector<frmWebBrowser*> out;
    for (HWND h : frame.xsMDITabs1->Tabs()) out.push_back(frame.PageByHandle(h));
    return out;
}

}  // namespace

// ---- A run killed with five pages open, and the run after it ----

// 1 a scrolled long page, 2 a zoomed page (left active), 3 a page with three
// history entries, 4 a half-written reply typed with real keys, 5 a page
// loaded and left as it is. Killed once the session on disk has it all.
TEST_F(ShellTest, DISABLED_FivePagesThenKilledPhase) {
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(Url("/long"));
    ASSERT_TRUE(WaitTitle(first, "长网页"));
    ASSERT_TRUE(WaitLoaded(first));
    Eval(*first->WebBrowser1, "window.scrollTo(0, 1500); String(window.scrollY)");

    frmWebBrowser& zoomed = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&zoomed, "目标页"));
    frame->ZoomPage(*zoomed.WebBrowser1, 1);
    frame->ZoomPage(*zoomed.WebBrowser1, 1);  // 120 %

    frmWebBrowser& history = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&history, "目标页"));
    history.WebBrowser1->Navigate(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(&history, "这是一个超过十个字符的很长的网页标题"));
    history.WebBrowser1->Navigate(Url("/empty-title"));
    ASSERT_TRUE(RunUntil([&] { return history.m_URL == Url("/empty-title"); }));
    ASSERT_TRUE(WaitLoaded(&history));

    frmWebBrowser& reply = frame->NewPage(Url("/reply"));
    ASSERT_TRUE(WaitTitle(&reply, "发表回复"));
    ASSERT_TRUE(WaitLoaded(&reply));
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
             {"#subject", kSubject}, {"#body", kReply}, {"#pw", kSecret}, {"#code", kCode}}) {
        ASSERT_TRUE(ClickIntoElement(*reply.WebBrowser1, field.substr(1)));
        XType(text);
        ASSERT_TRUE(RunUntil(
            [&] { return Eval(*reply.WebBrowser1, "document.querySelector('" + field + "').value") == text; }));
        if (field == "#body") InsertText(*reply.WebBrowser1, kReplyChinese);
    }

    frmWebBrowser& plain = frame->NewPage(Url("/frame"));
    ASSERT_TRUE(WaitTitle(&plain, "框架页"));
    frame->xsMDITabs1->SelectTab(zoomed.hWnd());

    // Everything above is on disk within a second or so of its happening.
    ASSERT_TRUE(WaitSession([&](const session::Session& s) {
        if (s.pages.size() != 5 || s.active != 1 || s.cleanEnd) return false;
        const session::TypedText* typed = session::TypedTextFor(s.pages[3], Url("/reply"));
        return s.pages[0].scrollY == 1500 && s.pages[1].zoomPercent == 120 && typed && typed->fields.size() == 2;
    }));
    kill(getpid(), SIGKILL);
}

TEST_F(ShellTest, DISABLED_FivePagesComeBackPhase) {
    // Said at once, and for long enough to be read.
    EXPECT_EQ(frame->StatusBar1SimpleText(), "已恢复上次的 5 个网页");
    ASSERT_EQ(PageCount(), 5u);
    std::vector<frmWebBrowser*> tabs = Tabs(*frame);
    ASSERT_EQ(tabs.size(), 5u);
    // The active page is the one that was active, loaded at once, zoomed as it was.
    EXPECT_EQ(Active(), tabs[1]);
    ASSERT_TRUE(WaitTitle(tabs[1], "目标页"));
    EXPECT_NEAR(tabs[1]->WebBrowser1->ZoomLevel(), 1.2, 0.001);
    // The others wait, named as they were, until they are first shown.
    EXPECT_EQ(tabs[0]->Caption(), "长网页");
    EXPECT_EQ(tabs[3]->Caption(), "发表回复");
    EXPECT_TRUE(tabs[3]->Pending());
    EXPECT_TRUE(tabs[4]->Pending());

    // The scrolled page comes back where it was.
    frame->xsMDITabs1->SelectTab(tabs[0]->hWnd());
    ASSERT_TRUE(WaitTitle(tabs[0], "长网页"));
    EXPECT_TRUE(RunUntil([&] { return Eval(*tabs[0]->WebBrowser1, "String(window.scrollY)") == "1500"; }));

    // The page with history goes back through it.
    frame->xsMDITabs1->SelectTab(tabs[2]->hWnd());
    ASSERT_TRUE(RunUntil([&] { return tabs[2]->m_URL == Url("/empty-title") && !tabs[2]->WebBrowser1->IsLoading(); }));
    tabs[2]->WebBrowser1->GoBack();
    EXPECT_TRUE(WaitTitle(tabs[2], "这是一个超过十个字符的很长的网页标题"));
    tabs[2]->WebBrowser1->GoBack();
    EXPECT_TRUE(RunUntil([&] { return tabs[2]->m_URL == Url("/target"); }));

    // The half-written reply is back in its fields; what was never kept is not.
    frame->xsMDITabs1->SelectTab(tabs[3]->hWnd());
    ASSERT_TRUE(WaitTitle(tabs[3], "发表回复"));
    gtkui::WebBrowser& reply = *tabs[3]->WebBrowser1;
    EXPECT_TRUE(RunUntil(
        [&] { return Eval(reply, "document.getElementById('body').value") == std::string(kReply) + kReplyChinese; }));
    EXPECT_EQ(Eval(reply, "document.getElementById('subject').value"), kSubject);
    EXPECT_EQ(Eval(reply, "document.getElementById('pw').value"), "");
    EXPECT_EQ(Eval(reply, "document.getElementById('code').value"), "");
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已恢复未发送的文字"; }));

    // Sending the form forgets the text.
    ASSERT_TRUE(ClickElement(reply, "#send"));
    ASSERT_TRUE(WaitTitle(tabs[3], "回复已发表"));
    EXPECT_TRUE(WaitSession([&](const session::Session& s) {
        return s.pages.size() == 5 && s.pages[3].typed.empty() && s.pages[3].address == Url("/reply");
    }));
}

TEST_F(ShellTest, AKilledRunComesBackWithItsPagesHistoryZoomScrollAndTypedText) {
    const TempFolder folder("qhf-test-home");
    const std::string& home = folder.Path();
    const unsigned port = FreePort();
    ASSERT_TRUE(Killed(RunPhaseStatus("FivePagesThenKilledPhase", port, home)));
    // The password and the field the page asked not to keep never reached the disk.
    const std::string onDisk = ReadAll(home + "/data/qinghefang-browser/session");
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find(kSecret), std::string::npos);
    EXPECT_EQ(onDisk.find(kCode), std::string::npos);
    EXPECT_NE(onDisk.find(kReplyChinese), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((home + "/data/qinghefang-browser/session").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(RunPhase("FivePagesComeBackPhase", port, home, {{"QHF_E2E_RESTORING", "1"}}));
}

// ---- A normal end, and the run after it ----

TEST_F(ShellTest, DISABLED_ThreePagesThenQuitPhase) {
    frame->NewPage(Url("/target"));
    frame->NewPage(Url("/long-title"));
    frmWebBrowser& last = frame->NewPage(Url("/empty-title"));
    ASSERT_TRUE(RunUntil([&] { return last.m_URL == Url("/empty-title"); }));
    for (frmWebBrowser* p : Tabs(*frame)) ASSERT_TRUE(WaitLoaded(p));
    if (HasFailure()) return;
    frame->mFiles_Click(3);  // 退出: the process ends here, with status 0
}

TEST_F(ShellTest, DISABLED_ReopenAfterQuitPhase) {
    // The designed start: the home page alone, and a word about the others.
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(frame->StatusBar1SimpleText(), "按 Ctrl+Shift+T 可重新打开上次的 4 个网页");
    ASSERT_EQ(frame->ClosedPages().size(), 4u);
    const std::vector<std::string> expected = {Url("/"), Url("/target"), Url("/long-title"), Url("/empty-title")};
    for (size_t i = 0; i < expected.size(); ++i) {
        XKey("ctrl+shift+t");
        ASSERT_TRUE(RunUntil([&] { return PageCount() == i + 2; }));
        frmWebBrowser* back = Tabs(*frame).back();
        EXPECT_TRUE(RunUntil([&] { return back->m_URL == expected[i]; })) << expected[i];
    }
    EXPECT_TRUE(frame->ClosedPages().empty());
}

TEST_F(ShellTest, AfterQuitTheHomePageOpensAndCtrlShiftTBringsThePagesBackInOrder) {
    const TempFolder folder("qhf-test-home");
    const std::string& home = folder.Path();
    const unsigned port = FreePort();
    ASSERT_TRUE(RunPhase("ThreePagesThenQuitPhase", port, home));
    EXPECT_TRUE(RunPhase("ReopenAfterQuitPhase", port, home));
}

// ---- A dead web process ----

TEST_F(ShellTest, AfterTheWebProcessDiesRefreshBringsThePageAndItsTypedTextBack) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/reply"));
    ASSERT_TRUE(WaitTitle(p, "发表回复"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickIntoElement(*p->WebBrowser1, "body"));
    XType(kReply);
    ASSERT_TRUE(RunUntil([&] { return Eval(*p->WebBrowser1, "document.getElementById('body').value") == kReply; }));
    InsertText(*p->WebBrowser1, kReplyChinese);
    // Typed into the editable region too.
    ASSERT_TRUE(ClickIntoElement(*p->WebBrowser1, "note"));
    XType("note-text");
    ASSERT_TRUE(
        RunUntil([&] { return Eval(*p->WebBrowser1, "document.getElementById('note').innerText") == "note-text"; }));
    ASSERT_TRUE(RunUntil([&] {
        const session::TypedText* t = session::TypedTextFor(p->Memory(), Url("/reply"));
        return t && t->fields.size() == 2;
    }));
    webkit_web_view_terminate_web_process(p->WebBrowser1->View());
    ASSERT_TRUE(RunUntil([&] { return !p->WebBrowser1->CrashedAddress().empty(); }));
    ASSERT_TRUE(WaitTitle(p, "网页已停止工作"));
    frame->Toolbar1_ButtonClick(4);  // 刷新
    ASSERT_TRUE(WaitTitle(p, "发表回复"));
    EXPECT_TRUE(RunUntil([&] {
        return Eval(*p->WebBrowser1, "document.getElementById('body').value") == std::string(kReply) + kReplyChinese;
    }));
    EXPECT_EQ(Eval(*p->WebBrowser1, "document.getElementById('note').innerText"), "note-text");
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已恢复未发送的文字"; }));
}

TEST_F(ShellTest, AClosedPageReopensWithItsHistoryAndTypedText) {
    frmWebBrowser* first = Active();
    frmWebBrowser& p = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&p, "目标页"));
    p.WebBrowser1->Navigate(Url("/reply"));
    ASSERT_TRUE(WaitTitle(&p, "发表回复"));
    ASSERT_TRUE(WaitLoaded(&p));
    ASSERT_TRUE(ClickIntoElement(*p.WebBrowser1, "subject"));
    XType("closed-by-mistake");
    ASSERT_TRUE(RunUntil([&] {
        const session::TypedText* t = session::TypedTextFor(p.Memory(), Url("/reply"));
        return t && t->fields.size() == 1 && t->fields[0].value == "closed-by-mistake";
    }));
    XKey("ctrl+w");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u && Active() == first; }));
    XKey("ctrl+shift+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u && Active() != first; }));
    frmWebBrowser* back = Active();
    ASSERT_TRUE(WaitTitle(back, "发表回复"));
    EXPECT_TRUE(RunUntil(
        [&] { return Eval(*back->WebBrowser1, "document.getElementById('subject').value") == "closed-by-mistake"; }));
    // Its history came with it.
    back->WebBrowser1->GoBack();
    EXPECT_TRUE(WaitTitle(back, "目标页"));
}

TEST_F(ShellTest, APagesOwnScriptsCannotReachTheProgramsRecordOfTypedText) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/reply"));
    ASSERT_TRUE(WaitTitle(p, "发表回复"));
    ASSERT_TRUE(WaitLoaded(p));
    // The page sees neither the channel nor the functions of the program's script.
    EXPECT_EQ(Eval(*p->WebBrowser1,
                   "String(!!(window.webkit && window.webkit.messageHandlers && "
                   "window.webkit.messageHandlers.qhfMemory)) + ',' + typeof window.__qhfMemory"),
              "false,undefined");
    // Text a script writes and input events it makes up are not the user's.
    Eval(*p->WebBrowser1,
         "const b = document.getElementById('body'); b.value = 'written-by-script';"
         "b.dispatchEvent(new Event('input', {bubbles: true})); 'ok'");
    Pump(600);
    EXPECT_EQ(session::TypedTextFor(p->Memory(), Url("/reply")), nullptr);
}

// ---- Files that cannot be used ----

struct BadFile {
    const char* name;
    std::function<std::string(const std::string& good)> make;
    const char* said;  // part of the notice
};

class SessionFiles : public ShellTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SessionFiles, ADamagedSessionFileIsKeptAsideAndTheProgramStartsClean) {
    // A real session of this run, with two pages, left as a killed run leaves it.
    frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitSession([](const session::Session& s) { return s.pages.size() == 2; }));
    const std::string good = ReadAll(SessionPath());
    frame.reset();
    const std::string bad = GetParam().make(good);
    ASSERT_TRUE(g_file_set_contents(SessionPath().c_str(), bad.data(), static_cast<gssize>(bad.size()), nullptr));

    frame = std::make_unique<frmMain>(site->Root());
    frame->Show();
    ASSERT_TRUE(WaitTitle(Active(), "青禾坊教育社区"));
    EXPECT_EQ(PageCount(), 1u);
    const std::string said = frame->StatusBar1SimpleText();
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
    // The damaged file is kept beside the new one, as it was.
    const std::string aside = FileStartingWith(gtkui::WebEngineDataDir(), "session.damaged-");
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(said.find(aside), std::string::npos) << said;
    EXPECT_EQ(ReadAll(aside), bad);
    g_unlink(aside.c_str());
    // And the program keeps its session again.
    frame->NewPage(Url("/target"));
    EXPECT_TRUE(WaitSession([](const session::Session& s) { return s.pages.size() == 2 && !s.cleanEnd; }));
}

INSTANTIATE_TEST_SUITE_P(
    Bad, SessionFiles,
    ::testing::Values(
        BadFile{"CutInHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }, "已损坏"},
        BadFile{"RandomBytes",
                [](const std::string& good) {
                    std::string out(good.size(), '\0');
                    GRand* r = g_rand_new_with_seed(7);
                    for (char& c : out) c = static_cast<char>(g_rand_int_range(r, 0, 256));
                    g_rand_free(r);
                    return out;
                },
                "已损坏"},
        BadFile{"FutureVersion", [](const std::string& good) { return "QHFSESSION 9" + good.substr(good.find('\n')); },
                "更新的版本"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// ---- A full disk ----

TEST_F(ShellTest, DISABLED_TwoPagesThenKilledPhase) {
    frmWebBrowser& p = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&p, "目标页"));
    ASSERT_TRUE(WaitSession([&](const session::Session& s) { return s.pages.size() == 2 && s.active == 1; }));
    kill(getpid(), SIGKILL);
}

TEST_F(ShellTest, DISABLED_FullDiskPhase) {
    // The two pages come back; what changes now cannot be written.
    ASSERT_EQ(PageCount(), 2u);
    frame->NewPage(Url("/long-title"));
    frame->NewPage(Url("/empty-title"));
    ASSERT_TRUE(RunUntil([&] { return frame->Session()->Failed() > 0; }));
    EXPECT_TRUE(RunUntil([&] {
        return frame->StatusBar1SimpleText().find("打开的网页") != std::string::npos &&
               frame->StatusBar1SimpleText().find("无法保存（磁盘已满）") != std::string::npos;
    })) << frame->StatusBar1SimpleText();
    // Said once: more changes, more failures, no second notice (but for
    // news of another store of the folder failing now).
    auto kinds = [](const std::string& text) {
        size_t n = 1;
        for (size_t at = 0; (at = text.find("、", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    int toldAgain = 0;
    size_t known = kinds(frame->Losses().Text());
    const auto tell = frame->Losses().onTold;
    frame->Losses().onTold = [&](const std::string& text) {
        if (kinds(text) <= known) ++toldAgain;
        known = kinds(text);
        tell(text);
    };
    frame->NewPage(Url("/target"));
    const unsigned failed = frame->Session()->Failed();
    ASSERT_TRUE(RunUntil([&] { return frame->Session()->Failed() > failed; }));
    Pump(300);
    EXPECT_EQ(toldAgain, 0);
    if (HasFailure()) return;
    kill(getpid(), SIGKILL);
}

TEST_F(ShellTest, OnAFullDiskTheLastGoodSessionSurvivesWhole) {
    const TempFolder folder("qhf-test-home");
    const std::string& home = folder.Path();
    const std::string data = home + "/small";
    const SmallFileSystem small(data, "2m");
    if (!small.Mounted()) GTEST_SKIP() << "a small filesystem cannot be mounted here: " << small.Why();
    const unsigned port = FreePort();
    const std::vector<std::pair<std::string, std::string>> env = {{"QHF_E2E_DATA_HOME", data}};
    ASSERT_TRUE(Killed(RunPhaseStatus("TwoPagesThenKilledPhase", port, home, env)));
    const std::string file = data + "/qinghefang-browser/session";
    const std::string before = ReadAll(file);
    ASSERT_FALSE(before.empty());
    // Fill what is left of the filesystem.
    {
        std::ofstream fill(data + "/filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    EXPECT_TRUE(
        Killed(RunPhaseStatus("FullDiskPhase", port, home, {{"QHF_E2E_DATA_HOME", data}, {"QHF_E2E_RESTORING", "1"}})));
    EXPECT_EQ(ReadAll(file), before);
    const session::ReadResult r = session::ReadSessionFile(file);
    EXPECT_EQ(r.error, session::ReadError::None);
    EXPECT_EQ(r.session.pages.size(), 2u);
}
