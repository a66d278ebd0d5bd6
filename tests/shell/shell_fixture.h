// End-to-end fixture: a private Xvfb server, the sample site on 127.0.0.1 and
// the real frame with WebKit, driven through its handlers and through real
// X pointer input (xdotool).
//
// With QHF_E2E_WAYLAND=1 the display is a private headless sway instead, the
// program runs natively on Wayland, and the input helpers below go through a
// virtual pointer and keyboard of the compositor (virtual_input.h). sway does
// not run as root: tests/shell/wayland_run.sh runs the program as an
// unprivileged user.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/frmMain.h"
#include "shell/frmWebBrowser.h"
#include "site/site_server.h"

namespace e2e {

// Starts Xvfb (or sway) and GTK once per test program.
class DisplayEnvironment : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
};

// Runs `step` every 100 ms on GLib's loop, nested loops of modal dialogs
// included, until it returns true.
void Every100ms(std::function<bool()> step);
// Runs step every 100 ms, inside dialogs' own loops too, for as long as it
// lives: a ticker that sees a test's locals and is gone before they are,
// whichever way the test ends.
class ScopedTicker {
  public:
    explicit ScopedTicker(std::function<void()> step);
    ~ScopedTicker();
    ScopedTicker(const ScopedTicker&) = delete;
    ScopedTicker& operator=(const ScopedTicker&) = delete;

  private:
    struct State;
    std::shared_ptr<State> state_;
};
// True the first time a dialog is seen: each dialog is counted once.
bool FirstSight(GtkWidget* dialog);
// Presses Esc on a dialog once, when it has the keyboard.
void EscapeOnceItHasTheKeyboard(GtkWidget* dialog);
// Runs GLib's loop until `done` or the timeout; false on timeout.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 15000);
void Pump(int ms);

// True when the test program runs under its Wayland compositor.
bool OnWayland();

// Display coordinates: the X screen's, or under Wayland GDK's own placing of
// the program's windows (what gdk_window_get_origin answers).
// The display point of a point of the frame's surface, the window layer's
// coordinates (GetWindowRect, ClientToScreen).
POINT OnDisplay(POINT inFrame);
// The display point of a point of the tab band, given in window coordinates
// of the MDI client.
POINT BandOnDisplay(HWND client, int x, int y);

// Real pointer input on the test's display.
void XClick(int x, int y, int button = 1);
void XMove(int x, int y);
void XDown(int button = 1);
void XUp(int button = 1);

// Screen position of a widget's centre.
bool WidgetCenter(GtkWidget* w, int* x, int* y);
// A real click in the middle of a widget (a test failure when it has no place).
void ClickWidget(GtkWidget* w);
// The first widget of `type` under `root` (itself included) whose own text,
// or the text of a label inside it, is `text`; null when there is none.
GtkWidget* FindLabeled(GtkWidget* root, GType type, const std::string& text);
// A shown top-level window of `type` (popup windows included), or null.
GtkWidget* ShownWindow(GType type);
// The same, once it has the keyboard: keys pressed now reach it.
GtkWidget* FocusedWindow(GType type);
// The band's accessible container of the role: the page-tab list
// (ATK_ROLE_PAGE_TAB_LIST) or the strip's buttons (ATK_ROLE_TOOL_BAR); the
// pages' area keeps it.
AtkObject* BandContainer(AtkRole role);
// Presses and releases a key or key combination on the test's display.
void XKey(const std::string& keys);
// Any other xdotool command line on the test's display (X11 only: under
// Wayland it fails the test).
void XRaw(const std::string& args);
// Types text (any Unicode) on the test's display.
void XType(const std::string& text);

// A folder of the test's own under /tmp, removed with everything in it when
// the object goes.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
// A small file system of a test's own (tmpfs) mounted on `path` (made if
// missing): really full once filled, for root, whom no mode stops, as for
// anyone. Unmounted detached when the object goes (the engine's processes of
// a child run may still hold files there for a moment: it goes when they
// do). Mounted() is false where mounting is not allowed; Why() says why.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& path, const std::string& size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

  private:
    std::string path_;
    bool mounted_ = false;
    std::string why_;
};
// The first file in `folder` whose name starts with `prefix`, as a path;
// empty when there is none.
std::string FileStartingWith(const std::string& folder, const std::string& prefix);

// A free TCP port on the loopback interface.
unsigned FreePort();
// Runs `ShellTest.DISABLED_<phase>` of this program in a child process that
// uses the site on `port` and the data folders under `home`; true if it passed.
// QHF_E2E_DATA_HOME in `env` gives the child another data folder.
bool RunPhase(const std::string& phase, unsigned port, const std::string& home,
              const std::vector<std::pair<std::string, std::string>>& env = {});
// The same, answering the child's wait status (-1 when it could not run).
// QHF_E2E_RESTORING=1 in `env` lets the child start on pages of a run before
// it instead of waiting for the home page.
int RunPhaseStatus(const std::string& phase, unsigned port, const std::string& home,
                   const std::vector<std::pair<std::string, std::string>>& env = {});

// Screen position of the centre of the element `selector` in a page.
bool ElementCenter(gtkui::WebBrowser& b, const std::string& selector, int* x, int* y);
// Clicks the centre of that element with the real pointer; false if it is not there.
bool ClickElement(gtkui::WebBrowser& b, const std::string& selector);
// True when the page's web view has the keyboard, for GTK and the window layer.
bool PageHasKeyboard(frmWebBrowser* p);
// Clicks the element of id `id` with the real pointer until it has the
// keyboard (a click that came before the page was ready for it, on a busy
// machine, is pressed again); false if it never gets it.
bool ClickIntoElement(gtkui::WebBrowser& b, const std::string& id);
// Runs script and waits for its string result.
std::string Eval(gtkui::WebBrowser& b, const std::string& script);

// The engine's web processes that run under this test program, by OS process
// id. In the sandbox each sits below two bubblewrap processes.
std::set<pid_t> WebProcesses();
// The web process that runs the page `b` shows: of the program's web
// processes the one whose CPU time grows while the page spends most of a
// second in a script, more than twice any other's; 0 when no single one does.
pid_t WebProcessOf(gtkui::WebBrowser& b);

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    frmWebBrowser* Active() const;
    frmWebBrowser* Page(size_t i) const;  // in creation order
    size_t PageCount() const { return frame->PageHandles().size(); }
    bool WaitTitle(frmWebBrowser* p, const std::string& title);
    bool WaitLoaded(frmWebBrowser* p);
    std::string Url(const std::string& path) const { return site->Root() + path; }

    std::unique_ptr<site::SiteServer> site;
    std::unique_ptr<frmMain> frame;
};

}  // namespace e2e
