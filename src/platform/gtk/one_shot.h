// A call that runs once, later: after a delay or on an idle turn of GLib's
// loop. Starting it again replaces the call that waits; it is cancelled when
// its owner goes, so it never runs on an owner that is gone.
#pragma once

#include <glib.h>

#include <functional>

namespace gtkui {

class OneShot {
  public:
    OneShot() = default;
    ~OneShot() { Cancel(); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    // Runs `call` once after `ms` milliseconds.
    void After(guint ms, std::function<void()> call);
    // Runs `call` once when the loop is idle (`priority` among the idle calls).
    void Idle(std::function<void()> call, int priority = G_PRIORITY_DEFAULT_IDLE);
    bool Waiting() const { return source_ != 0; }
    void Cancel();
    // Runs the waiting call at once; false when none waits.
    bool RunNow();

  private:
    static gboolean Fire(gpointer self);
    guint source_ = 0;
    std::function<void()> call_;
};

}  // namespace gtkui
