// Dialogs a page causes (printing, saving a download, choosing files to send)
// belong to that page, not to the program. They stand over the main window
// without holding it (no modal loop, no grab): the menus, the tab strip and
// the other pages go on working. A page's dialogs show only while the page is
// the one shown, come back when it is shown again, and close with the page;
// the request waiting for an answer is then cancelled by whoever made the
// dialog (see AddPageDialog).
//
// WebKit's own script dialogs (alert, confirm, prompt, leaving the page) and
// its login box for HTTP authentication are drawn inside the page's view, so
// they are the page's already.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>

typedef struct _WebKitWebView WebKitWebView;

namespace gtkui {

// Makes `dialog` (a window) one of the page's dialogs, of a kind named by
// `kind` ("print", "save", ...): transient for the main window, not modal,
// shown while the view is shown. Whoever made it cancels its request in the
// dialog's "destroy" handler when no answer was given, so that a dialog
// destroyed with its page leaves nothing waiting. Once the page has closed
// its dialogs, a dialog added to it is destroyed at once.
void AddPageDialog(WebKitWebView* view, GtkWidget* dialog, const char* kind);

// The page's open dialog of that kind, or null.
GtkWidget* FindPageDialog(WebKitWebView* view, const char* kind);

// Brings one of the page's dialogs to the front, if its page is shown.
void PresentPageDialog(WebKitWebView* view, GtkWidget* dialog);

// One dialog of a kind at a time: `open` runs now if the page has none of
// that kind open, otherwise when the open one and those waiting before are
// gone. `open` adds its dialog and returns it, or returns null when it
// decided against one (the next waiting one is then asked). At most
// kMaxWaiting wait; for one more, and for those waiting when the page closes,
// `drop` runs instead of `open`.
void AskInTurn(WebKitWebView* view, const char* kind, std::function<GtkWidget*()> open, std::function<void()> drop);
constexpr size_t kMaxWaitingDialogs = 8;

// The page closes: its dialogs are destroyed and what waits is dropped.
void ClosePageDialogs(WebKitWebView* view);

// How many dialogs the page has open (shown or hidden).
size_t PageDialogCount(WebKitWebView* view);

}  // namespace gtkui
