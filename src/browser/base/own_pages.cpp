/*
 * Builds the HTML of the program's own history, favourites and downloads pages. Handle cuts the
 * address into a page name and a query (through QueryOf) and hands both to one page builder. Each
 * builder first carries out what the query asks, through the PlacesKeeper or the download Actions,
 * and only then reads the lists again, so the page it returns shows the state after that change.
 * Text from the store reaches the HTML only through Escape. Only web addresses become links,
 * through Link. Page wraps each body in one document with a shared style.
 */
#include "browser/base/own_pages.h"

#include <glib.h>

#include <cstdlib>

#include "browser/base/html_text.h"

namespace ownpages {

namespace {

std::string Escape(const std::string& text) { return html::Text(text); }

// Percent-escapes the whole text: no character is let through unescaped (nullptr) and UTF-8 is
// escaped too (FALSE). A search holding '&', '=' or '#' therefore stays a single value when it is
// appended as "&q=".
std::string UriPart(const std::string& text) {
    gchar* e = g_uri_escape_string(text.c_str(), nullptr, FALSE);
    std::string out(e);
    g_free(e);
    return out;
}

// Clears `ok` first, so a missing or empty parameter gives 0 with `ok` false. `ok` is true only
// when strtoll used up the whole text: "12" is accepted, while "12x" returns 12 with `ok` false.
// Callers reuse one flag across calls, which is why it is set again every time.
int64_t Number(const std::map<std::string, std::string>& q, const std::string& name, bool* ok) {
    auto it = q.find(name);
    *ok = false;
    if (it == q.end() || it->second.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(it->second.c_str(), &end, 10);
    *ok = end && *end == '\0';
    return v;
}

// A link to a page on the web; anything else (a damaged store may hold any
// text) is shown, never followed from the program's own pages.
std::string Link(const std::string& address, const std::string& shown) {
    if (!places::PlacesKeeper::Recorded(address)) return "<span>" + Escape(shown) + "</span>";
    return "<a href='" + Escape(address) + "'>" + Escape(shown) + "</a>";
}

// Only `title` is escaped here; `body` goes in as it stands, so every caller must escape the text
// it puts into it.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + Escape(title) +
           "</title><style>body{font-family:sans-serif;margin:16px 24px}h2{font-size:16px;margin:18px 0 6px}"
           "li{margin:4px 0;list-style:none}.addr{color:#666;font-size:12px;margin-left:8px}"
           ".when{color:#444;margin-right:8px;font-variant-numeric:tabular-nums}a.act{margin-left:10px;font-size:12px}"
           "form{margin:8px 0}</style></head><body>" +
           body + "</body></html>";
}

// Midnight of the local day `time` falls in, µs since the epoch.
int64_t DayStart(int64_t time) {
    // Microseconds become whole seconds by truncating division. A time GLib cannot represent gives
    // null, and then 0.
    GDateTime* t = g_date_time_new_from_unix_local(time / G_USEC_PER_SEC);
    if (!t) return 0;
    // Rebuilds the same date at 00:00:00 local time. For example, 14:30 on some day becomes
    // midnight of that day in the local zone.
    GDateTime* d = g_date_time_new_local(g_date_time_get_year(t), g_date_time_get_month(t),
                                         g_date_time_get_day_of_month(t), 0, 0, 0);
    const int64_t out = d ? g_date_time_to_unix(d) * G_USEC_PER_SEC : 0;
    if (d) g_date_time_unref(d);
    g_date_time_unref(t);
    return out;
}

// Formats in the local zone. An empty string comes back when the time is out of range or the
// format fails.
std::string Format(int64_t time, const char* format) {
    GDateTime* t = g_date_time_new_from_unix_local(time / G_USEC_PER_SEC);
    if (!t) return {};
    gchar* s = g_date_time_format(t, format);
    std::string out = s ? s : "";
    g_free(s);
    g_date_time_unref(t);
    return out;
}

std::string HistoryPage(places::PlacesKeeper* places, const std::map<std::string, std::string>& q, int64_t now) {
    bool ok = false;
    // `delete` carries a visit id, the same id written into each visit's link below.
    if (const int64_t id = Number(q, "delete", &ok); ok) places->DeleteVisit(id);
    // `deleteDay` is a day's start in µs, as written into the day links. The range covers 24 hours
    // less one µs: for d = 1,000,000,000,000 it runs to 1,086,399,999,999. A negative day is
    // ignored.
    if (const int64_t day = Number(q, "deleteDay", &ok); ok && day >= 0)
        places->DeleteVisits(day, day + 24LL * 3600 * G_USEC_PER_SEC - 1);
    const std::string query = q.count("q") ? q.at("q") : "";
    // `again` carries the current search into every action link, so the page keeps that search
    // after a deletion.
    const std::string again = query.empty() ? "" : "&q=" + UriPart(query);
    std::string body =
        "<h1>历史记录</h1><form method='get' action='qinghefang:history'>"
        "<input type='search' name='q' id='q' size='40' placeholder='搜索网址或标题' value='" +
        Escape(query) + "'> <input type='submit' value='搜索'></form>";
    // Bounds of 0 mean no bound. The store returns at most kMaxVisits visits, newest first.
    const std::vector<places::Visit> visits = places->Visits(0, 0, query, kMaxVisits);
    if (visits.empty()) body += "<p id='empty'>" + std::string(query.empty() ? "还没有历史记录" : "没有找到") + "</p>";
    // -1 means no day list is open yet. Because visits come newest first, each change of local day
    // closes the previous list and opens a new heading.
    int64_t day = -1;
    const int64_t today = DayStart(now);
    for (const places::Visit& v : visits) {
        const int64_t d = DayStart(v.time);
        if (d != day) {
            if (day >= 0) body += "</ul>";
            day = d;
            // "Yesterday" is the local day that holds `now` minus 24 hours; any older day is named
            // by its date.
            const std::string name = d == today ? "今天"
                                     : d == DayStart(now - 24LL * 3600 * G_USEC_PER_SEC)
                                         ? "昨天"
                                         : Format(v.time, "%Y年%-m月%-d日");
            body += "<h2>" + Escape(name) + "<a class='act' id='day-" + std::to_string(d) +
                    "' href='qinghefang:history?deleteDay=" + std::to_string(d) + again + "'>删除这一天</a></h2><ul>";
        }
        // An untitled visit shows its address instead.
        const std::string shown = v.title.empty() ? v.address : v.title;
        body += "<li class='visit'><span class='when'>" + Format(v.time, "%H:%M") + "</span>" + Link(v.address, shown) +
                "<span class='addr'>" + Escape(v.address) + "</span><a class='act' id='delete-" + std::to_string(v.id) +
                "' href='qinghefang:history?delete=" + std::to_string(v.id) + again + "'>删除</a></li>";
    }
    // Closes the last day's list; when there are no visits, no list was opened.
    if (day >= 0) body += "</ul>";
    return Page("历史记录", body);
}

std::string FavouritesPage(places::PlacesKeeper* places, const std::map<std::string, std::string>& q) {
    bool ok = false;
    // Removal comes from each entry's link, renaming from the form below: a hidden `rename` id
    // plus the typed `title`. The keeper ignores an empty title.
    if (const int64_t id = Number(q, "remove", &ok); ok) places->RemoveFavourite(id);
    if (const int64_t id = Number(q, "rename", &ok); ok && q.count("title")) places->RenameFavourite(id, q.at("title"));
    std::string body = "<h1>收藏夹</h1>";
    const std::vector<places::Favourite> favourites = places->Favourites();
    if (favourites.empty()) body += "<p id='empty'>还没有收藏的网页；按 Ctrl+D 或地址栏里的星形收藏当前网页</p>";
    body += "<ul>";
    for (const places::Favourite& f : favourites) {
        const std::string id = std::to_string(f.id);
        body += "<li class='favourite'>" + Link(f.address, f.title) + "<span class='addr'>" + Escape(f.address) +
                "</span><form method='get' action='qinghefang:favourites' style='display:inline'>"
                "<input type='hidden' name='rename' value='" +
                id + "'><input name='title' id='title-" + id + "' value='" + Escape(f.title) +
                "'> <input type='submit' id='rename-" + id + "' value='改名'></form><a class='act' id='remove-" + id +
                "' href='qinghefang:favourites?remove=" + id + "'>删除</a></li>";
    }
    body += "</ul>";
    return Page("收藏夹", body);
}

// A negative size is clamped to 0 before the cast to unsigned, so it cannot wrap to a huge number.
std::string SizeText(int64_t bytes) {
    gchar* s = g_format_size(static_cast<guint64>(bytes < 0 ? 0 : bytes));
    std::string out(s);
    g_free(s);
    return out;
}

// The query ids are looked up in the list just read, so an id that is not there does nothing.
// `find` sets `ok` afresh on every call.
std::string DownloadsPage(places::PlacesKeeper* places, const std::map<std::string, std::string>& q,
                          const Actions* actions) {
    bool ok = false;
    std::vector<places::Download> list = places->Downloads();
    const auto find = [&](const char* name) -> const places::Download* {
        const int64_t id = Number(q, name, &ok);
        if (!ok) return nullptr;
        for (const auto& d : list)
            if (d.id == id) return &d;
        return nullptr;
    };
    // Opening is allowed only for a finished download. The folder and cancel actions go to the
    // caller's Actions, and each is skipped when that callback is absent.
    if (const auto* d = find("open"); d && actions && actions->open && d->state == places::Download::State::Finished)
        actions->open(d->file);
    if (const auto* d = find("folder"); d && actions && actions->showFolder) actions->showFolder(d->file);
    if (const auto* d = find("cancel"); d && actions && actions->cancel) actions->cancel(d->id);
    // A running download cannot be removed. After a removal the list is read again so the entry
    // disappears from this page.
    if (const auto* d = find("remove"); d && d->state != places::Download::State::Running) {
        places->RemoveDownload(d->id);
        list = places->Downloads();
    }
    std::string body = "<h1>下载</h1>";
    if (list.empty()) body += "<p id='empty'>还没有下载过文件</p>";
    body += "<ul>";
    for (const places::Download& d : list) {
        const std::string id = std::to_string(d.id);
        gchar* base = g_path_get_basename(d.file.c_str());
        const std::string name = base;
        g_free(base);
        std::string state;
        switch (d.state) {
            case places::Download::State::Running:
                // The total is shown only when the size is known, that is, greater than 0.
                state = "正在下载 " + SizeText(d.received) + (d.size > 0 ? " / " + SizeText(d.size) : "");
                break;
            case places::Download::State::Finished: state = "已完成，" + SizeText(d.received); break;
            case places::Download::State::Failed: state = "下载失败"; break;
            case places::Download::State::Cancelled: state = "已取消"; break;
        }
        body += "<li class='download' id='download-" + id + "'><b>" + Escape(name) + "</b><span class='addr'>" +
                Escape(d.file) + "</span><br><span class='state'>" + Escape(state) + "</span>";
        const std::string act = "<a class='act' href='qinghefang:downloads?";
        // Finished downloads get open and folder links. A running download gets a cancel link;
        // every other state gets a remove link.
        if (d.state == places::Download::State::Finished)
            body += act + "open=" + id + "' id='open-" + id + "'>打开</a>" + act + "folder=" + id + "' id='folder-" +
                    id + "'>打开所在文件夹</a>";
        if (d.state == places::Download::State::Running)
            body += act + "cancel=" + id + "' id='cancel-" + id + "'>取消</a>";
        else
            body += act + "remove=" + id + "' id='remove-" + id + "'>从列表中删除</a>";
        body += "<span class='addr'>来自 " + Escape(d.address) + "</span></li>";
    }
    body += "</ul>";
    return Page("下载", body);
}

}  // namespace

// Only the part after the first '?' and before any '#' counts. For example,
// "x?q=a+b%26c&&delete=3#top" gives q = "a b&c" and delete = "3"; the empty pair between "&&" is
// skipped.
std::map<std::string, std::string> QueryOf(const std::string& address) {
    std::map<std::string, std::string> out;
    const size_t mark = address.find('?');
    if (mark == std::string::npos) return out;
    std::string rest = address.substr(mark + 1);
    if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find('&', pos);
        if (end == std::string::npos) end = rest.size();
        std::string pair = rest.substr(pos, end - pos);
        // Stepping past the '&' lets the loop end once `pos` passes the end, even when the query
        // ends in '&'.
        pos = end + 1;
        if (pair.empty()) continue;
        // '+' turns into a space before unescaping, so an escaped "%2B" still becomes a literal
        // '+'.
        for (char& c : pair)
            if (c == '+') c = ' ';
        const size_t eq = pair.find('=');
        const std::string rawName = pair.substr(0, eq);
        // A pair with no '=' gets an empty value.
        const std::string rawValue = eq == std::string::npos ? "" : pair.substr(eq + 1);
        gchar* name = g_uri_unescape_string(rawName.c_str(), nullptr);
        gchar* value = g_uri_unescape_string(rawValue.c_str(), nullptr);
        // A broken escape or a NUL in it makes no value.
        if (name && value) out.emplace(name, value);
        g_free(name);
        g_free(value);
    }
    return out;
}

Answer Handle(const std::string& address, places::PlacesKeeper* places, int64_t now, const Actions* actions) {
    // The page name is the address up to the first '?' or '#', and it must match a page constant
    // exactly.
    std::string page = address.substr(0, address.find_first_of("?#"));
    const auto q = QueryOf(address);
    // Without a keeper no page can be built, and the answer is 503.
    if (!places) return {503, Page("青禾坊", "<p>历史记录和收藏夹这次不能使用</p>")};
    if (page == kHistory) return {200, HistoryPage(places, q, now)};
    if (page == kFavourites) return {200, FavouritesPage(places, q)};
    if (page == kDownloads) return {200, DownloadsPage(places, q, actions)};
    // An unknown page returns 404 and echoes the requested address, escaped.
    return {404, Page("没有这个网页", "<p>没有这个网页：" + Escape(address) + "</p>")};
}

}  // namespace ownpages
