// Any bytes read as a session file: they are refused or read as a session
// within the limits, which is written again to the very same bytes. The
// bytes are also read as the payload of a file whose header fits them, since
// a fuzzer does not find a matching checksum by itself.
#include "browser/base/session_file.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"

namespace {

void CheckRead(std::string_view bytes) {
    const session::ReadResult r = session::Parse(bytes);
    if (r.error != session::ReadError::None) {
        FUZZ_CHECK(r.session.pages.empty() && r.session.closed.empty() && r.session.active == -1);
        FUZZ_CHECK(!r.detail.empty());
        return;
    }
    const session::Session& s = r.session;
    FUZZ_CHECK(s.pages.size() <= session::kMaxPages && s.closed.size() <= session::kMaxClosed);
    FUZZ_CHECK(s.active >= -1 && s.active < static_cast<int>(s.pages.size()));
    for (const auto* list : {&s.pages, &s.closed})
        for (const session::PageRecord& p : *list) {
            FUZZ_CHECK(g_utf8_validate_len(p.address.data(), p.address.size(), nullptr));
            FUZZ_CHECK(g_utf8_validate_len(p.title.data(), p.title.size(), nullptr));
            FUZZ_CHECK(p.typed.size() <= session::kMaxTypedDocs);
            for (const session::TypedText& t : p.typed) {
                FUZZ_CHECK(t.fields.size() <= session::kMaxTypedFields);
                for (const session::TypedField& f : t.fields) {
                    FUZZ_CHECK(f.key.size() <= session::kMaxFieldBytes && f.value.size() <= session::kMaxFieldBytes);
                    FUZZ_CHECK(g_utf8_validate_len(f.key.data(), f.key.size(), nullptr));
                    FUZZ_CHECK(g_utf8_validate_len(f.value.data(), f.value.size(), nullptr));
                }
            }
        }
    // There is one way to write each session: what was read is what is written.
    const std::string again = session::Serialize(s);
    FUZZ_CHECK(again == bytes);
    FUZZ_CHECK(session::Parse(again).error == session::ReadError::None);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRead(bytes);

    gchar* sum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, data, size);
    const std::string file =
        "QHFSESSION 1\n" + std::string(sum) + " " + std::to_string(size) + "\n" + std::string(bytes);
    g_free(sum);
    CheckRead(file);
    return 0;
}
