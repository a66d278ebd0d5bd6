// The programs as a user starts them: the command line read by GApplication
// (--help in the user's language, --version, an unknown option), addresses
// and files given on it, one running copy per session bus that opens what a
// second start is given, a start without any session bus, and the frame's
// place kept between runs. Each program runs in folders of its own with a
// private session bus, or none (program_run.h).
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "browser/base/session_file.h"
#include "browser/base/window_place.h"
#include "program_run.h"
#include "shell_fixture.h"
#include "site/community_pages.h"

using namespace e2e;

namespace {

constexpr const char* kFrameCaption = "青禾坊教育社区专用浏览器";
constexpr const char* kBrowserId = "cn.qinghefang.Browser";
constexpr const char* kDemoId = "cn.qinghefang.Browser.Demo";

std::string DataOf(const std::string& folder) { return folder + "/data/qinghefang-browser"; }

// The pages the program's session lists once it lists `count`, each loaded
// (with a title); empty when that does not come.
std::vector<session::PageRecord> PagesOnceThereAre(const std::string& dataFolder, size_t count) {
    std::vector<session::PageRecord> pages;
    WaitFor([&] {
        pages = session::ReadSessionFile(dataFolder + "/session").session.pages;
        if (pages.size() != count) return false;
        for (const auto& p : pages)
            if (p.title.empty()) return false;
        return true;
    });
    return pages.size() == count ? pages : std::vector<session::PageRecord>{};
}

unsigned long WindowOnceShown(Program& p) {
    unsigned long w = 0;
    WaitFor([&] { return (w = ShownWindowOf(p.Pid())) != 0 || !p.Running(); });
    return w;
}

std::string FileAddress(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : "";
    g_free(uri);
    return out;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

namespace {
// A window manager (Openbox) on the test's display for as long as the object
// lives: only with one does a window really maximize.
class WindowManager {
  public:
    WindowManager() {
        gchar* argv[] = {const_cast<gchar*>("openbox"), const_cast<gchar*>("--sm-disable"), nullptr};
        if (!g_spawn_async(
                nullptr, argv, nullptr,
                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                            G_SPAWN_STDERR_TO_DEV_NULL),
                +[](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, &pid_, nullptr))
            pid_ = 0;
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Running() {
        return pid_ > 0 && WaitFor([] { return Command("wmctrl -m").find("Openbox") != std::string::npos; });
    }
    // What a shell command prints.
    static std::string Command(const std::string& line) {
        std::string out;
        if (FILE* p = popen((line + " 2>/dev/null").c_str(), "r")) {
            char buf[512];
            while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

  private:
    GPid pid_ = 0;
};

bool Maximized(unsigned long window) {
    return WindowManager::Command("xprop -id " + std::to_string(window) + " _NET_WM_STATE")
               .find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos;
}

void Maximize(unsigned long window, bool on) {
    WindowManager::Command("wmctrl -i -r " + std::to_string(window) + " -b " + (on ? "add" : "remove") +
                           ",maximized_vert,maximized_horz");
}

std::optional<windowplace::Place> KeptPlace(const std::string& file) {
    gchar* text = nullptr;
    gsize n = 0;
    std::optional<windowplace::Place> kept;
    if (g_file_get_contents(file.c_str(), &text, &n, nullptr)) kept = windowplace::Parse({text, n});
    g_free(text);
    return kept;
}
}  // namespace

TEST(ProgramTest, TheCommandLineAnswersHelpAndVersionAndRefusesUnknownOptions) {
    // A Chinese locale of the test's own (the machine may have none made),
    // so that GLib's own words are Chinese too.
    TempFolder locales("qhf-locale");
    const std::string made = "localedef -i zh_CN -f UTF-8 '" + locales.Path() + "/zh_CN.UTF-8' 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << made;
    const std::string version = std::string(" ") + QHF_VERSION + "\n";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* lang;
        bool localeMade;  // the Chinese locale is there (else only its name)
        int status;
        std::vector<std::string> out;  // each part of what it prints
        std::vector<std::string> err;
    } cases[] = {
        {"qinghefang-browser", {"--version"}, "C", false, 0, {"qinghefang-browser" + version}, {}},
        {"qinghefang-demo", {"--version"}, "zh_CN.UTF-8", true, 0, {"qinghefang-demo" + version}, {}},
        {"qinghefang-browser",
         {"--help"},
         "",
         false,
         0,
         {"Usage:", "[ADDRESS OR FILE…]", "--version", "Show the version and exit",
          "Each address or file opens in a new page"},
         {}},
        {"qinghefang-browser",
         {"-h"},
         "zh_CN.UTF-8",
         true,
         0,
         {"用法", "[地址或文件…]", "青禾坊教育社区专用浏览器", "显示版本并退出", "每个地址或文件在一个新网页中打开"},
         {}},
        // A Chinese user on a machine without the Chinese locale: the
        // program's own words, readable.
        {"qinghefang-browser", {"--help"}, "zh_CN.UTF-8", false, 0, {"[地址或文件…]", "显示版本并退出"}, {}},
        {"qinghefang-browser",
         {"--frobnicate", "www.qinghefang.cn"},
         "C",
         false,
         2,
         {},
         {"--frobnicate", "Run “qinghefang-browser --help” to see the options."}},
        {"qinghefang-demo",
         {"-Z"},
         "zh_CN.UTF-8",
         true,
         2,
         {},
         {"未知选项 -Z", "运行“qinghefang-demo --help”查看可用的选项。"}},
    };
    for (const Case& c : cases) {
        TempFolder folder("qhf-options");
        Program p(ProgramPath(c.program), c.args, folder.Path(),
                  {{"LANG", c.lang},
                   {"LANGUAGE", ""},
                   {"LC_ALL", ""},
                   {"LC_MESSAGES", ""},
                   {"LOCPATH", c.localeMade ? locales.Path() : ""}});
        const std::string what =
            std::string(c.program) + " " + c.args.front() + " (LANG=" + c.lang + (c.localeMade ? ", made" : "") + ")";
        EXPECT_EQ(p.Wait(), c.status) << what << "\n" << p.Err();
        const std::string out = p.Out(), err = p.Err();
        for (const std::string& part : c.out) EXPECT_NE(out.find(part), std::string::npos) << what << ": " << out;
        for (const std::string& part : c.err) EXPECT_NE(err.find(part), std::string::npos) << what << ": " << err;
        if (c.status == 0) {
            EXPECT_EQ(err, "") << what;
        }
        EXPECT_EQ(out.find('?'), std::string::npos) << what << ": " << out;
        // Nothing of the browser itself was started: no window, no folders.
        EXPECT_FALSE(g_file_test(DataOf(folder.Path()).c_str(), G_FILE_TEST_EXISTS)) << what;
    }
}

TEST(ProgramTest, EachProgramOwnsItsIdOnTheSessionBusAndItsWindowIsOfThatClass) {
    // The real program's ID names its desktop entry, whose window class it is.
    const std::string entry = std::string(QHF_SOURCE_DIR) + "/packaging/" + kBrowserId + ".desktop";
    gchar* text = nullptr;
    ASSERT_TRUE(g_file_get_contents(entry.c_str(), &text, nullptr, nullptr)) << entry;
    EXPECT_NE(std::string(text).find(std::string("\nStartupWMClass=") + kBrowserId + "\n"), std::string::npos);
    g_free(text);
    for (const auto& [program, id] : {std::pair{"qinghefang-browser", kBrowserId}, {"qinghefang-demo", kDemoId}}) {
        PrivateBus bus;
        ASSERT_TRUE(bus.Ok());
        TempFolder folder("qhf-id");
        // The real program's site is not reachable from the test: a proxy
        // that is not there fails its page at once.
        Program p(ProgramPath(program), {}, folder.Path(),
                  {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}, {"http_proxy", "http://127.0.0.1:9"}});
        EXPECT_TRUE(WaitFor([&] { return bus.HasOwner(id) || !p.Running(); })) << program;
        EXPECT_TRUE(bus.HasOwner(id)) << program << p.Err();
        const unsigned long w = WindowOnceShown(p);
        ASSERT_NE(w, 0u) << program << p.Err();
        const std::string ofClass = Xdotool(std::string("search --onlyvisible --class '^") + id + "$'");
        EXPECT_NE(("\n" + ofClass + "\n").find("\n" + std::to_string(w) + "\n"), std::string::npos)
            << program << ": windows of class " << id << ": " << ofClass;
    }
}

TEST(ProgramTest, AddressesAndFilesOnTheCommandLineOpenAfterTheStartPage) {
    TempFolder folder("qhf-args");
    const std::string lessons = folder.Path() + "/备课";
    ASSERT_EQ(g_mkdir_with_parents(lessons.c_str(), 0700), 0);
    // Neither "?" nor "#" in a file's name starts a query or a fragment.
    WriteFile(lessons + "/a?b#c.html", "<!DOCTYPE html><meta charset=utf-8><title>教案 a?b#c</title><p>本地文件</p>");
    WriteFile(lessons + "/第二课.html", "<!DOCTYPE html><meta charset=utf-8><title>第二课</title><p>本地文件</p>");
    const unsigned port = FreePort();
    const std::string root = "http://127.0.0.1:" + std::to_string(port);
    Program p(ProgramPath("qinghefang-demo"),
              {"127.0.0.1:" + std::to_string(port) + "/thread-htm-fid-32.html", "a?b#c.html", lessons + "/第二课.html"},
              folder.Path(), {{"QHF_DEMO_PORT", std::to_string(port)}}, lessons);
    const auto pages = PagesOnceThereAre(DataOf(folder.Path()), 4);
    ASSERT_EQ(pages.size(), 4u) << p.Err();
    EXPECT_EQ(pages[0].address.rfind(root, 0), 0u) << pages[0].address;  // the start page first
    EXPECT_EQ(pages[0].title, "青禾坊教育社区");
    EXPECT_EQ(pages[1].address, root + "/thread-htm-fid-32.html");
    EXPECT_EQ(pages[2].address, FileAddress(lessons + "/a?b#c.html"));
    EXPECT_EQ(pages[2].title, "教案 a?b#c");
    EXPECT_EQ(pages[3].address, FileAddress(lessons + "/第二课.html"));
    EXPECT_EQ(pages[3].title, "第二课");
    EXPECT_TRUE(p.Running());
}

TEST(ProgramTest, ASecondStartHandsItsAddressToTheRunningProgramAndEnds) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Ok());
    TempFolder folder("qhf-second");
    const unsigned port = FreePort();
    const Environment env = {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}, {"QHF_DEMO_PORT", std::to_string(port)}};
    Program first(ProgramPath("qinghefang-demo"), {}, folder.Path(), env);
    ASSERT_EQ(PagesOnceThereAre(DataOf(folder.Path()), 1).size(), 1u) << first.Err();
    ASSERT_NE(WindowOnceShown(first), 0u);
    ASSERT_TRUE(bus.HasOwner(kDemoId));

    // Another window has the keyboard when the second start comes.
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(other), "另一个窗口");
    gtk_widget_show(other);
    gtk_window_present(GTK_WINDOW(other));
    EXPECT_TRUE(WaitFor([] { return FocusedWindowName() == "另一个窗口"; })) << FocusedWindowName();

    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/thread-htm-fid-91.html";
    Program second(ProgramPath("qinghefang-demo"), {address}, folder.Path(), env, "/");
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    EXPECT_EQ(second.Out().find("sample site"), std::string::npos) << "the second start ran a site of its own";
    const auto pages = PagesOnceThereAre(DataOf(folder.Path()), 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].address, address);
    EXPECT_TRUE(first.Running());
    // The running program's frame came to the front with the new page.
    EXPECT_TRUE(WaitFor([&] { return FocusedWindowName() == pages[1].title + " - " + kFrameCaption; }))
        << FocusedWindowName();
    gtk_widget_destroy(other);
}

// Without a session bus, or told of buses that are gone (a session that has
// ended leaves its addresses behind), the program starts alone and its pages
// load; an accessibility bus whose folder is gone ended it with SIGTRAP (the
// engine's sandbox could not show the folder to the pages' processes).
TEST(ProgramTest, TheProgramStartsAndLoadsPagesWithoutASessionBusAndWithBusesThatAreGone) {
    TempFolder sockets("qhf-dead-bus");
    // A bus that has ended and left its socket behind: nothing answers there.
    const std::string deadSocket = sockets.Path() + "/bus";
    GSocket* s = g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr);
    GSocketAddress* at = g_unix_socket_address_new(deadSocket.c_str());
    ASSERT_TRUE(s && g_socket_bind(s, at, TRUE, nullptr));
    g_object_unref(at);
    g_socket_close(s, nullptr);
    g_object_unref(s);
    ASSERT_TRUE(g_file_test(deadSocket.c_str(), G_FILE_TEST_EXISTS));
    struct Case {
        const char* why;
        std::string session;        // DBUS_SESSION_BUS_ADDRESS; empty: not set
        std::string accessibility;  // AT_SPI_BUS_ADDRESS; empty: not set
    } cases[] = {
        {"no bus named, none in the runtime folder", "", ""},
        {"a bus that is not there", "unix:path=/nonexistent/qhf-bus", ""},
        {"no bus address at all", "nonsense", ""},
        {"an accessibility bus whose folder is gone", "", "unix:path=/nonexistent/at-spi/bus_0"},
        {"an accessibility bus that ended, its socket left", "unix:path=" + deadSocket,
         "unix:path=" + deadSocket + ",guid=0123456789abcdef0123456789abcdef"},
        {"a session that ended with both its buses", "unix:path=/run/user/64999/bus",
         "unix:path=/run/user/64999/at-spi/bus"},
        {"no accessibility bus address at all", "", "nonsense"},
    };
    for (const Case& c : cases) {
        TempFolder folder("qhf-nobus");
        const unsigned port = FreePort();
        const std::string lesson = "http://127.0.0.1:" + std::to_string(port) + site::kLessonPath;
        Program p(ProgramPath("qinghefang-demo"), {lesson}, folder.Path(),
                  {{"DBUS_SESSION_BUS_ADDRESS", c.session},
                   {"AT_SPI_BUS_ADDRESS", c.accessibility},
                   {"QHF_DEMO_PORT", std::to_string(port)}});
        const auto pages = PagesOnceThereAre(DataOf(folder.Path()), 2);
        ASSERT_EQ(pages.size(), 2u) << c.why << "\n" << p.Err();
        EXPECT_EQ(pages[0].title, "青禾坊教育社区") << c.why;
        EXPECT_EQ(pages[1].address, lesson) << c.why;
        EXPECT_EQ(pages[1].title, "《春晓》教学设计 - 青禾坊教育社区") << c.why;
        EXPECT_NE(WindowOnceShown(p), 0u) << c.why;
        EXPECT_TRUE(p.Running()) << c.why << "\n" << p.Err();
    }
}

TEST(ProgramTest, TheFramesSizeAndPlaceAreKeptAcrossARestart) {
    TempFolder folder("qhf-place");
    const std::string file = DataOf(folder.Path()) + "/window-place";
    {
        Program p(ProgramPath("qinghefang-demo"), {}, folder.Path());
        const unsigned long w = WindowOnceShown(p);
        ASSERT_NE(w, 0u) << p.Err();
        Xdotool("windowsize " + std::to_string(w) + " 700 500 windowmove " + std::to_string(w) + " 40 30");
        // Written shortly after the change, whole: the run may end any way.
        const windowplace::Place want{{40, 30, 700, 500}, false};
        EXPECT_TRUE(WaitFor([&] { return KeptPlace(file) == want; }));
    }
    Program again(ProgramPath("qinghefang-demo"), {}, folder.Path());
    const unsigned long w = WindowOnceShown(again);
    ASSERT_NE(w, 0u) << again.Err();
    WindowBox box;
    EXPECT_TRUE(WaitFor([&] { return BoxOf(w, &box) && box.width == 700 && box.height == 500; }));
    EXPECT_EQ(box.x, 40);
    EXPECT_EQ(box.y, 30);
}

TEST(ProgramTest, AKeptPlaceIsFittedOntoTheScreenAndADamagedOneIgnored) {
    GdkRectangle screen;
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    struct Case {
        const char* why;
        std::string file;
        WindowBox shown;
    } cases[] = {
        {"damaged",
         std::string("[window]\nx=4\0\xff\x01garbage", 22),
         {screen.x, screen.y, screen.width, screen.height}},
        {"cut short", "[window]\nx=40\ny=30\nwidth=700\n", {screen.x, screen.y, screen.width, screen.height}},
        {"off the screen", windowplace::Format({{5000, 4000, 700, 500}, false}), {screen.x, screen.y, 700, 500}},
        {"larger than the screen",
         windowplace::Format({{20, 10, screen.width + 500, screen.height + 300}, false}),
         {screen.x, screen.y, screen.width, screen.height}},
    };
    for (const Case& c : cases) {
        TempFolder folder("qhf-fit");
        ASSERT_EQ(g_mkdir_with_parents(DataOf(folder.Path()).c_str(), 0700), 0);
        WriteFile(DataOf(folder.Path()) + "/window-place", c.file);
        Program p(ProgramPath("qinghefang-demo"), {}, folder.Path());
        const unsigned long w = WindowOnceShown(p);
        ASSERT_NE(w, 0u) << c.why << p.Err();
        WindowBox box;
        EXPECT_TRUE(WaitFor([&] {
            return BoxOf(w, &box) && box.x == c.shown.x && box.y == c.shown.y && box.width == c.shown.width &&
                   box.height == c.shown.height;
        })) << c.why
            << ": " << box.x << "," << box.y << " " << box.width << "x" << box.height;
        EXPECT_TRUE(p.Running()) << c.why;
    }
}

TEST(ProgramTest, ARelativeDataFolderSettingIsIgnored) {
    TempFolder folder("qhf-relative");
    const std::string work = folder.Path() + "/work";
    ASSERT_EQ(g_mkdir_with_parents(work.c_str(), 0700), 0);
    Program p(ProgramPath("qinghefang-demo"), {}, folder.Path(), {{"XDG_DATA_HOME", "relative-data"}}, work);
    // HOME is the test's folder: its default data folder is used.
    EXPECT_EQ(PagesOnceThereAre(folder.Path() + "/.local/share/qinghefang-browser", 1).size(), 1u) << p.Err();
    EXPECT_FALSE(g_file_test((work + "/relative-data").c_str(), G_FILE_TEST_EXISTS));
}

TEST(ProgramTest, UnderAWindowManagerTheMaximizedStateAndTheRestoredPlaceAreKept) {
    WindowManager wm;
    ASSERT_TRUE(wm.Running()) << "openbox did not start";
    TempFolder folder("qhf-wm");
    const std::string file = DataOf(folder.Path()) + "/window-place";
    {
        Program p(ProgramPath("qinghefang-demo"), {}, folder.Path());
        const unsigned long w = WindowOnceShown(p);
        ASSERT_NE(w, 0u) << p.Err();
        // A first start is maximized, and kept so.
        EXPECT_TRUE(WaitFor([&] { return Maximized(w); }));
        EXPECT_TRUE(WaitFor([&] { return KeptPlace(file) && KeptPlace(file)->maximized; }));
        Maximize(w, false);
        WindowManager::Command("wmctrl -i -r " + std::to_string(w) + " -e 0,40,30,700,500");
        const windowplace::Place restored{{40, 30, 700, 500}, false};
        EXPECT_TRUE(WaitFor([&] { return KeptPlace(file) == restored; }));
        // Maximized again: the restored place stays what it was.
        Maximize(w, true);
        EXPECT_TRUE(WaitFor([&] { return KeptPlace(file) == windowplace::Place{restored.normal, true}; }));
    }
    Program again(ProgramPath("qinghefang-demo"), {}, folder.Path());
    const unsigned long w = WindowOnceShown(again);
    ASSERT_NE(w, 0u) << again.Err();
    EXPECT_TRUE(WaitFor([&] { return Maximized(w); }));
    Maximize(w, false);
    WindowBox box;
    EXPECT_TRUE(WaitFor([&] { return !Maximized(w) && BoxOf(w, &box) && box.width == 700 && box.height == 500; }))
        << box.width << "x" << box.height;
    EXPECT_TRUE(WaitFor([&] { return KeptPlace(file) == windowplace::Place{{40, 30, 700, 500}, false}; }));
}
