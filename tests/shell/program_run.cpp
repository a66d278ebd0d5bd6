/*
 * Starts the real programs and a private dbus-daemon as children of the test, and asks the X
 * display about windows through xdotool. PrivateBus spawns the daemon, reads its address from a
 * pipe and connects to it to ask about names. Program forks and execs with an environment built
 * over the test's own, sending the child's output to files in its folder that Out and Err read
 * back. Running reaps the child once and keeps its status; Wait and Stop build on it, and the
 * destructor stops it.
 */
#include "program_run.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "shell_fixture.h"

namespace e2e {

namespace {
// A file that cannot be opened gives an empty string.
std::string ReadAllOf(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

PrivateBus::PrivateBus() {
    // --print-address=1 makes the daemon write its address as one line to descriptor 1, which is
    // the pipe read into `out` below.
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>("--session"), const_cast<gchar*>("--nofork"),
                     const_cast<gchar*>("--print-address=1"), nullptr};
    gint out = -1;
    GError* err = nullptr;
    if (!g_spawn_async_with_pipes(
            // The daemon is our own child (no intermediate process, whose
            // end would be the parent's death), ended with the test.
            nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
            +[](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, &pid_, nullptr, &out, nullptr, &err)) {
        std::fprintf(stderr, "dbus-daemon: %s\n", err->message);
        g_error_free(err);
        return;
    }
    // Bytes are read one at a time up to the first newline, which is not kept; end of file or any
    // other error stops the loop with what was read so far.
    char c = 0;
    // A signal (another child of the test ending) may break into the read.
    for (ssize_t got = 0; (got = read(out, &c, 1)) == 1 || (got < 0 && errno == EINTR);)
        if (got == 1 && c == '\n')
            break;
        else if (got == 1)
            address_ += c;
    close(out);
    // With no address, connection_ stays null, so Ok() is false, while the daemon may still run
    // and is ended by the destructor.
    if (address_.empty()) {
        std::fprintf(stderr, "the private bus told no address\n");
        return;
    }
    // Authenticating as a client of a message bus makes the connection register with the daemon,
    // so it can call the bus's own NameHasOwner.
    connection_ =
        g_dbus_connection_new_for_address_sync(address_.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &err);
    if (!connection_) {
        std::fprintf(stderr, "the private bus at %s: %s\n", address_.c_str(), err->message);
        g_error_free(err);
    }
}

// The connection is closed before the daemon is ended; waitpid reaps the daemon, which
// G_SPAWN_DO_NOT_REAP_CHILD left to this code.
PrivateBus::~PrivateBus() {
    if (connection_) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// A missing connection, a failed call or no reply within 5 seconds all read as no owner.
bool PrivateBus::HasOwner(const std::string& name) {
    if (!connection_) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return false;
    gboolean has = FALSE;
    g_variant_get(reply, "(b)", &has);
    g_variant_unref(reply);
    return has;
}

Program::Program(const std::string& path, const std::vector<std::string>& args, const std::string& folder,
                 const Environment& extra, const std::string& cwd)
    : out_(folder + "/program-" + std::to_string(g_get_monotonic_time()) + ".out"), err_(out_ + ".err") {
    gchar** env = g_get_environ();
    const Environment own = {{"XDG_DATA_HOME", folder + "/data"},
                             {"XDG_CACHE_HOME", folder + "/cache"},
                             {"XDG_CONFIG_HOME", folder + "/config"},
                             {"XDG_RUNTIME_DIR", folder},
                             {"HOME", folder},
                             {"GDK_BACKEND", "x11"},
                             {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder + "/no-bus-here"}};
    // `own` is applied before `extra`, so `extra` wins; an empty value removes the name, e.g.
    // {"LANGUAGE", ""} leaves LANGUAGE out of the child's environment.
    for (const Environment* list : {&own, &extra})
        for (const auto& [name, value] : *list)
            env = value.empty() ? g_environ_unsetenv(env, name.c_str())
                                : g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string dir = cwd.empty() ? folder : cwd;
    // A failed fork leaves pid_ negative, so Running and Stop treat the program as never started.
    pid_ = fork();
    if (pid_ == 0) {
        // A test program that is killed takes its programs with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Exit status 126 means the output files or the working folder could not be set up, and
        // 127 that execve failed; Wait returns either.
        if (o < 0 || e < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        execve(path.c_str(), argv.data(), env);
        _exit(127);
    }
    g_strfreev(env);
}

Program::~Program() { Stop(); }

// WNOHANG makes waitpid return at once, without the pid while the child runs; once reaped, ended_
// and status_ keep the result because the pid cannot be waited on again. A death by signal keeps
// -1.
bool Program::Running() {
    if (ended_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    ended_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int Program::Wait(int timeoutMs) {
    WaitFor([&] { return !Running(); }, timeoutMs);
    // The result of WaitFor is not used; whether Running saw the end decides.
    return ended_ ? status_ : -1;
}

// SIGTERM gets up to 10 seconds, then SIGKILL gets up to another 10.
void Program::Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    if (Wait(10000) == -1 && Running()) {
        kill(pid_, SIGKILL);
        Wait(10000);
    }
}

std::string Program::Out() const { return ReadAllOf(out_); }
std::string Program::Err() const { return ReadAllOf(err_); }

std::string ProgramPath(const std::string& name) {
    return name == "qinghefang-demo" ? QHF_DEMO_PROGRAM : QHF_BROWSER_PROGRAM;
}

std::string Xdotool(const std::string& args) {
    const std::string cmd = "xdotool " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

unsigned long ShownWindowOf(pid_t pid) {
    const std::string found = Xdotool("search --onlyvisible --pid " + std::to_string(pid));
    // Several matching windows come one per line; only the first is taken.
    return found.empty() ? 0 : std::stoul(found.substr(0, found.find('\n')));
}

bool BoxOf(unsigned long window, WindowBox* box) {
    std::istringstream in(Xdotool("getwindowgeometry --shell " + std::to_string(window)));
    std::string line;
    int found = 0;
    while (std::getline(in, line)) {
        // Each line matches at most one pattern, so a line such as "X=40" adds 1 and the others
        // add 0; found == 4 means all of X, Y, WIDTH and HEIGHT were read.
        found += std::sscanf(line.c_str(), "X=%d", &box->x) + std::sscanf(line.c_str(), "Y=%d", &box->y) +
                 std::sscanf(line.c_str(), "WIDTH=%d", &box->width) +
                 std::sscanf(line.c_str(), "HEIGHT=%d", &box->height);
    }
    return found == 4;
}

std::string FocusedWindowName() { return Xdotool("getwindowfocus getwindowname"); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs) { return RunUntil(done, timeoutMs); }

}  // namespace e2e
