#include "browser/base/losses.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace losses {

namespace {
struct Names {
    const char* words;  // for the user
    const char* what;   // for stderr
};

Names NamesOf(Kind kind) {
    switch (kind) {
        case Kind::Logins: return {"登录", "logins and site data"};
        case Kind::Session: return {"打开的网页", "the open pages"};
        case Kind::Places: return {"历史记录和收藏", "history and favourites"};
        case Kind::Zoom: return {"缩放比例", "the zoom levels"};
        case Kind::WindowPlace: return {"窗口位置", "the window's place"};
    }
    return {"", ""};
}

// A file as large as a block of most disks: a disk that is full takes none.
constexpr size_t kProbeBytes = 4096;
}  // namespace

Reporter::Reporter(std::string folder) : folder_(std::move(folder)) {
    struct stat st {};
    if (stat(folder_.c_str(), &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
}

int Reporter::TryFolder(const std::string& folder, dev_t device, ino_t inode) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // Another folder in its place: what the engine keeps open is in the old one.
    if (inode != 0 && (st.st_dev != device || st.st_ino != inode)) return ENOENT;
    // A file of its own: whatever has the name (a link, a file left by a
    // killed run) goes first and is never followed or written through.
    const std::string probe = folder + "/.qhf-write-test";
    unlink(probe.c_str());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    const std::string bytes(kProbeBytes, '\0');
    int err = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    unlink(probe.c_str());
    return err;
}

std::string Reporter::CauseOf(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return "磁盘已满";
        case EROFS: return "磁盘只能读取";
        case EACCES:
        case EPERM: return "没有写入的权限";
        case ENOENT:
        case ENOTDIR: return "数据文件夹不见了";
        default: return g_strerror(err);
    }
}

bool Reporter::Mark(Kind kind) {
    bool& lost = lost_[static_cast<int>(kind)];
    return !std::exchange(lost, true);
}

bool Reporter::LoginsLostNow() {
    if (Lost(Kind::Logins)) return false;
    tried_ = true;
    const int err = TryFolder(folder_, device_, inode_);
    if (err == 0) return false;
    Mark(Kind::Logins);
    // The folder's own trouble says best why everything in it is lost.
    cause_ = CauseOf(err);
    std::fprintf(stderr, "qinghefang-browser: the data folder %s cannot be written (%s): %s are not kept\n",
                 folder_.c_str(), g_strerror(err), NamesOf(Kind::Logins).what);
    return true;
}

void Reporter::Failed(Kind kind, const std::string& file, const std::string& why) {
    const bool news = Mark(kind);
    if (news) {
        std::fprintf(stderr, "qinghefang-browser: %s cannot be kept in %s (%s)\n", NamesOf(kind).what, file.c_str(),
                     why.c_str());
        if (cause_.empty()) cause_ = why;
    }
    if (LoginsLostNow() || news) Tell();
}

void Reporter::LoginsChanged(int64_t nowUs) {
    if (Lost(Kind::Logins) || (tried_ && nowUs - lastTry_ < kTryEveryUs)) return;
    lastTry_ = nowUs;
    if (LoginsLostNow()) Tell();
}

void Reporter::Tell() {
    std::string kinds;
    for (int k = 0; k < kKinds; ++k)
        if (lost_[k]) kinds += (kinds.empty() ? "" : "、") + std::string(NamesOf(static_cast<Kind>(k)).words);
    text_ = kinds + "无法保存（" + cause_ + "），关闭程序后不会保留";
    if (onTold) onTold(text_);
}

}  // namespace losses
