#include "browser/base/session_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace session {

namespace {

constexpr std::string_view kMagic = "QHFSESSION ";

// Version 1's payload: (pages, active, closed, cleanEnd), each page
// (address, title, state, zoom, scrollX, scrollY, typed), each typed document
// (address, [(key, value)]). The engine's state is bytes, not text: it may
// hold NULs.
constexpr const char kRecordArrayType[] = "a(ssayiiia(sa(ss)))";
constexpr const char kSessionType[] = "(a(ssayiiia(sa(ss)))ia(ssayiiia(sa(ss)))b)";

// ---- Writing ----

// GVariant strings are UTF-8 without NULs; anything else handed to us (a
// title cut by the engine mid-character, say) is mended rather than lost.
std::string Mended(const std::string& s) {
    if (g_utf8_validate_len(s.data(), s.size(), nullptr)) return s;
    gchar* mended = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
    std::string out = mended;
    g_free(mended);
    return out;
}

GVariant* NewString(const std::string& s) { return g_variant_new_string(Mended(s).c_str()); }

// The longest start of `s` of at most `limit` bytes that ends between two
// characters.
std::string CutAtCharacter(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t end = limit;
    // A UTF-8 character has at most three continuation bytes; beyond that
    // the text is not UTF-8 anyway and any cut will do.
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80; ++back) --end;
    return s.substr(0, end);
}

GVariant* NewRecord(const PageRecord& page) {
    GVariantBuilder docs;
    g_variant_builder_init(&docs, G_VARIANT_TYPE("a(sa(ss))"));
    // The newest documents are at the back; those are the ones kept.
    const size_t firstDoc = page.typed.size() > kMaxTypedDocs ? page.typed.size() - kMaxTypedDocs : 0;
    for (size_t d = firstDoc; d < page.typed.size(); ++d) {
        const TypedText& doc = page.typed[d];
        GVariantBuilder fields;
        g_variant_builder_init(&fields, G_VARIANT_TYPE("a(ss)"));
        size_t kept = 0;
        for (const TypedField& f : doc.fields) {
            if (kept == kMaxTypedFields) break;
            // Mended first: each byte mended grows to three.
            const std::string key = Mended(f.key);
            if (key.size() > kMaxFieldBytes) continue;
            const std::string value = CutAtCharacter(Mended(f.value), kMaxFieldBytes);
            GVariant* pair[] = {g_variant_new_string(key.c_str()), g_variant_new_string(value.c_str())};
            g_variant_builder_add_value(&fields, g_variant_new_tuple(pair, 2));
            ++kept;
        }
        GVariant* docParts[] = {NewString(doc.address), g_variant_builder_end(&fields)};
        g_variant_builder_add_value(&docs, g_variant_new_tuple(docParts, 2));
    }
    GVariant* parts[] = {
        NewString(page.address),
        NewString(page.title),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, page.state.data(), page.state.size(), 1),
        g_variant_new_int32(page.zoomPercent),
        g_variant_new_int32(page.scrollX),
        g_variant_new_int32(page.scrollY),
        g_variant_builder_end(&docs),
    };
    return g_variant_new_tuple(parts, G_N_ELEMENTS(parts));
}

// The records [first, end) of `pages`.
GVariant* NewRecords(const std::vector<PageRecord>& pages, size_t first, size_t end) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE(kRecordArrayType));
    for (size_t i = first; i < end; ++i) g_variant_builder_add_value(&b, NewRecord(pages[i]));
    return g_variant_builder_end(&b);
}

std::string Sha256Hex(std::string_view bytes) {
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    std::string hex = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return hex;
}

// ---- Reading ----

ReadResult Refuse(ReadError error, std::string detail) {
    ReadResult r;
    r.error = error;
    r.detail = std::move(detail);
    return r;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `s` is a number as this program writes it: decimal, no sign, no
// leading zero. There is one way to write each file, so a file read and
// written again is the same bytes.
bool IsPlainNumber(std::string_view s) { return AllDigits(s) && (s.size() == 1 || s[0] != '0'); }

std::string TakeString(GVariant* tuple, size_t i) {
    GVariant* v = g_variant_get_child_value(tuple, i);
    gsize n = 0;
    const gchar* s = g_variant_get_string(v, &n);
    std::string out(s, n);
    g_variant_unref(v);
    return out;
}

int TakeInt(GVariant* tuple, size_t i) {
    GVariant* v = g_variant_get_child_value(tuple, i);
    const int out = g_variant_get_int32(v);
    g_variant_unref(v);
    return out;
}

// Reads one page record; false with `why` when it is beyond the limits.
bool TakeRecord(GVariant* rec, PageRecord& page, std::string& why) {
    page.address = TakeString(rec, 0);
    page.title = TakeString(rec, 1);
    GVariant* state = g_variant_get_child_value(rec, 2);
    gsize stateSize = 0;
    const void* stateBytes = g_variant_get_fixed_array(state, &stateSize, 1);
    page.state.assign(static_cast<const char*>(stateBytes), stateSize);
    g_variant_unref(state);
    page.zoomPercent = TakeInt(rec, 3);
    page.scrollX = TakeInt(rec, 4);
    page.scrollY = TakeInt(rec, 5);

    GVariant* docs = g_variant_get_child_value(rec, 6);
    const size_t nDocs = g_variant_n_children(docs);
    bool ok = nDocs <= kMaxTypedDocs;
    if (!ok) why = "too many documents with typed text";
    for (size_t d = 0; ok && d < nDocs; ++d) {
        GVariant* doc = g_variant_get_child_value(docs, d);
        TypedText& text = page.typed.emplace_back();
        text.address = TakeString(doc, 0);
        GVariant* fields = g_variant_get_child_value(doc, 1);
        const size_t nFields = g_variant_n_children(fields);
        ok = nFields <= kMaxTypedFields;
        if (!ok) why = "too many typed fields";
        for (size_t f = 0; ok && f < nFields; ++f) {
            GVariant* field = g_variant_get_child_value(fields, f);
            TypedField& tf = text.fields.emplace_back();
            tf.key = TakeString(field, 0);
            tf.value = TakeString(field, 1);
            g_variant_unref(field);
            ok = tf.key.size() <= kMaxFieldBytes && tf.value.size() <= kMaxFieldBytes;
            if (!ok) why = "typed text too long";
        }
        g_variant_unref(fields);
        g_variant_unref(doc);
    }
    g_variant_unref(docs);
    return ok;
}

bool TakeRecords(GVariant* array, size_t limit, const char* tooMany, std::vector<PageRecord>& out, std::string& why) {
    const size_t n = g_variant_n_children(array);
    if (n > limit) {
        why = tooMany;
        return false;
    }
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        GVariant* rec = g_variant_get_child_value(array, i);
        const bool ok = TakeRecord(rec, out.emplace_back(), why);
        g_variant_unref(rec);
        if (!ok) return false;
    }
    return true;
}

// Session from a payload whose checksum matched.
ReadResult ParsePayload(std::string_view payload) {
    // GVariant reads its values in place and wants them aligned as their
    // type says: g_memdup2 gives memory aligned for anything.
    gpointer copy = g_memdup2(payload.data(), payload.size());
    GVariant* root = g_variant_ref_sink(
        g_variant_new_from_data(G_VARIANT_TYPE(kSessionType), copy, payload.size(), FALSE, g_free, copy));
    // Any bytes make some value of the type; only the normal form is the
    // one this program writes, and it alone guarantees whole strings and
    // arrays.
    if (!g_variant_is_normal_form(root)) {
        g_variant_unref(root);
        return Refuse(ReadError::Damaged, "the contents are not a session");
    }
    ReadResult r;
    std::string why;
    GVariant* pages = g_variant_get_child_value(root, 0);
    GVariant* closed = g_variant_get_child_value(root, 2);
    GVariant* clean = g_variant_get_child_value(root, 3);
    bool ok = TakeRecords(pages, kMaxPages, "too many pages", r.session.pages, why);
    if (ok) {
        const int active = TakeInt(root, 1);
        ok = active == -1 || (active >= 0 && static_cast<size_t>(active) < r.session.pages.size());
        if (!ok) why = "the active page is not one of the pages";
        r.session.active = active;
    }
    if (ok) ok = TakeRecords(closed, kMaxClosed, "too many closed pages", r.session.closed, why);
    r.session.cleanEnd = g_variant_get_boolean(clean);
    g_variant_unref(clean);
    g_variant_unref(closed);
    g_variant_unref(pages);
    g_variant_unref(root);
    if (!ok) return Refuse(ReadError::Damaged, why);
    return r;
}

}  // namespace

std::string Serialize(const Session& s) {
    // A session beyond the limits is written as much of it as a reader
    // accepts, rather than as a file that would be refused whole.
    const size_t pageCount = std::min(s.pages.size(), kMaxPages);
    const int active = s.active >= 0 && static_cast<size_t>(s.active) < pageCount ? s.active : -1;
    // The last closed are at the back and are the ones worth reopening.
    const size_t firstClosed = s.closed.size() > kMaxClosed ? s.closed.size() - kMaxClosed : 0;
    GVariant* parts[] = {NewRecords(s.pages, 0, pageCount), g_variant_new_int32(active),
                         NewRecords(s.closed, firstClosed, s.closed.size()), g_variant_new_boolean(s.cleanEnd)};
    GVariant* root = g_variant_ref_sink(g_variant_new_tuple(parts, G_N_ELEMENTS(parts)));
    GVariant* normal = g_variant_get_normal_form(root);
    const std::string_view payload(static_cast<const char*>(g_variant_get_data(normal)), g_variant_get_size(normal));

    std::string out;
    out.reserve(payload.size() + 100);
    out += kMagic;
    out += std::to_string(kFormatVersion);
    out += '\n';
    out += Sha256Hex(payload);
    out += ' ';
    out += std::to_string(payload.size());
    out += '\n';
    out += payload;
    g_variant_unref(normal);
    g_variant_unref(root);
    return out;
}

ReadResult Parse(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return Refuse(ReadError::Damaged, "not a session file");
    bytes.remove_prefix(kMagic.size());

    const size_t versionEnd = bytes.find('\n');
    if (versionEnd == std::string_view::npos) return Refuse(ReadError::Damaged, "cut short");
    const std::string_view versionText = bytes.substr(0, versionEnd);
    if (!IsPlainNumber(versionText)) return Refuse(ReadError::Damaged, "not a session file");
    // Compared as text, so that a version of any length is told as newer.
    const std::string ours = std::to_string(kFormatVersion);
    if (versionText.size() > ours.size() || (versionText.size() == ours.size() && versionText > ours))
        return Refuse(ReadError::NewerVersion,
                      "written as version " + std::string(versionText) + ", this program reads up to " + ours);
    // Each version's reading goes here; 1 is the only one there has been.
    if (versionText != ours) return Refuse(ReadError::Damaged, "unknown version " + std::string(versionText));
    bytes.remove_prefix(versionEnd + 1);

    // "<64 hex digits> <length>\n"
    constexpr size_t kHexSize = 64;
    const size_t headerEnd = bytes.find('\n');
    if (headerEnd == std::string_view::npos) return Refuse(ReadError::Damaged, "cut short");
    const std::string_view header = bytes.substr(0, headerEnd);
    if (header.size() < kHexSize + 2 || header[kHexSize] != ' ') return Refuse(ReadError::Damaged, "bad header");
    const std::string_view hex = header.substr(0, kHexSize);
    const std::string_view lengthText = header.substr(kHexSize + 1);
    const bool hexOk =
        std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    // The length of a payload held in memory has at most as many digits as
    // the largest size_t.
    if (!hexOk || !IsPlainNumber(lengthText) || lengthText.size() > 19) return Refuse(ReadError::Damaged, "bad header");
    const size_t length = std::stoull(std::string(lengthText));
    bytes.remove_prefix(headerEnd + 1);

    if (bytes.size() < length) return Refuse(ReadError::Damaged, "cut short");
    if (bytes.size() > length) return Refuse(ReadError::Damaged, "longer than its header says");
    if (Sha256Hex(bytes) != hex) return Refuse(ReadError::Damaged, "the checksum does not match");
    return ParsePayload(bytes);
}

ReadResult ReadSessionFile(const std::string& path) {
    // Not blocking on a pipe or a device put in the file's place.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        return Refuse(e == ENOENT ? ReadError::Missing : ReadError::Unreadable, std::strerror(e));
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        return Refuse(ReadError::Unreadable, std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return Refuse(ReadError::Unreadable, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            close(fd);
            return Refuse(ReadError::Unreadable, std::strerror(e));
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return Parse(bytes);
}

// ---- Typed text ----

std::string DocumentAddress(const std::string& address) { return address.substr(0, address.find('#')); }

const TypedText* TypedTextFor(const PageRecord& page, const std::string& address) {
    const std::string doc = DocumentAddress(address);
    for (const TypedText& t : page.typed)
        if (t.address == doc) return &t;
    return nullptr;
}

bool KeepTypedText(PageRecord& page, const std::string& address, const std::string& key, const std::string& value) {
    const std::string doc = DocumentAddress(address);
    auto it = std::find_if(page.typed.begin(), page.typed.end(), [&](const TypedText& t) { return t.address == doc; });
    auto field = [&](TypedText& t) {
        return std::find_if(t.fields.begin(), t.fields.end(), [&](const TypedField& f) { return f.key == key; });
    };

    if (value.empty()) {
        if (it == page.typed.end()) return false;
        const auto f = field(*it);
        if (f == it->fields.end()) return false;
        it->fields.erase(f);
        if (it->fields.empty()) page.typed.erase(it);
        return true;
    }
    // A key longer than any value kept is no field a page's script names.
    if (key.size() > kMaxFieldBytes) return false;
    const std::string kept = CutAtCharacter(value, kMaxFieldBytes);

    if (it == page.typed.end()) {
        page.typed.push_back(TypedText{doc, {TypedField{key, kept}}});
    } else {
        const auto f = field(*it);
        if (f != it->fields.end()) {
            if (f->value == kept) return false;
            f->value = kept;
        } else {
            if (it->fields.size() >= kMaxTypedFields) return false;
            it->fields.push_back(TypedField{key, kept});
        }
        std::rotate(it, it + 1, page.typed.end());
    }
    if (page.typed.size() > kMaxTypedDocs)
        page.typed.erase(page.typed.begin(), page.typed.end() - static_cast<long>(kMaxTypedDocs));
    return true;
}

bool ForgetTypedText(PageRecord& page, const std::string& address, const std::vector<std::string>& keys) {
    const std::string doc = DocumentAddress(address);
    auto it = std::find_if(page.typed.begin(), page.typed.end(), [&](const TypedText& t) { return t.address == doc; });
    if (it == page.typed.end()) return false;
    const size_t before = it->fields.size();
    std::erase_if(it->fields,
                  [&](const TypedField& f) { return std::find(keys.begin(), keys.end(), f.key) != keys.end(); });
    bool changed = it->fields.size() != before;
    if (it->fields.empty()) {
        page.typed.erase(it);
        changed = true;
    }
    return changed;
}

}  // namespace session
