#include "shell_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <gdk/gdkwayland.h>
#include <glib/gstdio.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "browser/web_engine.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "virtual_input.h"

namespace e2e {

namespace {
pid_t g_xvfb = 0;
pid_t g_sway = 0;
std::string g_display;
std::string g_tmp;
std::unique_ptr<VirtualInput> g_input;  // under Wayland

void RunXdotool(const std::string& args) {
    const std::string cmd = "DISPLAY=" + g_display + " xdotool " + args;
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "xdotool failed: " << args;
}
}  // namespace

namespace {
[[noreturn]] void Fatal(const std::string& why) {
    std::fprintf(stderr, "end-to-end environment: %s\n", why.c_str());
    if (g_sway > 0) kill(g_sway, SIGTERM);
    std::exit(1);  // a broken environment is a failure, never a skip
}

// QHF_E2E_SCREEN (e.g. 1920x1080x24) measures at another screen size.
const char* ScreenSpec() {
    const char* screen = getenv("QHF_E2E_SCREEN");
    return screen ? screen : "1280x800x24";
}

void ScreenSize(int* width, int* height) {
    if (std::sscanf(ScreenSpec(), "%dx%d", width, height) != 2 || *width <= 0 || *height <= 0) {
        *width = 1280;
        *height = 800;
    }
}

std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
}

// Starts sway on a headless output of the screen's size, in the run's own
// folder (XDG_RUNTIME_DIR, mode 700, ours), and returns the name of its socket.
// Every window floats at the output's origin, so a window's place on the
// output is known though the program never learns it.
std::string StartSway() {
    if (geteuid() == 0)
        Fatal(
            "sway does not run as root: the Wayland cases run as an unprivileged user through "
            "tests/shell/wayland_run.sh");
    int width = 0, height = 0;
    ScreenSize(&width, &height);
    const std::string config = g_tmp + "/sway.config", log = g_tmp + "/sway.log";
    {
        std::ofstream out(config);
        out << "output HEADLESS-1 mode " << width << "x" << height << "\n"
            << "xwayland disable\n"
            << "focus_follows_mouse no\n"
            << "default_border none\n"
            << "default_floating_border none\n"
            << "for_window [app_id=\".*\"] floating enable, move position 0 0\n"
            << "for_window [title=\".*\"] floating enable, move position 0 0\n";
    }
    auto start = [&](bool validate) {
        const pid_t pid = fork();
        if (pid == 0) {
            // A test program killed (a timeout) takes its compositor with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            // The check makes a socket too, in a folder of its own.
            const std::string runtime = validate ? g_tmp + "/check" : g_tmp;
            g_mkdir_with_parents(runtime.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("WLR_BACKENDS", "headless", 1);
            setenv("WLR_RENDERER", "pixman", 1);
            setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
            setenv("WLR_HEADLESS_OUTPUTS", "1", 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("WAYLAND_SOCKET");
            unsetenv("DISPLAY");
            if (validate)
                execlp("sway", "sway", "--validate", "-c", config.c_str(), static_cast<char*>(nullptr));
            else
                execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) Fatal("cannot start sway");
        return pid;
    };
    // A configuration sway cannot read would still start it, with other
    // rules and a warning bar over the windows.
    int checked = 0;
    waitpid(start(true), &checked, 0);
    if (!WIFEXITED(checked) || WEXITSTATUS(checked) != 0)
        Fatal(WIFEXITED(checked) && WEXITSTATUS(checked) == 127 ? "sway is not installed"
                                                                : "sway --validate failed:\n" + Tail(log));
    const pid_t pid = start(false);
    g_sway = pid;
    // The socket appears once the compositor is ready (a busy machine may take
    // seconds).
    for (int i = 0; i < 600; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            g_sway = 0;
            Fatal("sway ended at its start:\n" + Tail(log));
        }
        if (DIR* d = opendir(g_tmp.c_str())) {
            std::string socket;
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) socket = name;
            }
            closedir(d);
            if (!socket.empty()) return socket;
        }
        usleep(50 * 1000);
    }
    Fatal("sway made no socket within 30 s:\n" + Tail(log));
}

bool UnderWayland() {
    const char* w = getenv("QHF_E2E_WAYLAND");
    return w && std::string(w) == "1";
}

// Starts Xvfb on a free display of its own; several test programs run at once.
std::string StartXvfb() {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int n = 100 + static_cast<int>((getpid() * 7 + attempt * 13) % 900);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (access(lock.c_str(), F_OK) == 0) continue;
        const std::string disp = ":" + std::to_string(n);
        pid_t pid = fork();
        if (pid == 0) {
            // The server ends with the test program, also when the program
            // is killed (the restart tests kill their runs on purpose).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", ScreenSpec(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // lost the race: next display
            if (access(sock.c_str(), F_OK) == 0) {
                g_xvfb = pid;
                return disp;
            }
            usleep(50 * 1000);
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    Fatal("Xvfb did not start");
}
}  // namespace

// The web engine's helper processes live as long as the test program and may
// still be writing their cache while the folder goes: retry until it is gone.
void RemoveTree(const std::string& dir) {
    const std::string cmd = "rm -rf '" + dir + "' 2>/dev/null";
    for (int i = 0; i < 50 && access(dir.c_str(), F_OK) == 0; ++i) {
        if (std::system(cmd.c_str()) == 0 && access(dir.c_str(), F_OK) != 0) return;
        usleep(100 * 1000);
    }
    if (access(dir.c_str(), F_OK) == 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

bool OnWayland() { return g_input != nullptr; }

void DisplayEnvironment::SetUp() {
    const bool wayland = UnderWayland();
    if (!wayland) {
        g_display = StartXvfb();
        setenv("DISPLAY", g_display.c_str(), 1);
    }
    // The web engine keeps its data in a folder of this run only.
    // Child phases of a restart test share their parent's data folders.
    if (const char* shared = getenv("QHF_E2E_SHARED_HOME")) {
        if (wayland) Fatal("a test that restarts the program runs under X11 only");
        g_tmp = shared;
        const char* data = getenv("QHF_E2E_DATA_HOME");
        setenv("XDG_DATA_HOME", data ? data : (g_tmp + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (g_tmp + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", g_tmp.c_str(), 1);
        gtkui::PrepareStorage();  // as the program's main does
        if (!gtk_init_check(nullptr, nullptr)) Fatal("GTK cannot open " + g_display);
        user32::SetBackend(&gtkui::GtkWindowBackend::Instance());
        g_tmp.clear();  // the parent removes it
        return;
    }
    char tmpl[] = "/tmp/qhf-e2e-XXXXXX";
    g_tmp = mkdtemp(tmpl);
    setenv("XDG_DATA_HOME", (g_tmp + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_tmp + "/cache").c_str(), 1);
    g_mkdir_with_parents((g_tmp + "/cache").c_str(), 0700);
    g_mkdir_with_parents((g_tmp + "/data").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", g_tmp.c_str(), 1);
    if (wayland) {
        setenv("HOME", g_tmp.c_str(), 1);  // the test's user has no home
        const std::string socket = StartSway();
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        setenv("GDK_BACKEND", "wayland", 1);
        unsetenv("DISPLAY");
        g_display = socket;
    }
    gtkui::InstallFontSubstitutes();
    if (!gtk_init_check(nullptr, nullptr)) Fatal("GTK cannot open " + g_display);
    if (wayland) {
        if (!GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) Fatal("GTK did not open the Wayland display");
        int width = 0, height = 0;
        ScreenSize(&width, &height);
        std::string why;
        g_input = VirtualInput::Connect(width, height, &why);
        if (!g_input) Fatal("no virtual input on " + g_display + ": " + why);
    }
    user32::SetBackend(&gtkui::GtkWindowBackend::Instance());
}

void DisplayEnvironment::TearDown() {
    gtkui::WebEngineRemoveTemporaryStorage();
    g_input.reset();
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
    }
    if (g_sway > 0) {
        kill(g_sway, SIGTERM);
        waitpid(g_sway, nullptr, 0);
    }
    if (!g_tmp.empty()) RemoveTree(g_tmp);
}

static ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
    while (!done()) {
        if (g_get_monotonic_time() > end) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
    return true;
}

void Every100ms(std::function<bool()> step) {
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 100,
        +[](gpointer d) -> gboolean {
            return (*static_cast<std::function<bool()>*>(d))() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        },
        new std::function<bool()>(std::move(step)), +[](gpointer d) { delete static_cast<std::function<bool()>*>(d); });
}

struct ScopedTicker::State {
    std::function<void()> step;
    bool stopped = false;
};

ScopedTicker::ScopedTicker(std::function<void()> step) : state_(std::make_shared<State>()) {
    state_->step = std::move(step);
    Every100ms([s = state_] {
        if (!s->step) {
            s->stopped = true;
            return true;
        }
        s->step();
        return false;
    });
}

ScopedTicker::~ScopedTicker() {
    state_->step = nullptr;
    auto s = state_;
    RunUntil([s] { return s->stopped; }, 2000);
}

bool FirstSight(GtkWidget* dialog) {
    if (!dialog || g_object_get_data(G_OBJECT(dialog), "seen")) return false;
    g_object_set_data(G_OBJECT(dialog), "seen", dialog);
    return true;
}

void EscapeOnceItHasTheKeyboard(GtkWidget* dialog) {
    if (!dialog || g_object_get_data(G_OBJECT(dialog), "answered") || !gtk_window_is_active(GTK_WINDOW(dialog))) return;
    g_object_set_data(G_OBJECT(dialog), "answered", dialog);
    XKey("Escape");
}

void Pump(int ms) {
    RunUntil([] { return false; }, ms);
}

namespace {
// The program's shown window a display point is on: a popup (a menu) before
// a dialog before the frame.
GtkWindow* WindowAt(int x, int y) {
    GtkWindow* best = nullptr;
    int bestRank = -1;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        auto* w = GTK_WINDOW(l->data);
        GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(w));
        if (!gw || !gtk_widget_get_mapped(GTK_WIDGET(w))) continue;
        int ox = 0, oy = 0;
        gdk_window_get_origin(gw, &ox, &oy);
        if (x < ox || y < oy || x >= ox + gdk_window_get_width(gw) || y >= oy + gdk_window_get_height(gw)) continue;
        const int rank = gtk_window_get_window_type(w) == GTK_WINDOW_POPUP ? 2
                         : gtk_window_get_transient_for(w)                 ? 1
                                                                           : 0;
        if (rank > bestRank) {
            best = w;
            bestRank = rank;
        }
    }
    g_list_free(all);
    return best;
}

// Where a display point is on the compositor's output. GDK places the
// program's windows in a space of its own (a top-level window where GTK last
// moved it, a popup next to its parent where the compositor put it), and the
// compositor puts every top-level window at the output's origin: a point lies
// at its offset from the top-level window it belongs to.
POINT OnOutput(int x, int y) {
    GtkWindow* w = WindowAt(x, y);
    while (w && gtk_window_get_window_type(w) == GTK_WINDOW_POPUP && gtk_window_get_transient_for(w))
        w = gtk_window_get_transient_for(w);
    if (!w) w = gtkui::GtkWindowBackend::Instance().FrameWindow();
    GdkWindow* gw = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    int ox = 0, oy = 0;
    if (gw) gdk_window_get_origin(gw, &ox, &oy);
    return POINT{x - ox, y - oy};
}

// Has GTK read what the compositor has sent it so far: GDK's idea of the
// pointer is then up to date.
void SyncGtk() { wl_display_roundtrip(gdk_wayland_display_get_wl_display(gdk_display_get_default())); }

// The display point where GTK has the pointer, if over one of the program's
// windows, and that window's top-level GDK window.
bool PointerSeen(POINT* at, GdkWindow** top = nullptr) {
    GdkDevice* ptr = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    double wx = 0, wy = 0;
    GdkWindow* under = ptr ? gdk_device_get_window_at_position_double(ptr, &wx, &wy) : nullptr;
    if (!under) return false;
    int ox = 0, oy = 0;
    gdk_window_get_origin(under, &ox, &oy);
    *at = POINT{ox + static_cast<LONG>(std::floor(wx)), oy + static_cast<LONG>(std::floor(wy))};
    if (top) *top = gdk_window_get_toplevel(under);
    return true;
}

void Require(bool done, const std::string& what) {
    if (!done) ADD_FAILURE() << "virtual input failed: " << what;
}
}  // namespace

POINT BandOnDisplay(HWND client, int x, int y) {
    RECT r;
    user32::GetWindowRect(client, &r);
    return OnDisplay(POINT{r.left + x, r.top + y});
}

POINT OnDisplay(POINT inFrame) {
    GtkWindow* top = gtkui::GtkWindowBackend::Instance().FrameWindow();
    GdkWindow* gw = top ? gtk_widget_get_window(GTK_WIDGET(top)) : nullptr;
    int ox = 0, oy = 0;
    if (gw) gdk_window_get_origin(gw, &ox, &oy);
    return POINT{inFrame.x + ox, inFrame.y + oy};
}

void XMove(int x, int y) {
    if (!OnWayland()) {
        RunXdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
        return;
    }
    // A popup's surface is not quite where GDK places it (its shadow): where
    // GTK sees the pointer land tells how far off the output point was.
    // The point must land on the window that shows it there, not merely at
    // the same place of GDK's reckoning on another.
    POINT o = OnOutput(x, y), seen{};
    for (int attempt = 0; attempt < 4; ++attempt) {
        Require(g_input->Move(o.x, o.y), "move");
        GtkWindow* target = WindowAt(x, y);
        if (!target) return;  // nothing of the program's there to see it
        SyncGtk();
        GdkWindow* landed = nullptr;
        if (!PointerSeen(&seen, &landed)) break;
        if (seen.x == x && seen.y == y && landed == gtk_widget_get_window(GTK_WIDGET(target))) {
            // GDK holds a motion that comes last in its queue until its
            // window's next frame (a user's next motion would push it out
            // sooner): that frame is asked for now.
            GdkDevice* ptr = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
            if (GdkWindow* under = gdk_device_get_window_at_position(ptr, nullptr, nullptr))
                if (GdkFrameClock* clock = gdk_window_get_frame_clock(under))
                    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
            return;
        }
        o.x += x - seen.x;
        o.y += y - seen.y;
    }
    GdkWindow* landed = nullptr;
    GtkWindow* target = WindowAt(x, y);
    const bool over = PointerSeen(&seen, &landed);
    ADD_FAILURE() << "the pointer never reached " << x << "," << y << " (output " << o.x << "," << o.y
                  << "): GTK saw it "
                  << (over ? "at " + std::to_string(seen.x) + "," + std::to_string(seen.y) +
                                 (target && landed != gtk_widget_get_window(GTK_WIDGET(target))
                                      ? " on another window than the one GDK places there"
                                      : "")
                           : "nowhere");
}

void XClick(int x, int y, int button) {
    if (!OnWayland()) {
        RunXdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
        return;
    }
    XMove(x, y);
    XDown(button);
    XUp(button);
}

void XDown(int button) {
    if (OnWayland())
        Require(g_input->Button(button, true), "button down");
    else
        RunXdotool("mousedown " + std::to_string(button));
}

void XUp(int button) {
    if (OnWayland())
        Require(g_input->Button(button, false), "button up");
    else
        RunXdotool("mouseup " + std::to_string(button));
}

void XKey(const std::string& keys) {
    if (OnWayland())
        Require(g_input->Key(keys), "key " + keys);
    else
        RunXdotool("key " + keys);
}

void XRaw(const std::string& args) {
    if (OnWayland())
        ADD_FAILURE() << "xdotool has no Wayland: " << args;
    else
        RunXdotool(args);
}

void XType(const std::string& text) {
    if (OnWayland()) {
        Require(g_input->Type(text), "typing " + text);
        return;
    }
    // Characters beyond the keyboard's map (Chinese) are typed the way GTK's
    // own input method takes any character: Ctrl+Shift+U, its code, space.
    std::string ascii;
    auto flush = [&] {
        if (ascii.empty()) return;
        gchar* quoted = g_shell_quote(ascii.c_str());
        RunXdotool(std::string("type --delay 20 ") + quoted);
        g_free(quoted);
        ascii.clear();
    };
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
            continue;
        }
        flush();
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", c);
        std::string keys = "key ctrl+shift+u";
        for (const char* h = hex; *h; ++h) keys += std::string(" ") + *h;
        RunXdotool(keys + " space");
    }
    flush();
}

unsigned FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempFolder::~TempFolder() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
}

std::string FileStartingWith(const std::string& folder, const std::string& prefix) {
    std::string found;
    if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const char* n = g_dir_read_name(dir))
            if (found.empty() && g_str_has_prefix(n, prefix.c_str())) found = folder + "/" + n;
        g_dir_close(dir);
    }
    return found;
}

int RunPhaseStatus(const std::string& phase, unsigned port, const std::string& home,
                   const std::vector<std::pair<std::string, std::string>>& extra) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    const std::string filter = "--gtest_filter=ShellTest.DISABLED_" + phase;
    gchar* argv[] = {self, const_cast<gchar*>(filter.c_str()), const_cast<gchar*>("--gtest_also_run_disabled_tests"),
                     nullptr};
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "QHF_E2E_SITE_PORT", std::to_string(port).c_str(), TRUE);
    env = g_environ_setenv(env, "QHF_E2E_SHARED_HOME", home.c_str(), TRUE);
    for (const auto& [name, value] : extra) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
    gint status = -1;
    const gboolean ok =
        g_spawn_sync(nullptr, argv, env, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    g_strfreev(env);
    return ok ? status : -1;
}

bool RunPhase(const std::string& phase, unsigned port, const std::string& home,
              const std::vector<std::pair<std::string, std::string>>& extra) {
    const int status = RunPhaseStatus(phase, port, home, extra);
    return status != -1 && g_spawn_check_wait_status(status, nullptr);
}

void ClickWidget(GtkWidget* w) {
    int x = 0, y = 0;
    // A widget just shown may not have its place yet on a busy machine.
    ASSERT_TRUE(RunUntil([&] {
        return gtk_widget_get_mapped(w) && gtk_widget_get_allocated_width(w) > 1 &&
               gtk_widget_get_allocated_height(w) > 1 && WidgetCenter(w, &x, &y);
    })) << "the widget never had a place on the screen";
    XClick(x, y);
}

bool WidgetCenter(GtkWidget* w, int* x, int* y) {
    GtkWidget* top = gtk_widget_get_toplevel(w);
    GdkWindow* gw = gtk_widget_get_window(top);
    if (!gw) return false;
    int ox = 0, oy = 0, wx = 0, wy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    if (!gtk_widget_translate_coordinates(w, top, 0, 0, &wx, &wy)) return false;
    *x = ox + wx + gtk_widget_get_allocated_width(w) / 2;
    *y = oy + wy + gtk_widget_get_allocated_height(w) / 2;
    return true;
}

namespace {
std::string OwnText(GtkWidget* w) {
    const char* t = nullptr;
    if (GTK_IS_LABEL(w))
        t = gtk_label_get_text(GTK_LABEL(w));
    else if (GTK_IS_MENU_ITEM(w))
        t = gtk_menu_item_get_label(GTK_MENU_ITEM(w));
    else if (GTK_IS_BUTTON(w))
        t = gtk_button_get_label(GTK_BUTTON(w));
    return t ? t : "";
}

bool HasText(GtkWidget* w, const std::string& text) {
    if (OwnText(w) == text) return true;
    bool found = false;
    if (GTK_IS_CONTAINER(w)) {
        struct Ctx {
            const std::string* text;
            bool* found;
        } c{&text, &found};
        gtk_container_forall(
            GTK_CONTAINER(w),
            +[](GtkWidget* ch, gpointer d) {
                auto* c = static_cast<Ctx*>(d);
                if (!*c->found && HasText(ch, *c->text)) *c->found = true;
            },
            &c);
    }
    return found;
}
}  // namespace

GtkWidget* FindLabeled(GtkWidget* root, GType type, const std::string& text) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type) && HasText(root, text)) return root;
    GtkWidget* hit = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        struct Ctx {
            GType type;
            const std::string* text;
            GtkWidget** hit;
        } c{type, &text, &hit};
        gtk_container_forall(
            GTK_CONTAINER(root),
            +[](GtkWidget* ch, gpointer d) {
                auto* c = static_cast<Ctx*>(d);
                if (!*c->hit) *c->hit = FindLabeled(ch, c->type, *c->text);
            },
            &c);
    }
    return hit;
}

GtkWidget* ShownWindow(GType type) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l && !found; l = l->next) {
        auto* w = GTK_WIDGET(l->data);
        if (G_TYPE_CHECK_INSTANCE_TYPE(w, type) && gtk_widget_get_visible(w)) found = w;
    }
    g_list_free(all);
    return found;
}

GtkWidget* FocusedWindow(GType type) {
    GtkWidget* w = ShownWindow(type);
    return w && gtk_window_is_active(GTK_WINDOW(w)) ? w : nullptr;
}

AtkObject* BandContainer(AtkRole role) {
    GtkWidget* area = gtkui::GtkWindowBackend::Instance().MdiArea();
    AtkObject* panel = area ? gtk_widget_get_accessible(area) : nullptr;
    for (gint i = 0; panel && i < atk_object_get_n_accessible_children(panel); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(panel, i);
        const bool found = child && atk_object_get_role(child) == role;
        if (child) g_object_unref(child);
        if (found) return child;  // the panel keeps it
    }
    return nullptr;
}

SmallFileSystem::SmallFileSystem(const std::string& path, const std::string& size) : path_(path) {
    g_mkdir_with_parents(path.c_str(), 0700);
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    if (!mounted_) why_ = g_strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

bool PageHasKeyboard(frmWebBrowser* p) {
    return p && gtk_widget_is_focus(GTK_WIDGET(p->WebBrowser1->View())) && user32::GetFocus() == p->WebBrowser1->hWnd();
}

std::string Eval(gtkui::WebBrowser& b, const std::string& script) {
    bool finished = false;
    std::string result;
    b.RunJavaScript(script, [&](bool, const std::string& v) {
        result = v;
        finished = true;
    });
    RunUntil([&] { return finished; }, 10000);
    return result;
}

bool ElementCenter(gtkui::WebBrowser& b, const std::string& selector, int* x, int* y) {
    const std::string v = Eval(b, "(function(){var r=document.querySelector('" + selector +
                                      "').getBoundingClientRect();return (r.left+r.width/2)"
                                      "+','+(r.top+r.height/2);})()");
    double cx = 0, cy = 0;
    if (std::sscanf(v.c_str(), "%lf,%lf", &cx, &cy) != 2) return false;
    // The page's own coordinates are its CSS pixels, grown by its zoom.
    const int ex = static_cast<int>(std::lround(cx * b.ZoomLevel()));
    const int ey = static_cast<int>(std::lround(cy * b.ZoomLevel()));
    GtkWidget* w = GTK_WIDGET(b.View());
    GdkWindow* gw = gtk_widget_get_window(w);
    if (!gw) return false;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    if (!gtk_widget_get_has_window(w)) {
        ox += a.x;
        oy += a.y;
    }
    *x = ox + ex;
    *y = oy + ey;
    return true;
}

bool ClickElement(gtkui::WebBrowser& b, const std::string& selector) {
    int x = 0, y = 0;
    if (!ElementCenter(b, selector, &x, &y)) return false;
    XClick(x, y);
    return true;
}

bool ClickIntoElement(gtkui::WebBrowser& b, const std::string& id) {
    const auto focused = [&] { return Eval(b, "document.activeElement ? document.activeElement.id : ''") == id; };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!ClickElement(b, "#" + id)) return false;
        if (RunUntil(focused, 4000)) return true;
    }
    return false;
}

std::set<pid_t> WebProcesses() {
    std::map<pid_t, pid_t> parent;
    std::map<pid_t, std::string> name;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0) continue;
            std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
            std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            name[pid] = stat.substr(open + 1, close - open - 1);
            char state = 0;
            int ppid = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && state != 'Z') parent[pid] = ppid;
        }
        closedir(d);
    }
    std::set<pid_t> found;
    for (const auto& [pid, ppid] : parent) {
        if (name[pid] != "WebKitWebProces") continue;  // the kernel keeps 15 characters
        pid_t up = ppid;
        for (int depth = 0; depth < 8 && up > 1; ++depth) {
            if (up == getpid()) {
                found.insert(pid);
                break;
            }
            auto it = parent.find(up);
            up = it == parent.end() ? 0 : it->second;
        }
    }
    return found;
}

namespace {
// User and system CPU time of a process in clock ticks; -1 when it is gone.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state, then fields 4 to 13, then utime and stime.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 13 && rest >> field; ++i) {
    }
    if (!(rest >> utime >> stime)) return -1;
    return utime + stime;
}
}  // namespace

namespace {
pid_t BusiestWhileBusy(gtkui::WebBrowser& b) {
    std::map<pid_t, long> before;
    for (pid_t pid : WebProcesses()) before[pid] = CpuTicks(pid);
    const std::string done = Eval(b,
                                  "(() => { const end = performance.now() + 1000;"
                                  " while (performance.now() < end) {} return 'busy'; })()");
    if (done != "busy") return 0;
    pid_t best = 0;
    long most = 0, second = 0;
    for (const auto& [pid, ticks] : before) {
        const long now = CpuTicks(pid);
        if (now < 0 || ticks < 0) continue;
        const long grew = now - ticks;
        if (grew > most) {
            second = most;
            most = grew;
            best = pid;
        } else if (grew > second) {
            second = grew;
        }
    }
    const long tick = sysconf(_SC_CLK_TCK);
    // At least a fifth of the busy second, and more than twice what any
    // other used (a page of another process may still be painting).
    if (most < tick / 5 || second * 2 >= most) return 0;
    return best;
}
}  // namespace

pid_t WebProcessOf(gtkui::WebBrowser& b) {
    // Another process may be busy by itself for a while (one that is ending,
    // one that paints): asked again, it is seldom busy at the same time.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (const pid_t pid = BusiestWhileBusy(b)) return pid;
    return 0;
}

void ShellTest::SetUp() {
    // A test that restarts the program runs its phases in child processes
    // that must find the site where the first one left its cookie.
    const char* port = getenv("QHF_E2E_SITE_PORT");
    site = std::make_unique<site::SiteServer>(port ? static_cast<unsigned>(std::atoi(port)) : 0u);
    ASSERT_TRUE(site->Ok());
    // Each test starts as a first run; the phases of a restart test find
    // what the phase before them left.
    if (!port)
        for (const char* name : {"session", "places.sqlite", "places.sqlite-wal", "places.sqlite-shm", "window-place"})
            g_unlink((gtkui::WebEngineDataDir() + "/" + name).c_str());
    frame = std::make_unique<frmMain>(site->Root());
    frame->Show();
    // A phase that finds the pages of a run before it waits for them itself.
    if (!getenv("QHF_E2E_RESTORING")) {
        ASSERT_TRUE(WaitTitle(Active(), "青禾坊教育社区"));
    }
}

void ShellTest::TearDown() {
    frame.reset();
    Pump(50);
    site.reset();
}

frmWebBrowser* ShellTest::Active() const { return frame->PageByHandle(frame->ActiveHwnd); }

frmWebBrowser* ShellTest::Page(size_t i) const {
    auto hs = frame->PageHandles();
    std::sort(hs.begin(), hs.end());  // handles grow with creation
    return i < hs.size() ? frame->PageByHandle(hs[i]) : nullptr;
}

bool ShellTest::WaitTitle(frmWebBrowser* p, const std::string& title) {
    if (!p) return false;
    const HWND h = p->hWnd();
    return RunUntil([&] {
        frmWebBrowser* q = frame->PageByHandle(h);
        return q && q->Caption() == title;
    });
}

bool ShellTest::WaitLoaded(frmWebBrowser* p) {
    if (!p) return false;
    const HWND h = p->hWnd();
    return RunUntil([&] {
        frmWebBrowser* q = frame->PageByHandle(h);
        return q && !q->WebBrowser1->IsLoading();
    });
}

}  // namespace e2e
