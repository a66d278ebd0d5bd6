// The program's own scheme in the web engine: its pages (own_pages.h) are
// answered by the program, and no page of the web can load, frame, link to
// or script them (the scheme is local and displayed in isolation).
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

#include "browser/base/own_pages.h"

namespace gtkui {

void RegisterOwnPages(WebKitWebContext* context);
// The history and favourites the pages show and change; null while there are none.
void SetOwnPagesPlaces(places::PlacesKeeper* places);
// What the downloads page may ask of the program (open a file, show its
// folder, cancel a download); none without a call.
void SetOwnPagesActions(ownpages::Actions actions);
// Requests the engine has passed to the program's scheme so far (tests).
unsigned OwnPageRequests();

}  // namespace gtkui
