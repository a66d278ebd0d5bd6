// The program's own pages, under its own scheme: the history
// (qinghefang:history) and the favourites (qinghefang:favourites). Each
// request names the page and, in its query, what the user asked of it (a
// search, a deletion, a new name); the answer is the page as it is after
// that. Everything shown comes from pages of strangers and is escaped.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "browser/base/places_keeper.h"

namespace ownpages {

inline constexpr const char* kScheme = "qinghefang";
inline constexpr const char* kHistory = "qinghefang:history";
inline constexpr const char* kFavourites = "qinghefang:favourites";
inline constexpr const char* kDownloads = "qinghefang:downloads";

// The most visits the history page lists at once.
inline constexpr size_t kMaxVisits = 500;

struct Answer {
    int status = 200;  // 404 for a page that is not there
    std::string html;
};

// What the downloads page asks of the program beyond the store: open a
// saved file, show it in its folder, cancel a running download.
struct Actions {
    std::function<void(const std::string& file)> open;
    std::function<void(const std::string& file)> showFolder;
    std::function<bool(int64_t id)> cancel;
};

// Carries out what `address` asks of the store (and of `actions`, when
// given) and makes the page. `now` is the current time (µs since the
// epoch), for the days' names.
Answer Handle(const std::string& address, places::PlacesKeeper* places, int64_t now, const Actions* actions = nullptr);

// The query of an address as names and values, percent-decoded ('+' is a
// space, as forms send it); a name given twice keeps its first value.
std::map<std::string, std::string> QueryOf(const std::string& address);

}  // namespace ownpages
