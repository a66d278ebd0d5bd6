#include "browser/temporary_storage.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace gtkui {

namespace {
constexpr char kPrefix[] = "qinghefang-browser-";

// When the process `pid` started, in clock ticks after boot; 0 when there is
// no such process. With the process id it names one process for good: an id
// used again belongs to a process that started later.
unsigned long long StartTicks(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return 0;
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 > stat.size()) return 0;
    // After the name come the fields from the state (3) on; the start time is the 22nd.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long ticks = 0;
    return rest >> ticks ? ticks : 0;
}

// The parent and the short name of process `pid`; false when it is gone or
// has ended (a zombie does nothing more).
bool ParentAndName(long pid, long* parent, std::string* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return false;
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    *name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    rest >> state >> *parent;
    return state != "Z" && state != "X";
}

// The process id and start time a folder's name gives; false for a name that
// is not one of ours.
bool OwnerOf(const std::string& name, long* pid, unsigned long long* start) {
    if (name.rfind(kPrefix, 0) != 0) return false;
    const std::string rest = name.substr(sizeof kPrefix - 1);
    char* end = nullptr;
    *pid = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != '-' || *pid <= 0) return false;
    const char* startText = end + 1;
    *start = std::strtoull(startText, &end, 10);
    if (end == startText || *end != '-' || *start == 0) return false;
    return std::string(end + 1).size() == 6;  // the six characters g_dir_make_tmp puts in
}
}  // namespace

std::string MakeTemporaryFolder() {
    const long pid = static_cast<long>(getpid());
    const std::string name = kPrefix + std::to_string(pid) + "-" + std::to_string(StartTicks(pid)) + "-XXXXXX";
    gchar* tmp = g_dir_make_tmp(name.c_str(), nullptr);
    if (!tmp) return {};
    std::string path = tmp;
    g_free(tmp);
    return path;
}

void RemoveFolderTree(const std::string& path) {
    GFile* top = g_file_new_for_path(path.c_str());
    // Depth first: files, then their folders.
    auto remove = [](auto& self, GFile* file) -> void {
        if (GFileEnumerator* e =
                g_file_enumerate_children(file, G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
                                          G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr)) {
            while (GFileInfo* info = g_file_enumerator_next_file(e, nullptr, nullptr)) {
                GFile* child = g_file_get_child(file, g_file_info_get_name(info));
                if (g_file_info_get_file_type(info) == G_FILE_TYPE_DIRECTORY)
                    self(self, child);
                else
                    g_file_delete(child, nullptr, nullptr);
                g_object_unref(child);
                g_object_unref(info);
            }
            g_object_unref(e);
        }
        g_file_delete(file, nullptr, nullptr);
    };
    remove(remove, top);
    g_object_unref(top);
}

void EndEngineHelpers() {
    // The engine's own processes: its network process, and the sandbox that
    // holds its web processes (which end with it).
    const long self = static_cast<long>(getpid());
    std::vector<long> ended;
    if (GDir* proc = g_dir_open("/proc", 0, nullptr)) {
        while (const char* entry = g_dir_read_name(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry, &end, 10);
            long parent = 0;
            std::string name;
            if (*end || pid <= 0 || !ParentAndName(pid, &parent, &name) || parent != self) continue;
            if (name.rfind("WebKit", 0) != 0 && name != "bwrap" && name != "xdg-dbus-proxy") continue;
            if (kill(static_cast<pid_t>(pid), SIGKILL) == 0) ended.push_back(pid);
        }
        g_dir_close(proc);
    }
    // Until each has ended, for at most two seconds.
    for (int i = 0; i < 100; ++i) {
        std::erase_if(ended, [](long pid) {
            long parent = 0;
            std::string name;
            return !ParentAndName(pid, &parent, &name);
        });
        if (ended.empty()) break;
        g_usleep(20 * 1000);
    }
}

int RemoveLeftTemporaryFolders() {
    const std::string tmp = g_get_tmp_dir();
    GDir* dir = g_dir_open(tmp.c_str(), 0, nullptr);
    if (!dir) return 0;
    int removed = 0;
    while (const char* entry = g_dir_read_name(dir)) {
        long pid = 0;
        unsigned long long start = 0;
        if (!OwnerOf(entry, &pid, &start)) continue;
        const std::string path = tmp + "/" + entry;
        struct stat st {};
        // Only this user's own folders, never what a link points at.
        if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        if (StartTicks(pid) == start) continue;  // its process still runs
        RemoveFolderTree(path);
        ++removed;
    }
    g_dir_close(dir);
    return removed;
}

}  // namespace gtkui
