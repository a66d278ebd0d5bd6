// Keeps the session file of a run as the run changes: every change is on
// disk within a second, written whole by a thread of its own so that the
// program's loop never waits for the disk, and no more often than the
// changes ask for. One running copy of the program keeps the session; a
// second copy runs without touching it.
#pragma once

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "browser/base/session_file.h"
#include "browser/base/whole_file.h"

namespace session {

class SessionKeeper {
  public:
    // How long after the first change of a quiet spell the file is written.
    static constexpr guint kDelayMs = 800;

    // The session file and its lock live in `folder`.
    explicit SessionKeeper(std::string folder);
    ~SessionKeeper();
    SessionKeeper(const SessionKeeper&) = delete;
    SessionKeeper& operator=(const SessionKeeper&) = delete;

    // What the last run left, read once at start.
    struct LastRun {
        Session session;
        // The last run did not end normally and left pages.
        bool crashed = false;
        // What the user must be told about the file (damaged, newer, kept
        // aside, held by another copy); empty when all is well.
        std::string notice;
    };
    // Reads the last run's session and takes the store for this run.
    LastRun Open();

    // The session as it is now; asked for when a write is due.
    std::function<Session()> snapshot;
    // Told on the program's loop when writes of the session failed (a full
    // disk, a folder made read-only), with why the last one did; the last
    // good file stays as it was. Failures that come while one waits to be
    // told are told once.
    std::function<void(const std::string& why)> onWriteFailed;

    // Something of the session changed: it is written within kDelayMs.
    void Changed();
    // The run ends normally: the session is written at once, marked so.
    void EndNormally();

    bool Keeps() const { return lock_.has_value(); }
    const std::string& Path() const { return path_; }
    // Writes finished so far and whether the last one failed, for tests
    // and measurements.
    unsigned Written() const { return written_.load(); }
    unsigned Failed() const { return failed_.load(); }

  private:
    void Due();
    void Queue(Session s);
    void WriterLoop();
    void Write(const Session& s);
    static gboolean ReportFailure(gpointer self);

    std::string folder_, path_;
    std::optional<wholefile::Lock> lock_;
    guint timer_ = 0;
    bool ended_ = false;

    // The writer thread and the one session waiting for it (a newer one
    // takes the place of an older one not yet written).
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Session> pending_;
    bool stop_ = false;
    std::atomic<unsigned> written_{0}, failed_{0};
    std::string failure_;  // under mutex_
    guint failureSource_ = 0;
};

}  // namespace session
