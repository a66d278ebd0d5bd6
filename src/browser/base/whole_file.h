// Files written whole: a reader finds either the old contents or the new,
// never a part, whatever happens meanwhile (a crash, a kill, a power cut, a
// full disk).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wholefile {

// Writes `bytes` to a new file beside `path` (same folder, with `mode`),
// flushes it to the disk, renames it over `path` and flushes the folder.
// On any failure the file at `path` is left as it was and the new file is
// removed. Returns why it failed, empty on success.
std::string Write(const std::string& path, std::string_view bytes, unsigned mode = 0600);

// Moves a damaged file out of the way, to "<path>.damaged-YYYYMMDD-HHMMSS"
// (with "-2", "-3", ... when that exists). Returns the new name, empty when
// it could not be moved.
std::string KeepAside(const std::string& path);

// An exclusive lock held on a file for as long as the object lives: one
// running copy of the program owns a store at a time. The lock goes with
// the process, however it ends.
class Lock {
  public:
    // Takes the lock on `path` (made if missing, mode 0600) without waiting;
    // nothing when another process holds it or the file cannot be made.
    static std::optional<Lock> Take(const std::string& path);
    ~Lock();
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    explicit Lock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace wholefile
