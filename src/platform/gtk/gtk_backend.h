// The GTK backend of the window layer: the frame is a GTK top-level window,
// the MDI client a widget that shows the client window's surface (the band
// above the pages included), and every page window a container placed on its
// rectangle inside it. Pointer events over the MDI client go into the layer's
// input entry point; the layer's capture becomes a pointer grab.
//
// The layer's screen coordinates are those of the frame's own surface: the
// frame window sits at (0, 0), and pointer positions are taken relative to the
// frame's top-level window, on X11 as on Wayland, where a client never learns
// where its windows are.
#pragma once

#include <gtk/gtk.h>

#include <unordered_map>

#include "platform/backend.h"

namespace gtkui {

class GtkWindowBackend : public user32::WindowBackend {
  public:
    static GtkWindowBackend& Instance();

    // Ties the frame window to its top-level GTK window.
    void AttachFrame(HWND frame, GtkWindow* window);
    // Makes the widget that shows the MDI client window; the widget's size
    // drives the window's position and size. The caller packs it.
    GtkWidget* CreateMdiArea(HWND client);
    // Places a toolkit widget (a web view) on a window's rectangle inside the
    // page window that holds it. When the window gets the keyboard, GTK's
    // focus goes to `keyboard` (a widget inside `widget`), or to `widget`
    // itself when that is null.
    void AttachWidget(HWND hwnd, GtkWidget* widget, GtkWidget* keyboard = nullptr);
    void DetachWidget(HWND hwnd);
    GtkWindow* FrameWindow() const { return frameWindow_; }

    void WindowCreated(HWND) override;
    void WindowDestroyed(HWND) override;
    void WindowMoved(HWND) override;
    void WindowShown(HWND, bool) override;
    void WindowRaised(HWND) override;
    void SurfaceChanged(HWND, const RECT&) override;
    void CaptureChanged(HWND) override;
    void TextChanged(HWND) override;
    // The layer's keyboard focus on a window that shows a widget gives that
    // widget GTK's focus; GTK's focus moving by itself (a click into a page,
    // Tab) is told back to the layer.
    void FocusChanged(HWND) override;
    // The tab strip's items reach assistive technology through the MDI
    // client's widget.
    void AccessibleItemsChanged(HWND) override;
    GtkWidget* MdiArea() const { return area_; }

    // Takes the system colors from the GTK theme and tells every window.
    void ApplyThemeColors();

    // Where GetCursorPos puts the pointer while it is over none of the
    // program's surfaces on Wayland (the compositor tells nothing then): far
    // outside the frame.
    static constexpr POINT kPointerElsewhere{-32000, -32000};

  private:
    struct Page {
        GtkWidget* host = nullptr;  // GtkFixed on the MDI client area
    };
    // A page window's place on the MDI client's widget (window coordinates
    // of the client), cut to the client area.
    RECT PageRect(HWND page) const;
    void PlacePage(HWND page);
    // Takes out of a region of the MDI client's widget the shown pages whose
    // widgets cover them: those widgets draw over whatever is there.
    void SubtractCoveredPages(cairo_region_t* region) const;
    void PlaceWidget(HWND hwnd);
    void UpdatePageVisibility();
    void SyncFrameRect();
    void SyncMdiClientRect();
    HWND PageOf(HWND hwnd) const;
    GdkWindow* FrameGdkWindow() const;
    // The pointer in the frame's coordinates (GetCursorPos).
    bool PointerInFrame(POINT* pt) const;
    // A pointer event's place in the frame's coordinates; false without a frame.
    bool EventInFrame(GdkEvent* ev, POINT* pt) const;

    static gboolean OnAreaDraw(GtkWidget*, cairo_t*, gpointer);
    static gboolean OnPointer(GtkWidget*, GdkEvent*, gpointer);
    // The wheel over the MDI client, and its tips (area_wheel_tips.cpp).
    static gboolean OnScroll(GtkWidget*, GdkEvent*, gpointer);
    static gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip*, gpointer);
    // Another grab took the pointer from the client's: the layer's capture ends.
    static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer);
    static void OnGrabNotify(GtkWidget*, gboolean wasGrabbed, gpointer);
    void CaptureLost();
    static void OnAreaAllocate(GtkWidget*, GdkRectangle*, gpointer);
    static gboolean OnFrameConfigure(GtkWidget*, GdkEventConfigure*, gpointer);
    static void OnFrameActive(GObject*, GParamSpec*, gpointer);
    static void OnFrameScale(GObject*, GParamSpec*, gpointer);
    static gboolean OnFrameMap(GtkWidget*, GdkEvent*, gpointer);
    static void OnFrameSetFocus(GtkWindow*, GtkWidget*, gpointer);

    HWND frame_ = 0;
    GtkWindow* frameWindow_ = nullptr;
    HWND client_ = 0;
    GtkWidget* area_ = nullptr;  // an event box holding the pane
    GtkWidget* pane_ = nullptr;  // a GtkLayout with one container per page
    std::unordered_map<HWND, Page> pages_;
    std::unordered_map<HWND, GtkWidget*> widgets_;
    std::unordered_map<HWND, GtkWidget*> keyboard_;  // where each one's keyboard goes, when not itself
    GdkSeat* grabbedSeat_ = nullptr;
    bool focusFromGtk_ = false;  // the layer is being told of GTK's own focus move
};

// Installs the program's font substitutions: the face names the system asks
// for map to installed families, Chinese text to WenQuanYi Micro Hei.
void InstallFontSubstitutes();

}  // namespace gtkui
