// The session file: the page windows of a run in tab order, the active one,
// each page's back/forward list (the engine's own serialized state, opaque
// here), zoom, scroll position and the text the user typed into its forms,
// and the stack of closed pages that can be reopened.
//
// On disk: a first line "QHFSESSION <version>\n", a second line
// "<sha256 of the payload in hex> <payload length>\n", then the payload, a
// GVariant in normal form of the version's type. A file cut short, changed
// or of a version this program does not know is never half read: it is
// refused as a whole and the caller starts clean.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace session {

inline constexpr uint32_t kFormatVersion = 1;

// Text typed into one field of a document.
struct TypedField {
    std::string key;    // how the page's script finds the field again
    std::string value;  // UTF-8
};

// The typed text of one document, by its address (without fragment).
struct TypedText {
    std::string address;
    std::vector<TypedField> fields;
};

// One page window as the session keeps it.
struct PageRecord {
    std::string address;  // the document it shows, or showed last
    std::string title;
    std::string state;  // the engine's serialized back/forward list; may be empty
    int zoomPercent = 100;
    int scrollX = 0;
    int scrollY = 0;
    std::vector<TypedText> typed;  // oldest first
};

struct Session {
    std::vector<PageRecord> pages;   // in tab order
    int active = -1;                 // index into pages; -1 for none
    std::vector<PageRecord> closed;  // closed pages, the last closed at the back
    bool cleanEnd = false;           // the run that wrote it ended normally
};

// Limits that keep a damaged or hostile file from costing much, and the
// kept text from growing without end. Parse refuses a file beyond them.
inline constexpr size_t kMaxPages = 1000;
inline constexpr size_t kMaxClosed = 50;       // the reopen stack kept across runs
inline constexpr size_t kMaxTypedDocs = 8;     // documents with typed text per page
inline constexpr size_t kMaxTypedFields = 64;  // fields per document
inline constexpr size_t kMaxFieldBytes = 1 << 20;

// The whole file's bytes.
std::string Serialize(const Session& s);

enum class ReadError {
    None,
    Missing,       // no file: a first start
    Unreadable,    // the file is there but cannot be read
    Damaged,       // cut short, changed, not a session file, beyond the limits
    NewerVersion,  // written by a newer program
};

struct ReadResult {
    Session session;  // empty unless error is None
    ReadError error = ReadError::None;
    std::string detail;  // why, in a few words (for the notice and the log)
};

ReadResult Parse(std::string_view bytes);
ReadResult ReadSessionFile(const std::string& path);

// ---- The typed text of a page ----

// Keeps `value` as the text of field `key` in the document at `address`
// (the fragment is dropped). An empty value forgets the field; a document
// without fields is forgotten. A value beyond kMaxFieldBytes is cut at a
// character boundary. The document becomes the newest; beyond
// kMaxTypedDocs the oldest is forgotten, beyond kMaxTypedFields a new field
// is not kept. True when anything changed.
bool KeepTypedText(PageRecord& page, const std::string& address, const std::string& key, const std::string& value);
// Forgets the given fields of the document at `address` (a form was sent).
bool ForgetTypedText(PageRecord& page, const std::string& address, const std::vector<std::string>& keys);
// The typed text kept for the document at `address`, or null.
const TypedText* TypedTextFor(const PageRecord& page, const std::string& address);
// `address` without its fragment.
std::string DocumentAddress(const std::string& address);

}  // namespace session
