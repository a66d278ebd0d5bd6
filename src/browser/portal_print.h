// Printing when the program runs sandboxed (portal_chooser.h says when):
// the desktop's print portal shows its print dialog (PreparePrint), the web
// engine prints the page to a PDF file in the runtime folder with the
// settings chosen there, and the file is handed to the portal to print
// (Print). Everywhere else the page's own print dialog stays.
#pragma once

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace gtkui {

// How a print through the portal ended.
enum class PortalPrintEnd { Printed, Refused, Failed };

// Prints the view's page through the portal; `done` is called once, with a
// reason when it failed. The view may go meanwhile: nothing is printed then.
void PrintThroughPortal(WebKitWebView* view, const std::string& title,
                        std::function<void(PortalPrintEnd end, const std::string& reason)> done);

}  // namespace gtkui
