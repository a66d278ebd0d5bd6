#include "browser/base/whole_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace wholefile {

namespace {

std::string Failed(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

std::string Folder(const std::string& path) {
    gchar* dir = g_path_get_dirname(path.c_str());
    std::string out = dir;
    g_free(dir);
    return out;
}

std::string BaseName(const std::string& path) {
    gchar* base = g_path_get_basename(path.c_str());
    std::string out = base;
    g_free(base);
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write that takes nothing and tells no error would be tried for
        // ever; there is no room for the bytes.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Renames `from` to `to` unless `to` exists; errno is EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // The file system cannot rename without replacing: a second name made
    // with link() fails the same way when taken.
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return true;
        const int e = errno;
        unlink(to.c_str());
        errno = e;
        return false;
    }
    if (errno == EEXIST || (errno != EPERM && errno != ENOTSUP)) return false;
    // Nor hard links (FAT): look first. Another writer could come between,
    // but nothing else names its files like this.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string Write(const std::string& path, std::string_view bytes, unsigned mode) {
    const std::string folder = Folder(path);
    std::string temp = folder + "/." + BaseName(path) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failed("cannot make a file in", folder, errno);

    auto fail = [&](const char* what, int err) {
        unlink(temp.c_str());
        return Failed(what, path, err);
    };
    // mkostemp makes it 0600; the mode asked for is set as it is, not
    // narrowed by the umask.
    if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        const int e = errno;
        close(fd);
        return fail("cannot set the mode of", e);
    }
    if (!WriteAll(fd, bytes)) {
        const int e = errno;
        close(fd);
        return fail("cannot write", e);
    }
    // On the disk before it has the name: after a power cut the name shows
    // either the old contents or all of the new, not an empty file.
    if (fsync(fd) != 0) {
        const int e = errno;
        close(fd);
        return fail("cannot flush", e);
    }
    // Not retried on EINTR: Linux has closed the descriptor whatever close() says.
    if (close(fd) != 0) return fail("cannot write", errno);
    if (rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

    // The new name is on the disk once the folder is. The file is replaced
    // by now, so a failure here is told but cannot be undone. A folder we
    // may write in but not read cannot be opened to flush, and a file system
    // that has no flushing of folders says EINVAL: neither is a failure of
    // the write.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return {};
    std::string result;
    if (fsync(dir) != 0 && errno != EINVAL) result = Failed("replaced but cannot flush the folder of", path, errno);
    close(dir);
    return result;
}

std::string KeepAside(const std::string& path) {
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) return {};
    char stamp[32];
    if (strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) return {};
    const std::string first = path + ".damaged-" + stamp;
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? first : first + "-" + std::to_string(n);
        if (RenameNoReplace(path, name)) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

std::optional<Lock> Lock::Take(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return std::nullopt;
    // flock() locks belong to the open file: they end when the last
    // descriptor of it closes, also when the process is killed.
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        close(fd);
        return std::nullopt;
    }
    return Lock(fd);
}

Lock::~Lock() {
    if (fd_ >= 0) close(fd_);
}

Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

}  // namespace wholefile
