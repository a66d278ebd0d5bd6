// Typed connections to GObject signals. A handler is any callable taking the
// signal's own parameters (the instance first, without the trailing user
// data); the connection keeps the callable and frees it with the signal's
// closure, so no handler needs a trampoline of its own or a cast of its
// owner. A Connection disconnects its handler when it goes, if the object
// still lives, for an owner that may go before the object it listens to.
#pragma once

#include <glib-object.h>

#include <functional>
#include <utility>

namespace gtkui {

namespace signal_detail {
template <typename Sig>
struct Thunk;
template <typename R, typename... A>
struct Thunk<R(A...)> {
    using Fn = std::function<R(A...)>;
    static R Call(A... a, gpointer data) { return (*static_cast<Fn*>(data))(a...); }
    static void Free(gpointer data, GClosure*) { delete static_cast<Fn*>(data); }
};
}  // namespace signal_detail

enum class When { Before, After };

// Connects `handler`, called as `Sig` says (for "clicked" of a button:
// void(GtkButton*)), to `signal` of `instance`, and answers the handler's id.
template <typename Sig, typename F>
gulong Connect(gpointer instance, const char* signal, F&& handler, When when = When::Before) {
    using T = signal_detail::Thunk<Sig>;
    return g_signal_connect_data(instance, signal, G_CALLBACK(&T::Call), new typename T::Fn(std::forward<F>(handler)),
                                 &T::Free, when == When::After ? G_CONNECT_AFTER : GConnectFlags(0));
}

// One handler's connection, undone when this goes (or on Disconnect) unless
// the object went first.
class Connection {
  public:
    Connection() = default;
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Takes a handler connected to `instance` (Connect's answer), letting go
    // of the one it held.
    void Hold(gpointer instance, gulong id) {
        Disconnect();
        object_ = G_OBJECT(instance);
        id_ = id;
        g_object_weak_ref(object_, &Connection::Gone, this);
    }
    void Disconnect() {
        if (!object_) return;
        g_object_weak_unref(object_, &Connection::Gone, this);
        g_signal_handler_disconnect(object_, id_);
        object_ = nullptr;
    }

  private:
    static void Gone(gpointer self, GObject*) { static_cast<Connection*>(self)->object_ = nullptr; }
    GObject* object_ = nullptr;
    gulong id_ = 0;
};

}  // namespace gtkui
