// What the program could not keep on disk in a run. Every store of the data
// folder reports its failed writes here (the session, history and
// favourites, the zoom levels, the window's place); the web engine's own
// stores there (logins, the sites' data) tell nothing, so the folder itself
// is tried whenever something failed and when the logins change. Each kind
// of loss is told to the user once a run, in one sentence that names
// everything lost so far: those things hold for this run only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace losses {

enum class Kind { Logins, Session, Places, Zoom, WindowPlace };
inline constexpr int kKinds = 5;

// What a state the program shows says after it when it was not saved
// ("缩放：133%（未能保存）").
inline constexpr const char* kNotSaved = "（未能保存）";

class Reporter {
  public:
    // `folder`: the data folder, as it is at start.
    explicit Reporter(std::string folder);

    // A write of `kind` to `file` failed, for `why` (as the store says it).
    // The first failure of a kind is told; the folder is tried too, and when
    // it takes nothing the logins kept in it are lost with it.
    void Failed(Kind kind, const std::string& file, const std::string& why);
    // The logins changed at `nowUs` (monotonic microseconds): the folder is
    // tried, at most once in kTryEveryUs.
    void LoginsChanged(int64_t nowUs);
    static constexpr int64_t kTryEveryUs = 10'000'000;

    bool Lost(Kind kind) const { return lost_[static_cast<int>(kind)]; }
    // The sentence told last: every kind lost so far and why; empty while
    // nothing was lost.
    const std::string& Text() const { return text_; }
    // Told with Text() each time a kind is lost for the first time (one
    // sentence for kinds lost at once).
    std::function<void(const std::string& text)> onTold;

    // Whether a small file can be written into `folder` now and it is still
    // the folder it was (`device`, `inode`; 0 for any): 0, else an errno.
    static int TryFolder(const std::string& folder, dev_t device, ino_t inode);
    // The user's words for an errno of the folder.
    static std::string CauseOf(int err);

  private:
    // Marks `kind`; true when it is news.
    bool Mark(Kind kind);
    // Tries the folder unless the logins are known lost; true when they are now.
    bool LoginsLostNow();
    void Tell();

    std::string folder_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool lost_[kKinds] = {};
    std::string cause_;  // why, in the user's words: the first cause found
    std::string text_;
    int64_t lastTry_ = 0;
    bool tried_ = false;
};

}  // namespace losses
