/*
 * Holds one waiting call and the id of the GLib source that will run it, either a timeout or an
 * idle source. After, Idle, Cancel, RunNow and Fire all clear that id and the stored call, so at
 * most one call waits at a time.
 */
#include "platform/gtk/one_shot.h"

#include <utility>

namespace gtkui {

void OneShot::After(guint ms, std::function<void()> call) {
    // Cancel comes first so that the source started earlier can never fire with the new call.
    Cancel();
    call_ = std::move(call);
    source_ = g_timeout_add(ms, &OneShot::Fire, this);
}

void OneShot::Idle(std::function<void()> call, int priority) {
    Cancel();
    call_ = std::move(call);
    source_ = g_idle_add_full(priority, &OneShot::Fire, this, nullptr);
}

void OneShot::Cancel() {
    if (source_) g_source_remove(source_);
    source_ = 0;
    call_ = nullptr;
}

bool OneShot::RunNow() {
    if (!source_) return false;
    g_source_remove(source_);
    source_ = 0;
    // The call may end its owner, and this with it: it runs from the stack.
    const std::function<void()> call = std::move(call_);
    call_ = nullptr;
    call();
    return true;
}

gboolean OneShot::Fire(gpointer data) {
    auto* self = static_cast<OneShot*>(data);
    // The id is zeroed before the call, so Waiting is false during it and a call that starts this
    // again keeps its new source; G_SOURCE_REMOVE ends only the source that fired.
    self->source_ = 0;
    const std::function<void()> call = std::move(self->call_);
    self->call_ = nullptr;
    call();
    return G_SOURCE_REMOVE;
}

}  // namespace gtkui
