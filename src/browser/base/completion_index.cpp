#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "browser/base/places_store.h"

namespace places {

namespace {

constexpr double kMicrosPerDay = 86400.0 * 1e6;

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != prefix[i]) return false;
    }
    return true;
}

// Appends `s` with its ASCII letters in lower case; other bytes (Chinese
// among them) are kept as they are.
void AppendLower(std::string& out, std::string_view s) {
    const size_t at = out.size();
    out.append(s);
    for (size_t i = at; i < out.size(); ++i) out[i] = Lower(out[i]);
}

// What of an address is looked at: the scheme says nothing the user
// would type to find a page, nor does the "www." most sites begin with.
std::string_view Significant(std::string_view address) {
    if (StartsWithNoCase(address, "http://")) {
        address.remove_prefix(7);
    } else if (StartsWithNoCase(address, "https://")) {
        address.remove_prefix(8);
    }
    if (StartsWithNoCase(address, "www.")) address.remove_prefix(4);
    return address;
}

// The typed text without the spaces around it: ASCII ones, and the
// ideographic space and the no-break space an input method may give.
std::string_view Trim(std::string_view s) {
    static constexpr std::string_view kWide[] = {"\xE3\x80\x80", "\xC2\xA0"};
    for (bool trimmed = true; trimmed && !s.empty();) {
        trimmed = false;
        if (std::strchr(" \t\n\r\f\v", s.front()) != nullptr) {
            s.remove_prefix(1);
            trimmed = true;
        } else if (std::strchr(" \t\n\r\f\v", s.back()) != nullptr) {
            s.remove_suffix(1);
            trimmed = true;
        } else {
            for (std::string_view w : kWide) {
                if (s.starts_with(w)) {
                    s.remove_prefix(w.size());
                    trimmed = true;
                } else if (s.ends_with(w)) {
                    s.remove_suffix(w.size());
                    trimmed = true;
                }
            }
        }
    }
    return s;
}

bool Contains(const std::string& folded, std::string_view needle) {
    return memmem(folded.data(), folded.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

CompletionIndex::Entry CompletionIndex::Make(const std::string& address, const std::string& title, int64_t visits,
                                             int64_t lastVisit) {
    Entry e;
    e.address = address;
    e.title = title;
    // The newline keeps a match from running from the address into the
    // title: an address box never holds one.
    const std::string_view significant = Significant(address);
    e.folded.reserve(significant.size() + 1 + title.size());
    AppendLower(e.folded, significant);
    e.folded += '\n';
    AppendLower(e.folded, title);
    e.visits = visits;
    e.lastVisit = lastVisit;
    e.logVisits = visits > 0 ? std::log2(static_cast<double>(visits)) : -std::numeric_limits<double>::infinity();
    return e;
}

void CompletionIndex::Clear() {
    entries_.clear();
    byAddress_.clear();
    favourites_.clear();
}

void CompletionIndex::Put(const Place& place) {
    Entry e = Make(place.address, place.title, place.visits, place.lastVisit);
    if (auto it = byAddress_.find(place.address); it != byAddress_.end()) {
        entries_[it->second] = std::move(e);
        return;
    }
    byAddress_.emplace(place.address, entries_.size());
    entries_.push_back(std::move(e));
}

void CompletionIndex::Remove(const std::string& address) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    // The last entry takes the removed one's slot; the order of entries_
    // means nothing.
    const size_t at = it->second;
    byAddress_.erase(it);
    if (at + 1 != entries_.size()) {
        entries_[at] = std::move(entries_.back());
        byAddress_[entries_[at].address] = at;
    }
    entries_.pop_back();
}

void CompletionIndex::SetFavourites(const std::vector<Favourite>& favourites) {
    favourites_.clear();
    favourites_.reserve(favourites.size());
    for (const Favourite& f : favourites) favourites_.push_back(Make(f.address, f.title, 0, f.added));
}

size_t CompletionIndex::Size() const { return entries_.size(); }

std::vector<CompletionIndex::Suggestion> CompletionIndex::Query(const std::string& typed, size_t limit,
                                                                int64_t now) const {
    std::vector<Suggestion> out;
    const std::string_view trimmed = Trim(typed);
    std::string needle;
    AppendLower(needle, Significant(trimmed));
    if (needle.empty() || limit == 0) return out;

    for (const Entry& f : favourites_) {
        if (out.size() == limit) return out;
        if (Contains(f.folded, needle)) out.push_back(Suggestion{f.address, f.title, true});
    }
    const size_t listedFavourites = out.size();
    const size_t room = limit - listedFavourites;
    if (room == 0) return out;
    auto listed = [&](const std::string& address) {
        for (size_t i = 0; i < listedFavourites; ++i) {
            if (out[i].address == address) return true;
        }
        return false;
    };

    // A place's score is the sum over its visits of 0.5^(age / half-life).
    // Only the count and the latest visit are kept, so every visit is taken
    // as made at the latest: score = visits * 0.5^((now - lastVisit) / h).
    // Compared as its base-2 logarithm, log2(visits) - (now - lastVisit) / h,
    // in which `now` is the same for every place: log2(visits) + lastVisit / h
    // orders them the same with no power to take. A visit "in the future"
    // (the clock was set back) counts as made now.
    const double halfLife = kHalfLifeDays * kMicrosPerDay;
    struct Candidate {
        double key;
        int64_t lastVisit;
        size_t index;
    };
    auto better = [&](const Candidate& a, const Candidate& b) {
        if (a.key != b.key) return a.key > b.key;
        if (a.lastVisit != b.lastVisit) return a.lastVisit > b.lastVisit;
        return entries_[a.index].address < entries_[b.index].address;
    };
    // The best `room` so far, in a heap with the worst of them on top: a
    // match that does not beat it costs one comparison.
    std::vector<Candidate> best;
    best.reserve(room);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!Contains(e.folded, needle)) continue;
        const Candidate c{e.logVisits + static_cast<double>(std::min(e.lastVisit, now)) / halfLife, e.lastVisit, i};
        if (best.size() == room && !better(c, best.front())) continue;
        if (listed(e.address)) continue;
        if (best.size() == room) {
            std::pop_heap(best.begin(), best.end(), better);
            best.back() = c;
        } else {
            best.push_back(c);
        }
        std::push_heap(best.begin(), best.end(), better);
    }
    std::sort_heap(best.begin(), best.end(), better);
    for (const Candidate& c : best)
        out.push_back(Suggestion{entries_[c.index].address, entries_[c.index].title, false});
    return out;
}

}  // namespace places
