// The real programs (qinghefang-browser, qinghefang-demo) started as a user
// starts them, on the test's display, each in folders of its own, with a
// private session bus or none: programs of different tests, which run at
// the same time, never find one another.
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A private session bus (dbus-daemon) for as long as the object lives.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    bool Ok() const { return connection_ != nullptr; }
    const std::string& Address() const { return address_; }
    // Whether `name` has an owner on this bus now.
    bool HasOwner(const std::string& name);

  private:
    GPid pid_ = 0;
    std::string address_;
    GDBusConnection* connection_ = nullptr;
};

// One program started in `folder`'s own data, cache and runtime folders
// (XDG_DATA_HOME = folder/data, ...), HOME = folder, on the test's X display,
// with the session bus of `env`'s DBUS_SESSION_BUS_ADDRESS (a bus that is
// not there unless given). `env` is set over all that (an empty value
// unsets). It is ended, if still running, when the object goes.
class Program {
  public:
    Program(const std::string& path, const std::vector<std::string>& args, const std::string& folder,
            const Environment& env = {}, const std::string& cwd = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits for its end: its exit status, or -1 when it was killed by a
    // signal or is still running after `timeoutMs`.
    int Wait(int timeoutMs = 60000);
    // Ends it (SIGTERM, then SIGKILL) and waits for it.
    void Stop();
    // What it has printed so far.
    std::string Out() const;
    std::string Err() const;

  private:
    pid_t pid_ = 0;
    int status_ = -1;
    bool ended_ = false;
    std::string out_, err_;
};

// The path of a built program: "qinghefang-browser" or "qinghefang-demo".
std::string ProgramPath(const std::string& name);

// X windows: the shown top-level window of a process (0 while it has none),
// its place and size, and the name of the window that has the keyboard.
unsigned long ShownWindowOf(pid_t pid);
struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};
bool BoxOf(unsigned long window, WindowBox* box);
std::string FocusedWindowName();
// What xdotool prints for `args` on the test's display (empty on failure).
std::string Xdotool(const std::string& args);

// Waits (up to timeoutMs, the GLib loop turning) until `done`; false on timeout.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);

}  // namespace e2e
