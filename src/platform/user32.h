// The window services the system relies on: windows with replaceable window
// procedures, synchronous messages, MDI client windows, capture, cursor,
// focus, repainting and window-less timers. Everything runs on one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/winconst.h"
#include "platform/wintypes.h"

namespace user32 {

// ---- Window procedures -------------------------------------------------------
using WindowProcFn = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// Registers a procedure (which may capture its own context) and returns its
// identifier; an identifier is never reused. Calling a freed identifier does
// nothing and returns 0.
WNDPROC MakeWndProc(WindowProcFn fn);
void FreeWndProc(WNDPROC proc);
LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Narrow text in this layer is UTF-8; otherwise the same as DefWindowProcW.
LRESULT DefWindowProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The procedure of the built-in "MDIClient" class.
LRESULT DefMDIClientProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// ---- Classes and windows -----------------------------------------------------
struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = 0;  // 0: the default window procedure
    const char* lpszClassName = nullptr;
    int backgroundSysColor = -1;  // system color erasing the client area, -1 none
};
// Returns false when the name is empty or already registered.
bool RegisterClassA(const WNDCLASSA& wc);
bool UnregisterClassA(const char* name);

HWND CreateWindowExA(DWORD dwExStyle, const char* className, const char* windowName, DWORD style, int x, int y, int cx,
                     int cy, HWND parent, LONG_PTR createParam = 0);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
// Direct children, top of the z-order first.
std::vector<HWND> GetChildren(HWND hWnd);
std::vector<HWND> GetTopLevelWindows();
int GetClassNameA(HWND hWnd, char* buffer, int maxCount);
std::string GetClassName(HWND hWnd);
HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Every descendant once, depth first, each parent before its children, siblings
// from the top of the z-order down.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, const std::function<BOOL(HWND)>& proc);

LONG_PTR GetWindowLongA(HWND hWnd, int index);
LONG_PTR SetWindowLongA(HWND hWnd, int index, LONG_PTR value);

LRESULT SendMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageA(h, m, w, l); }
// Runs the message from the event loop (after the current handler returns).
BOOL PostMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

BOOL SetWindowTextW(HWND hWnd, const std::u16string& text);
BOOL SetWindowTextA(HWND hWnd, const std::string& utf8);
std::u16string GetWindowTextW(HWND hWnd);
std::string GetWindowTextA(HWND hWnd);

// ---- Geometry ------------------------------------------------------------------
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hWnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL GetWindowRect(HWND hWnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hWnd, RECT* rect);  // (0, 0, width, height) of the client area
// The client rectangle in window coordinates (origin at the window's top-left).
RECT GetClientRectInWindow(HWND hWnd);
BOOL ScreenToClient(HWND hWnd, POINT* pt);
BOOL ClientToScreen(HWND hWnd, POINT* pt);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
HWND WindowFromPoint(POINT screenPt);

BOOL ShowWindow(HWND hWnd, int cmd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

// ---- Repainting ----------------------------------------------------------------
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND hWnd, const RECT* rect, HRGN region, UINT flags);
BOOL UpdateWindow(HWND hWnd);
// Delivers every pending WM_NCPAINT/WM_ERASEBKGND/WM_PAINT now (the event loop
// does this on its own when idle).
void FlushPaints();
bool IsRedrawEnabled(HWND hWnd);
// The pixels of the whole window, non-client area included. The surface has
// no pixels until something draws on the window (HasPixels).
std::shared_ptr<Surface> GetWindowSurface(HWND hWnd);
// The surface to draw on, given its pixels on the first drawing; a window
// covered entirely by windows a toolkit widget draws keeps none, and drawing
// on it draws nothing.
std::shared_ptr<Surface> GetWindowSurfaceForDrawing(HWND hWnd);
// The window's pixels come from a toolkit widget that draws itself (a web
// view). Neither it nor a window it covers entirely keeps surface pixels.
void SetWindowDrawnByToolkit(HWND hWnd, bool drawn);
// Whether the window is covered entirely by windows a toolkit widget draws.
bool IsWindowCoveredByToolkit(HWND hWnd);
// Tells the backend that pixels of the window's surface changed (the
// rectangle in logical window coordinates).
void NotifySurfaceChanged(HWND hWnd, const RECT& windowRect);

// ---- Device scale ----------------------------------------------------------------
// Windows count in logical pixels; their surfaces hold scale × scale device
// pixels for each (a screen at GDK_SCALE=2 has 2). A new window takes its
// parent's scale. Setting it gives the window and all its descendants the
// scale, new surfaces, and a full repaint; 1 to 8.
BOOL SetWindowScale(HWND hWnd, int scale);
int GetWindowScale(HWND hWnd);

// ---- Input ---------------------------------------------------------------------
// The one entry point for the pointer: a client mouse message kind
// (WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_LBUTTONDBLCLK) at a screen position.
void DispatchMouseInput(POINT screenPt, UINT mouseMessage, WPARAM keyState = 0);
// The wheel turned at a screen position: WM_MOUSEWHEEL or WM_MOUSEHWHEEL with
// the turn in WHEEL_DELTA parts of a notch (a smooth scroll gives parts), sent
// to the window under the point whoever holds the capture. False when no
// window is there or the turn is 0.
bool DispatchWheelInput(POINT screenPt, UINT wheelMessage, int delta, WPARAM keyState = 0);
// The tip of a point: the window under it is asked with WM_QUERYTIP and
// fills in the text and the rectangle around the point where the same tip
// holds (screen coordinates).
struct TIPQUERY {
    POINT pt{};  // screen coordinates
    std::u16string text;
    RECT rect{};
};
// The tip the window under the point gives; false when it gives none.
bool QueryTipAt(POINT screenPt, std::u16string* text, RECT* screenRect);
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
// With a display, the backend answers GetCursorPos from the real pointer.
void SetCursorQuery(std::function<bool(POINT*)> query);
// The keyboard focus. SetFocus gives the keyboard to a window (its client
// part); SetNonClientFocus to what the window draws in its non-client part
// (the tab strip's band on the MDI client), when the window takes it there
// (WM_QUERYNCFOCUS), and otherwise changes nothing and answers 0. A change
// of window or of part sends WM_KILLFOCUS to the window that had the
// keyboard and WM_SETFOCUS to the one that has it, both after the change
// (HasNonClientFocus already tells the new part); moving between the parts
// of one window sends it both. Each answers the window that had it.
HWND SetFocus(HWND hWnd);
HWND SetNonClientFocus(HWND hWnd);
HWND GetFocus();
// Whether the keyboard is on the window's non-client part.
bool HasNonClientFocus(HWND hWnd);
// Whether the window's non-client part would take the keyboard now.
bool TakesNonClientFocus(HWND hWnd);

// ---- Keyboard ------------------------------------------------------------------
// A key went down or up (WM_KEYDOWN, WM_KEYUP) with the modifiers held
// (MOD_SHIFT, MOD_CONTROL, MOD_ALT). The window with the keyboard is asked
// whether it takes the key (WM_GETDLGCODE: Tab needs DLGC_WANTTAB, the
// arrows DLGC_WANTARROWS or DLGC_WANTALLKEYS, other keys DLGC_WANTALLKEYS)
// and, if it does, gets the message. False when no window has the keyboard
// or it does not take the key: the toolkit does with it what it does.
bool DispatchKeyInput(UINT keyMessage, int virtualKey, UINT modifiers = 0);
// While a key is dispatched: the high bit set for VK_SHIFT, VK_CONTROL and
// VK_MENU when held with it; 0 otherwise.
int16_t GetKeyState(int virtualKey);

// ---- System colors ---------------------------------------------------------------
COLORREF GetSysColor(int index);
// Changes colors and sends WM_SYSCOLORCHANGE to every window.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* values);
// Puts back the fixed table used without a display.
void ResetSysColors();

// ---- Timers --------------------------------------------------------------------------
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
// With hWnd 0: a window-less timer with a fresh identifier; the procedure runs
// from GLib's main context as proc(0, WM_TIMER, id, tick).
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
DWORD GetTickCount();

// ---- Diagnostics -------------------------------------------------------------------
// Live objects of this layer, for leak tests.
size_t LiveWindowCount();
size_t LiveWndProcCount();
size_t LiveTimerCount();
// Window surfaces' pixel bytes and the buffers holding them (surface.h).
inline size_t LiveSurfaceBytes() { return SurfaceBytesInUse(); }
inline size_t LiveSurfaceCount() { return SurfaceBuffersInUse(); }

}  // namespace user32
