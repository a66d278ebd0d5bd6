// What the program remembers of a page beyond its address: the text the
// user types into its forms and how far it is scrolled. A script of the
// program's own, in a script world of its own that the page's scripts can
// neither see nor reach, reports both; the program puts them back when the
// page comes back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitJavascriptResult WebKitJavascriptResult;

namespace gtkui {

// The script world and the name of the channel the script reports on.
inline constexpr const char* kMemoryWorld = "qhf-memory";
inline constexpr const char* kMemoryChannel = "qhfMemory";

// Adds the script and its channel to a view's content manager.
void InstallPageMemory(WebKitUserContentManager* manager);

// One report of the script, checked: anything malformed or oversized is no report.
struct PageMemoryReport {
    enum class Kind { Typed, Sent, Scrolled } kind = Kind::Typed;
    std::string address;            // the document's address
    std::string key;                // Typed: the field
    std::string value;              // Typed: its whole text now
    std::vector<std::string> keys;  // Sent: the fields of the form that was sent
    int x = 0, y = 0;               // Scrolled
};
std::optional<PageMemoryReport> DecodePageMemoryReport(WebKitJavascriptResult* message);

// Scripts for the same world: put kept text back into the fields found
// again (only into fields still empty; the result is how many fields hold
// their kept text afterwards), and scroll to a position.
std::string PutBackScript(const std::vector<std::pair<std::string, std::string>>& fields);
std::string ScrollScript(int x, int y);

}  // namespace gtkui
