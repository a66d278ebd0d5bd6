/*
 * Reads the host-to-percent map from its file once, in the constructor, and rewrites the whole
 * file after each change made through Set or Clear. Save answers whether the write succeeded and
 * hands the failure's message to the callback. Load skips blank lines and comments, drops lines
 * that fail the host, number or percent checks, and rewrites the file when any were dropped or the
 * file could not be read. Set removes a host whose level goes back to kDefault rather than storing
 * it.
 */
#include "shell/zoom_levels.h"

#include <glib.h>

#include <cstdio>
#include <iterator>

namespace {
constexpr const char* kHeader = "# 青禾坊教育社区专用浏览器: zoom level of each site\n";

bool ValidHost(const std::string& host) {
    // 253 is the longest DNS name. Space, control characters and DEL are refused because a tab or
    // newline would break the line format.
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char c : host)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

// Only the range of the steps is checked, so a level between steps, such as 75, is accepted.
bool ValidPercent(int p) { return p >= ZoomLevels::kSteps[0] && p <= std::end(ZoomLevels::kSteps)[-1]; }
}  // namespace

int ZoomLevels::StepUp(int percent) {
    // This takes the first step above: 75 gives 80, 100 gives 110, and 300 or more gives 300.
    for (int s : kSteps)
        if (s > percent) return s;
    return std::end(kSteps)[-1];
}

int ZoomLevels::StepDown(int percent) {
    // This takes the last step below, scanning from the top: 75 gives 67, and 30 or less gives 30.
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < percent) return *it;
    return kSteps[0];
}

ZoomLevels::ZoomLevels(std::string path, std::function<void(const std::string&)> onWriteFailed)
    : path_(std::move(path)), onWriteFailed_(std::move(onWriteFailed)) {
    Load();
}

int ZoomLevels::PercentFor(const std::string& host) const {
    auto it = levels_.find(host);
    return it == levels_.end() ? kDefault : it->second;
}

bool ZoomLevels::Set(const std::string& host, int percent) {
    if (!ValidHost(host) || !ValidPercent(percent)) return false;
    // An unchanged level writes nothing and succeeds.
    if (PercentFor(host) == percent) return true;
    if (percent == kDefault)
        levels_.erase(host);
    else
        levels_[host] = percent;
    return Save();
}

bool ZoomLevels::Clear() {
    levels_.clear();
    return Save();
}

void ZoomLevels::Load() {
    gchar* text = nullptr;
    gsize size = 0;
    GError* err = nullptr;
    if (!g_file_get_contents(path_.c_str(), &text, &size, &err)) {
        // A missing file gives no warning and is not created here.
        const bool missing = g_error_matches(err, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        if (!missing)
            std::fprintf(stderr, "qinghefang-browser: cannot read the zoom levels in %s (%s); starting without them\n",
                         path_.c_str(), err->message);
        g_error_free(err);
        // The map is still empty here, so an unreadable file is overwritten with the header alone.
        if (!missing) Save();
        return;
    }
    const std::string all(text, size);
    g_free(text);
    size_t bad = 0;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // A line without a tab gives an empty host and number and counts as damaged.
        const std::string host = tab == std::string::npos ? std::string() : line.substr(0, tab);
        const std::string num = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        char* stop = nullptr;
        // strtol must use up the whole number: "120x" leaves stop on the x and the line is
        // dropped. An empty number is caught before stop is read.
        const long p = num.empty() ? 0 : std::strtol(num.c_str(), &stop, 10);
        if (!ValidHost(host) || num.empty() || *stop != '\0' || !ValidPercent(static_cast<int>(p)) ||
            !g_utf8_validate(host.data(), static_cast<gssize>(host.size()), nullptr)) {
            ++bad;
            continue;
        }
        // A repeated host keeps the value of its last line.
        levels_[host] = static_cast<int>(p);
    }
    if (bad) {
        std::fprintf(stderr, "qinghefang-browser: %zu damaged line(s) in the zoom levels in %s were dropped\n", bad,
                     path_.c_str());
        // The file is rewritten without the damaged lines, so the next run does not warn again.
        Save();
    }
}

bool ZoomLevels::Save() {
    std::string out = kHeader;
    for (const auto& [host, p] : levels_) out += host + "\t" + std::to_string(p) + "\n";
    gchar* dir = g_path_get_dirname(path_.c_str());
    // The parent folder is created first, private to the user (0700).
    g_mkdir_with_parents(dir, 0700);
    g_free(dir);
    GError* err = nullptr;
    // A temporary file next to it, renamed over it when complete.
    if (g_file_set_contents(path_.c_str(), out.data(), static_cast<gssize>(out.size()), &err)) return true;
    const std::string why = err->message;
    g_error_free(err);
    // The map keeps the change even though the write failed, so the level holds for this run.
    if (onWriteFailed_) onWriteFailed_(why);
    return false;
}
