#include "browser/base/address_fit.h"

#include <glib.h>

#include <vector>

namespace address {

namespace {

constexpr std::string_view kEllipsis = "…";

// Byte offsets of the character starts of `s`, and its end.
std::vector<size_t> CharacterStarts(std::string_view s) {
    std::vector<size_t> starts;
    for (const char* p = s.data(); p < s.data() + s.size(); p = g_utf8_next_char(p))
        starts.push_back(static_cast<size_t>(p - s.data()));
    starts.push_back(s.size());
    return starts;
}

// The largest n in [low, high] for which fits(n) holds, given that it holds
// for every n below one that holds; low - 1 when none does.
template <typename Fits>
long Largest(long low, long high, const Fits& fits) {
    long found = low - 1;
    while (low <= high) {
        const long mid = low + (high - low) / 2;
        if (fits(mid)) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

FittedAddress Marked(std::string head, std::string_view domain, std::string_view tail) {
    FittedAddress out;
    out.domainBegin = head.size();
    out.domainEnd = head.size() + domain.size();
    out.text = std::move(head);
    out.text.append(domain);
    out.text.append(tail);
    return out;
}

}  // namespace

int CountCharacters(std::string_view text) {
    return static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

FittedAddress FitAddress(const std::string& text, const HostSpan& host, int width, const Measure& measure) {
    if (!host.Found() || host.end > text.size() || host.domain < host.begin || host.domain > host.end)
        return {text, std::string::npos, std::string::npos};
    const std::string_view all(text);
    const std::string_view prefix = all.substr(0, host.begin);
    const std::string_view left = all.substr(host.begin, host.domain - host.begin);
    const std::string_view domain = all.substr(host.domain, host.end - host.domain);
    const std::string_view rest = all.substr(host.end);
    if (measure(all) <= width) return Marked(std::string(prefix) + std::string(left), domain, rest);

    // The whole host, the rest cut at its end (at least its first character,
    // so that the ellipsis never seems to carry the host on).
    const std::string whole = std::string(prefix) + std::string(left);
    const std::vector<size_t> restStarts = CharacterStarts(rest);
    const long restChars = static_cast<long>(restStarts.size()) - 1;
    if (restChars > 0) {
        auto withRest = [&](long n) {
            return std::string(domain) + std::string(rest.substr(0, restStarts[n])) + std::string(kEllipsis);
        };
        const long n = Largest(1, restChars - 1, [&](long k) { return measure(whole + withRest(k)) <= width; });
        if (n >= 1) return Marked(whole, domain, withRest(n).substr(domain.size()));
    }
    const std::string restMark =
        restChars > 0 ? std::string(rest.substr(0, restStarts[1])) + std::string(kEllipsis) : std::string();

    // The middle of the host's left part goes: its start and the part next
    // to the domain stay.
    const std::vector<size_t> leftStarts = CharacterStarts(left);
    const long leftChars = static_cast<long>(leftStarts.size()) - 1;
    auto shortLeft = [&](long kept) {
        const long tail = kept / 2;
        const long head = kept - tail;
        return std::string(left.substr(0, leftStarts[head])) + std::string(kEllipsis) +
               std::string(left.substr(leftStarts[leftChars - tail]));
    };
    auto fitsWithPrefix = [&](const std::string& hostLeft) {
        return measure(std::string(prefix) + hostLeft + std::string(domain) + restMark) <= width;
    };
    if (leftChars == 0 && fitsWithPrefix(std::string())) return Marked(std::string(prefix), domain, restMark);
    if (leftChars > 0) {
        const long kept = Largest(0, leftChars - 1, [&](long k) { return fitsWithPrefix(shortLeft(k)); });
        if (kept >= 0) return Marked(std::string(prefix) + shortLeft(kept), domain, restMark);
    }

    // No room for the scheme: the domain, and what shows there is more.
    const std::string lead = prefix.empty() && leftChars == 0 ? std::string() : std::string(kEllipsis);
    if (measure(lead + std::string(domain) + restMark) <= width) return Marked(lead, domain, restMark);
    if (measure(lead + std::string(domain)) <= width) return Marked(lead, domain, "");
    return Marked("", domain, "");
}

}  // namespace address
