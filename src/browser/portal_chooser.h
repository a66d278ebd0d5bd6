// Choosing files when the program runs sandboxed (Flatpak, Snap, or
// GTK_USE_PORTAL=1 as GTK itself reads it): there the page's own dialogs
// (page_dialogs.h) would show the sandbox's files, not the user's, so the
// files to send and the place to save a download are asked through the
// desktop's file chooser portal (GtkFileChooserNative), transient for the
// main window. Everywhere else the page's own dialogs stay.
#pragma once

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFileChooserRequest WebKitFileChooserRequest;

namespace gtkui {

// Whether files are chosen through the portal.
bool ChooseThroughPortal();

// The page's request for files to send, answered by the portal's chooser
// (its title, the page's file types, one file or several); a chooser the
// user closes, or the page's end, cancels the request.
void ChooseFilesThroughPortal(WebKitWebView* view, WebKitFileChooserRequest* request);

// Where to save a download named `suggested`: `answer` gets the chosen path,
// or empty when the user refused; it is called once.
void ChooseSavePlaceThroughPortal(WebKitWebView* view, const std::string& suggested,
                                  std::function<void(const std::string& path)> answer);

}  // namespace gtkui
