// The program's own scheme in the web engine: its pages (own_pages.h) are
// answered by the program, and no page of the web can load, frame, link to
// or script them (the scheme is local and displayed in isolation).
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace places {
class PlacesKeeper;
}

namespace gtkui {

void RegisterOwnPages(WebKitWebContext* context);
// The history and favourites the pages show and change; null while there are none.
void SetOwnPagesPlaces(places::PlacesKeeper* places);
// Requests the engine has passed to the program's scheme so far (tests).
unsigned OwnPageRequests();

}  // namespace gtkui
