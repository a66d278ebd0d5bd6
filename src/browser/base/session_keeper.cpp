/*
 * Keeps the session file in step with the running program. Open takes the folder's lock, reads
 * what the last run left and starts the writer thread. Changed arms one timer per quiet spell, and
 * when it fires, Due asks snapshot for the current session and hands it to the writer through
 * pending_. EndNormally stops the writer and writes the final, clean-marked session on the
 * caller's thread. Write failures are passed back to the program's loop through an idle source and
 * reported with onWriteFailed.
 */
#include "browser/base/session_keeper.h"

#include <glib/gstdio.h>

#include <cstdio>

namespace session {

namespace {
constexpr const char* kFileName = "session";
constexpr const char* kLockName = "session.lock";
}  // namespace

SessionKeeper::SessionKeeper(std::string folder) : folder_(std::move(folder)) { path_ = folder_ + "/" + kFileName; }

SessionKeeper::~SessionKeeper() {
    if (timer_) g_source_remove(timer_);
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    if (failureSource_) g_source_remove(failureSource_);
}

SessionKeeper::LastRun SessionKeeper::Open() {
    LastRun last;
    g_mkdir_with_parents(folder_.c_str(), 0700);
    lock_ = wholefile::Lock::Take(folder_ + "/" + kLockName);
    // Without the lock no writer thread is started, and Keeps() stays false, so Changed and
    // EndNormally do nothing for this run.
    if (!lock_) {
        last.notice = "另一个正在运行的本程序在保存会话，这次打开的网页关闭后不能恢复";
        return last;
    }
    ReadResult read = ReadSessionFile(path_);
    switch (read.error) {
        case ReadError::None:
            last.session = std::move(read.session);
            // A run counts as crashed only when it left pages without marking a normal end; an
            // empty session is not worth restoring.
            last.crashed = !last.session.cleanEnd && !last.session.pages.empty();
            break;
        case ReadError::Missing: break;
        case ReadError::Unreadable:
        case ReadError::Damaged:
        case ReadError::NewerVersion: {
            // Moving the unusable file aside lets the next write start fresh, while the old bytes
            // are still kept for a look later.
            const std::string aside = wholefile::KeepAside(path_);
            std::fprintf(stderr, "qinghefang-browser: the session file %s cannot be used (%s)%s%s\n", path_.c_str(),
                         read.detail.c_str(), aside.empty() ? "" : "; kept as ", aside.c_str());
            const std::string why = read.error == ReadError::Damaged        ? "文件已损坏"
                                    : read.error == ReadError::NewerVersion ? "由更新的版本写成"
                                                                            : "无法读取：" + read.detail;
            last.notice = "上次打开的网页的记录无法使用（" + why + "）";
            last.notice += aside.empty() ? "，本次从主页开始" : "，已另存为 " + aside + "，本次从主页开始";
            break;
        }
    }
    // Started only after the read, so no write can replace the file before it has been read.
    writer_ = std::thread([this] { WriterLoop(); });
    return last;
}

void SessionKeeper::Changed() {
    // An armed timer already covers this change: with changes at 0 ms and 500 ms, one write at 800
    // ms takes both, because the snapshot is taken when the timer fires.
    if (!Keeps() || ended_ || timer_) return;
    timer_ = g_timeout_add(
        kDelayMs,
        +[](gpointer d) -> gboolean {
            auto* self = static_cast<SessionKeeper*>(d);
            self->timer_ = 0;
            self->Due();
            return G_SOURCE_REMOVE;
        },
        this);
}

void SessionKeeper::Due() {
    if (snapshot) Queue(snapshot());
}

void SessionKeeper::Queue(Session s) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        pending_ = std::move(s);
    }
    wake_.notify_all();
}

void SessionKeeper::EndNormally() {
    if (!Keeps() || ended_) return;
    ended_ = true;
    if (timer_) {
        g_source_remove(timer_);
        timer_ = 0;
    }
    Session last = snapshot ? snapshot() : Session{};
    last.cleanEnd = true;
    // The writer finishes what it has; the last word is written here, at once.
    {
        std::unique_lock<std::mutex> hold(mutex_);
        // The final snapshot supersedes anything still waiting. Joining lets a write already in
        // progress finish first, so that older session cannot rename over the final one.
        pending_.reset();
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    Write(last);
}

void SessionKeeper::WriterLoop() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [this] { return stop_ || pending_.has_value(); });
        if (stop_) return;
        Session s = std::move(*pending_);
        pending_.reset();
        hold.unlock();
        Write(s);
        hold.lock();
    }
}

void SessionKeeper::Write(const Session& s) {
    const std::string why = wholefile::Write(path_, Serialize(s), 0600);
    if (why.empty()) {
        ++written_;
        return;
    }
    ++failed_;
    // failure_ holds only the latest reason, and at most one idle source is queued, so several
    // failures before the loop runs are reported once, with the last reason.
    std::lock_guard<std::mutex> hold(mutex_);
    failure_ = why;
    // Told on the program's loop.
    if (!failureSource_) failureSource_ = g_idle_add(&SessionKeeper::ReportFailure, this);
}

gboolean SessionKeeper::ReportFailure(gpointer data) {
    auto* self = static_cast<SessionKeeper*>(data);
    std::string why;
    {
        std::lock_guard<std::mutex> hold(self->mutex_);
        // Cleared under the lock so that a failure coming after this point queues a new report;
        // the callback then runs outside the lock.
        self->failureSource_ = 0;
        why = self->failure_;
    }
    if (self->onWriteFailed) self->onWriteFailed(why);
    return G_SOURCE_REMOVE;
}

}  // namespace session
