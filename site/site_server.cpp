/*
 * Runs a small HTTP site with libsoup on a loopback IPv4 address. It serves the community pages,
 * the handbook pages and figures, and many single-purpose pages that exercise browser behaviour:
 * new windows, frames, dialogs, downloads, uploads, cookies, authentication, failing or stalled
 * answers, and pages that misbehave deliberately. A single handler, Handler::Handle, receives
 * every request, records its full URI in the SiteServer's requests_, then tries each path in turn
 * and returns at the first match. A path that no branch claims gets a generic section page.
 * ServeHttps can add one HTTPS listener to the same server, and SecureRoot gives its address for
 * pages that link across.
 */
#include "site/site_server.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "site/community_pages.h"
#include "site/manual_pages.h"

namespace site {

namespace {

// Title and body are inserted as given, so callers escape any text taken from the request before
// passing it in.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:16px} a,button{display:block;"
           "margin:6px 0;font-size:16px}</style></head><body>" +
           body + "</body></html>";
}

// SOUP_MEMORY_COPY makes libsoup copy the bytes, so html may be destroyed as soon as this returns.
void Reply(SoupServerMessage* msg, const std::string& html, int status = 200) {
    soup_server_message_set_status(msg, status, nullptr);
    soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_COPY, html.data(), html.size());
}

// Replaces &, <, > and quotes with entities and frees the GLib buffer before returning.
std::string Escape(const std::string& s) {
    gchar* e = g_markup_escape_text(s.c_str(), -1);
    std::string out(e);
    g_free(e);
    return out;
}

// The pages the end-to-end tests use, away from the community's own pages.
// #blank stays first and large: tests press it with the pointer.
std::string TestsPage() {
    return Page(kTestsTitle,
                std::string("<h1>") + kTestsTitle +
                    "</h1>"
                    "<a id='blank' href='/target' target='_blank' style='font-size:40px'>新窗口打开目标页</a>"
                    "<a href='/popup'>脚本打开新窗口</a>"
                    "<a href='/frame'>框架页</a>"
                    "<a href='/title-script'>标题会变的网页</a>"
                    "<a href='/slow'>很慢的网页</a>"
                    "<a href='/long-title'>长标题</a>"
                    "<a href='/empty-title'>空标题</a>"
                    "<a href='/download'>下载教案</a>"
                    "<a href='/slow-download'>很慢的下载</a>"
                    "<a href='/login'>登录</a>"
                    "<a href='/whoami'>我是谁</a>"
                    "<a href='/auth'>需要认证的网页</a>"
                    "<a href='/dialogs'>对话框</a>"
                    "<a href='/upload'>上传文件</a>"
                    "<a href='/storm'>弹窗风暴</a>"
                    "<a href='/print'>打印</a>"
                    "<a href='/to-secure'>去安全网站</a>"
                    "<a href='/'>回到首页</a>");
}

// Carries a paused request and its ready-built page from /slow to the timer that answers it; the
// timer callback deletes it.
struct Slow {
    SoupServerMessage* msg;
    std::string html;
};

}  // namespace

struct Handler {
    static void Handle(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer self);
};

// Every request is appended to requests_ before dispatch, including those that end in errors, and
// /fails-once depends on that. Branches return at the first match, so a path is served by the
// earliest branch that names it.
void Handler::Handle(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer self) {
    (void)server;
    // self is the SiteServer registered in the constructor, so that object must stay at the same
    // address while the server runs.
    auto* site = static_cast<SiteServer*>(self);
    GUri* uri = soup_server_message_get_uri(msg);
    gchar* whole = g_uri_to_string(uri);
    // If the URI cannot be turned into a string, an empty entry is stored, keeping exactly one
    // entry per request.
    site->requests_.push_back(whole ? whole : "");
    g_free(whole);
    const std::string p = path ? path : "/";
    const char* q = g_uri_get_query(uri);
    // full keeps the query so the fallback page can show it, while p alone is matched against the
    // routes.
    const std::string full = p + (q ? std::string("?") + q : "");
    SoupMessageHeaders* reqh = soup_server_message_get_request_headers(msg);
    SoupMessageHeaders* resh = soup_server_message_get_response_headers(msg);

    if (p == "/") return Reply(msg, HomePage());
    if (p == kTestsPath) return Reply(msg, TestsPage());
    if (p == kThreadPath) {
        const char* id = query ? static_cast<const char*>(g_hash_table_lookup(query, "id")) : nullptr;
        const std::string page = ThreadPage(id ? id : "");
        return page.empty() ? Reply(msg, ThreadMissingPage(), 404) : Reply(msg, page);
    }
    if (p == kLessonPath) return Reply(msg, LessonPage());
    if (p == kArticlePath) return Reply(msg, ArticlePage());
    // rfind(prefix, 0) == 0 is a starts-with test. A handbook path that ManualPage rejects, such
    // as /manual/11, falls through to the routes below and ends at the generic section page with
    // status 200.
    if (p.rfind(kManualPath, 0) == 0) {
        const std::string rest = p.substr(std::strlen(kManualPath));
        if (rest.rfind("figure/", 0) == 0) {
            const std::string png = ManualFigure(rest.substr(std::strlen("figure/")));
            // A missing figure still answers as image/png, but with status 404 and an empty body.
            soup_server_message_set_status(msg, png.empty() ? 404 : 200, nullptr);
            soup_server_message_set_response(msg, "image/png", SOUP_MEMORY_COPY, png.data(), png.size());
            return;
        }
        if (const std::string page = ManualPage(rest); !page.empty()) return Reply(msg, page);
    }
    if (p == "/target") return Reply(msg, Page("目标页", "<h1>目标页</h1>"));
    if (p == "/reply") {
        // A forum reply: what a teacher types here must survive a crash until it is sent.
        if (std::strcmp(soup_server_message_get_method(msg), "POST") == 0)
            return Reply(msg, Page("回复已发表", "<p>回复已发表</p>"));
        // Any method other than POST gets the form. Its fields cover a plain input, a textarea, a
        // password, an input with autocomplete off and a contenteditable div.
        return Reply(msg, Page("发表回复",
                               "<form method='post' action='/reply' id='form'>"
                               "<input name='subject' id='subject' style='font-size:24px'>"
                               "<textarea name='body' id='body' rows='6' cols='40' style='font-size:24px'>"
                               "</textarea>"
                               "<input type='password' name='pw' id='pw' style='font-size:24px'>"
                               "<input name='code' id='code' autocomplete='off' style='font-size:24px'>"
                               "<div contenteditable='true' id='note' style='font-size:24px;min-height:40px;"
                               "border:1px solid #888'></div>"
                               "<input type='submit' id='send' value='发表' style='font-size:24px'></form>"));
    }
    if (p == "/long") {
        // Two hundred paragraphs, each 40px tall, make the page much taller than a window; #top
        // marks its start.
        std::string body = "<h1 id='top'>长网页</h1>";
        for (int i = 1; i <= 200; ++i) body += "<p style='height:40px'>第 " + std::to_string(i) + " 段</p>";
        return Reply(msg, Page("长网页", body));
    }
    // The page sets its own title to report whether a WebGL context could be created, ending in
    // webgl:yes or webgl:no.
    if (p == "/graphics")
        return Reply(
            msg, Page("图形",
                      "<div style='perspective:400px;position:absolute;left:40px;top:40px'>"
                      "<div id='turned' style='width:160px;height:120px;background:#00c000;"
                      "transform:rotateY(35deg)'></div></div>"
                      "<div id='moving' style='position:absolute;left:40px;top:220px;width:80px;height:80px;"
                      "background:#c00000;animation:slide 2s linear infinite alternate'></div>"
                      "<style>@keyframes slide{from{transform:translateX(0)}to{transform:translateX(200px)}}</style>"
                      "<canvas id='flat' width='120' height='80' style='position:absolute;left:300px;top:40px'>"
                      "</canvas><canvas id='gl' width='60' height='60' style='position:absolute;left:300px;"
                      "top:160px'></canvas>"
                      "<script>var c=document.getElementById('flat').getContext('2d');c.fillStyle='#0000e0';"
                      "c.fillRect(0,0,120,80);var g=document.getElementById('gl').getContext('webgl');"
                      "if(g){g.clearColor(1,1,0,1);g.clear(g.COLOR_BUFFER_BIT);}"
                      "document.title='图形 webgl:'+(g?'yes':'no');</script>"));
    if (p == "/popup")
        return Reply(msg, Page("脚本弹窗",
                               "<button id='open' style='font-size:40px' "
                               "onclick=\"window.open('/target')\">打开新窗口</button>"
                               "<button id='self-closing' style='font-size:40px' "
                               "onclick=\"window.open('/closes-itself')\">打开会自己关闭的窗口</button>"));
    // The document title records the outcome of the pointer-lock request: locked, ended or
    // refused.
    if (p == "/pointer-lock")
        return Reply(msg, Page("锁定指针",
                               "<button id='lock' style='font-size:40px'>锁定指针</button><script>"
                               "var b=document.getElementById('lock');"
                               "document.addEventListener('pointerlockerror',function(){document.title='锁定被拒绝';});"
                               "document.addEventListener('pointerlockchange',function(){"
                               "document.title=document.pointerLockElement?'指针已锁定':'锁定已结束';});"
                               "b.onclick=function(){b.requestPointerLock();};</script>"));
    // The page closes its own window half a second after loading.
    if (p == "/closes-itself")
        return Reply(msg, Page("会自己关闭", "<script>setTimeout(function(){ window.close(); }, 500);</script>"));
    if (p == "/frame")
        return Reply(msg, Page("框架页",
                               "<h1>框架页</h1><iframe id='f' src='/inner' width='400' "
                               "height='200'></iframe>"));
    if (p == "/inner") return Reply(msg, Page("框架内页", "<a id='next' href='/inner2'>框架里的链接</a>"));
    if (p == "/inner2") return Reply(msg, Page("框架第二页", "<p>框架第二页</p>"));
    if (p == "/title-script")
        return Reply(msg, Page("旧标题",
                               "<script>setTimeout(function(){document.title='新标题';},300);"
                               "</script><p>标题会变</p>"));
    if (p == "/long-title") return Reply(msg, Page("这是一个超过十个字符的很长的网页标题", "<p>长标题</p>"));
    if (p == "/empty-title") return Reply(msg, Page("", "<p>空标题</p>"));
    // Each of the thousand windows gets a different query, /target?n=0 to n=999, so no two open
    // the same address.
    if (p == "/storm")
        return Reply(msg, Page("弹窗风暴",
                               "<button id='storm' style='font-size:40px' onclick=\"for(var i=0;i<1000;"
                               "i++){window.open('/target?n='+i);}\">打开一千个窗口</button>"));
    // The title changes after window.print() returns, so a test can tell that the print call has
    // finished.
    if (p == "/print")
        return Reply(msg, Page("打印",
                               "<h1>教案：春晓</h1><p id='poem'>春眠不觉晓，处处闻啼鸟。</p>"
                               "<p>lesson-plan-for-printing</p>"
                               "<button id='print' onclick=\"window.print();document.title='打印之后'\">"
                               "打印这一页</button>"));
    if (p == "/to-secure") {
        // With no HTTPS listener, SecureRoot is empty and the link becomes plain /target on this
        // site.
        const std::string target = site->SecureRoot() + "/target";
        return Reply(msg, Page("去安全网站", "<a id='go' style='font-size:40px' href='" + Escape(target) +
                                                 "'>安全网站上的目标页</a>"));
    }
    if (p == "/save")
        return Reply(msg, Page("保存", "<a id='dl' style='font-size:40px' href='/download'>下载教案</a>"));
    if (p == "/download-opens")
        return Reply(msg, Page("新窗口下载",
                               "<a id='blank' style='font-size:40px' target='_blank' href='/download'>"
                               "在新窗口下载教案</a><button id='open' onclick=\"window.open('/download')\">"
                               "打开下载</button>"));
    // Each button writes the dialog's result into the title, e.g. confirm-true, or prompt-
    // followed by the text entered.
    if (p == "/dialogs")
        return Reply(
            msg, Page("对话框",
                      "<button id='a' onclick=\"alert('你好');document.title='alert-done'\">alert</button>"
                      "<button id='c' onclick=\"document.title='confirm-'+confirm('确定吗')\">confirm</button>"
                      "<button id='p' onclick=\"document.title='prompt-'+prompt('名字','张老师')\">prompt</button>"));
    if (p == "/upload") {
        if (std::strcmp(soup_server_message_get_method(msg), "POST") == 0) {
            SoupMessageBody* body = soup_server_message_get_request_body(msg);
            // The body is flattened and parsed as multipart using the request headers for the
            // boundary. If parsing fails, mp is null and the defaults below are reported.
            GBytes* bytes = soup_message_body_flatten(body);
            SoupMultipart* mp = soup_multipart_new_from_message(reqh, bytes);
            g_bytes_unref(bytes);
            std::string name = "无文件";
            size_t size = 0;
            if (mp) {
                for (int i = 0; i < soup_multipart_get_length(mp); ++i) {
                    SoupMessageHeaders* ph = nullptr;
                    GBytes* pb = nullptr;
                    // Only parts whose Content-Disposition has a filename count. A later such part
                    // overwrites an earlier one, so the result names the last file sent.
                    if (!soup_multipart_get_part(mp, i, &ph, &pb)) continue;
                    GHashTable* params = nullptr;
                    if (soup_message_headers_get_content_disposition(ph, nullptr, &params) && params) {
                        const char* fn = static_cast<const char*>(g_hash_table_lookup(params, "filename"));
                        if (fn) {
                            name = fn;
                            size = g_bytes_get_size(pb);
                        }
                        g_hash_table_destroy(params);
                    }
                }
                soup_multipart_free(mp);
            }
            // The answer is carried in the title, e.g. 上传-a.txt-12 for a 12-byte a.txt. The name
            // is escaped because it comes from the request.
            return Reply(msg, Page("上传-" + Escape(name) + "-" + std::to_string(size), "<p>已收到</p>"));
        }
        return Reply(msg, Page("上传",
                               "<form method='post' enctype='multipart/form-data' action='/upload'>"
                               "<input type='file' id='f' name='f' style='font-size:30px'>"
                               "<input type='submit' id='send' value='上传'></form>"));
    }
    if (p == "/login") {
        // The cookie lasts one day (86400 s) and applies to every path, which lets /whoami see it.
        soup_message_headers_append(resh, "Set-Cookie", "qhf_user=teacher; Path=/; Max-Age=86400; SameSite=Lax");
        return Reply(msg, Page("已登录", "<p>已登录</p>"));
    }
    if (p == "/whoami") {
        const char* cookie = soup_message_headers_get_one(reqh, "Cookie");
        const std::string c = cookie ? cookie : "";
        // A substring test on the whole Cookie header. The header itself is echoed, escaped, in
        // the body.
        const bool in = c.find("qhf_user=teacher") != std::string::npos;
        return Reply(msg, Page(in ? "用户-teacher" : "用户-未登录", "<p>" + Escape(c) + "</p>"));
    }
    if (p == "/auth") {
        const char* auth = soup_message_headers_get_one(reqh, "Authorization");
        // "teacher:secret"
        if (auth && std::strcmp(auth, "Basic dGVhY2hlcjpzZWNyZXQ=") == 0)
            return Reply(msg, Page("认证成功", "<p>认证成功</p>"));
        // Any other or missing Authorization header gets 401 with a Basic challenge, which makes a
        // browser ask for credentials.
        soup_message_headers_append(resh, "WWW-Authenticate", "Basic realm=\"qinghefang\"");
        return Reply(msg, Page("需要登录", "<p>需要登录</p>"), 401);
    }
    if (p == "/download" || p == "/slow-download") {
        // A lesson plan as plain bytes the engine does not show itself.
        std::string body;
        // /slow-download differs from /download only in size: 512 KiB against 64 KiB.
        const size_t size = p == "/download" ? 64 * 1024 : 512 * 1024;
        body.reserve(size);
        // Byte i is 'A' + i % 26, so the content repeats A to Z; byte 27, for example, is 'B'.
        for (size_t i = 0; i < size; ++i) body.push_back(static_cast<char>('A' + i % 26));
        // An attachment disposition with a file name asks the browser to save the bytes rather
        // than show them.
        soup_message_headers_append(resh, "Content-Disposition", "attachment; filename=\"lesson-plan.bin\"");
        soup_server_message_set_status(msg, 200, nullptr);
        soup_server_message_set_response(msg, "application/octet-stream", SOUP_MEMORY_COPY, body.data(), body.size());
        return;
    }
    // Pages that misbehave on purpose, as a hostile author would write them.
    if (p == "/hostile/login-frame")
        return Reply(msg, Page("请登录",
                               "<h1>请登录</h1><form><input type='password' id='pw'></form>"
                               "<script>window.addEventListener('load', function() {"
                               "setTimeout(function() { for (const src of ['/login', '/no-content']) {"
                               "const f = document.createElement('iframe'); f.style.display = 'none';"
                               "f.src = src; document.body.appendChild(f); } }, 300); });</script>"));
    // Starts navigating to /slow, which answers only after five seconds. One second into that
    // wait, the script changes the title of the page being left.
    if (p == "/hostile/leave-slowly")
        return Reply(msg, Page("将要离开",
                               "<script>setTimeout(function(){ location.href = '/slow'; "
                               "setTimeout(function(){ document.title = '仍是原来的网页'; }, 1000); }, 200);"
                               "</script><p>将要离开</p>"));
    // Changes the address to /pushed-here without loading anything.
    if (p == "/hostile/push-state")
        return Reply(msg, Page("换地址",
                               "<button id='push' onclick=\"history.pushState({}, '', '/pushed-here')\">"
                               "换地址</button>"));
    // Calls print again 100 ms after each call, starting 300 ms after load.
    if (p == "/hostile/print-loop")
        return Reply(msg, Page("一直打印",
                               "<script>function again() { window.print(); setTimeout(again, 100); }"
                               "setTimeout(again, 300);</script><p id='text'>一直打印</p>"));
    // Adds a hidden frame loading /download every 300 ms, so downloads keep starting for as long
    // as the page is open.
    if (p == "/hostile/download-loop")
        return Reply(msg, Page("一直下载",
                               "<script>setInterval(function() { const f = document.createElement('iframe');"
                               "f.style.display = 'none'; f.src = '/download'; document.body.appendChild(f);"
                               "}, 300);</script><p id='text'>一直下载</p>"));
    // Once the button is pressed, each alert schedules the next as soon as it is dismissed.
    if (p == "/hostile/alert-loop")
        return Reply(msg, Page("一直提示",
                               "<script>function again() { alert('又来了'); setTimeout(again, 0); }</script>"
                               "<button id='go' style='font-size:40px' onclick='again()'>开始</button>"));
    // Asks for confirmation on every attempt to leave. The input gives the page something to type
    // into.
    if (p == "/hostile/stay")
        return Reply(msg, Page("不让离开",
                               "<script>window.addEventListener('beforeunload', function(e) {"
                               "e.preventDefault(); e.returnValue = '确定要离开吗'; return '确定要离开吗'; });"
                               "</script><input id='t' style='font-size:30px'>"));
    if (p == "/hostile/spin")
        // A script that never ends, started once the page has loaded.
        return Reply(msg, Page("转个不停",
                               "<p id='text'>转个不停</p><script>window.addEventListener('load', function() {"
                               "setTimeout(function() { for (;;) {} }, 300); });</script>"));
    if (p == "/hostile/data-popup")
        // A window of a data: document, which the engine refuses to open.
        return Reply(msg, Page("数据弹窗",
                               "<button id='open' style='font-size:40px' onclick=\"window.open("
                               "'data:text/html,<title>data</title><p>data</p>')\">打开数据窗口</button>"
                               "<p><a id='link' target='_blank' style='font-size:40px' "
                               "href='data:text/html,<title>data</title><p>data</p>'>数据链接</a></p>"));
    if (p == "/heartbeat")
        // A page that counts while its process lets it.
        return Reply(msg, Page("心跳",
                               "<p id='beat'>0</p><script>window.beats = 0; setInterval(function() {"
                               "document.getElementById('beat').textContent = ++window.beats; }, 100);</script>"));
    // Reaches for non-http history and favourites addresses by link, frame, fetch and window.open.
    // The title reports whether the fetch succeeded.
    if (p == "/hostile/own-pages")
        return Reply(msg, Page("偷看历史",
                               "<a id='go' style='font-size:40px' href='qinghefang:history?deleteDay=0'>历史记录</a>"
                               "<iframe id='f' src='qinghefang:history' width='300' height='100'></iframe>"
                               "<script>fetch('qinghefang:history?q=a').then(function(){ document.title = '读到了'; },"
                               "function(){ document.title = '读不到'; });"
                               "window.open('qinghefang:favourites?remove=1');</script>"));
    if (p == "/links")
        return Reply(msg, Page("链接页",
                               "<p><a id='a' style='font-size:40px' href='/target'>目标页</a></p>"
                               "<p><a id='b' style='font-size:40px' href='/long-title'>长标题</a></p>"
                               "<p><a id='blank' style='font-size:40px' href='/long' target='_blank'>新窗口</a></p>"));
    if (p == "/server-error") {
        // The site fails and says nothing more: an empty answer.
        soup_server_message_set_status(msg, 500, nullptr);
        // Content-Length 0 with no body set makes the 500 an empty answer.
        soup_message_headers_replace(resh, "Content-Length", "0");
        return;
    }
    if (p == "/fails-once") {
        // An empty error answer the first time, the page from then on.
        const auto asked = std::count_if(site->requests_.begin(), site->requests_.end(), [](const std::string& r) {
            return r.size() >= 11 && r.compare(r.size() - 11, 11, "/fails-once") == 0;
        });
        if (asked > 1) return Reply(msg, Page("恢复了", "<h1>恢复了</h1>"));
        soup_server_message_set_status(msg, 503, nullptr);
        soup_message_headers_replace(resh, "Content-Length", "0");
        return;
    }
    if (p == "/redirect-loop") {
        // Redirects to itself, so a client that follows redirects never arrives.
        soup_server_message_set_redirect(msg, 302, "/redirect-loop");
        return;
    }
    if (p == "/reset") {
        // The connection ends before any answer.
        GIOStream* stream = soup_server_message_steal_connection(msg);
        if (stream) {
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
        }
        return;
    }
    if (p == "/hang") {
        // Never answers while the site runs.
        soup_server_message_pause(msg);
        return;
    }
    if (p == "/no-content") {
        // Status 204 with no body.
        soup_server_message_set_status(msg, 204, nullptr);
        return;
    }
    if (p == "/slow") {
        // Answers after five seconds, so that Stop has something to stop.
        soup_server_message_pause(msg);
        auto* s = new Slow{msg, Page("很慢的网页", "<p>终于到了</p>")};
        g_object_ref(msg);
        g_timeout_add(
            5000,
            +[](gpointer d) -> gboolean {
                auto* s = static_cast<Slow*>(d);
                Reply(s->msg, s->html);
                soup_server_message_unpause(s->msg);
                g_object_unref(s->msg);
                delete s;
                // Returning G_SOURCE_REMOVE makes the timer fire only once.
                return G_SOURCE_REMOVE;
            },
            s);
        return;
    }
    // Any path not matched above, including rejected /manual/ paths, gets a 200 page titled with
    // the full path and query, which also appears in #addr.
    const std::string title = SectionTitle(full);
    Reply(msg, Page(Escape(title), "<h1>" + Escape(title) + "</h1><p id='addr'>" + Escape(full) + "</p>"));
}

// Example: /x?y=1 becomes 栏目 /x?y=1.
std::string SectionTitle(const std::string& pathAndQuery) { return "栏目 " + pathAndQuery; }

SiteServer::SiteServer(unsigned port, const std::string& loopbackAddress) {
    GInetAddress* lo = g_inet_address_new_from_string(loopbackAddress.c_str());
    // Only an IPv4 loopback address and a port that fits in 16 bits are accepted. Anything else
    // returns without creating a server, and an unparsable string leaves lo null.
    if (!lo || g_inet_address_get_family(lo) != G_SOCKET_FAMILY_IPV4 || !g_inet_address_get_is_loopback(lo) ||
        port > 65535) {
        if (lo) g_object_unref(lo);
        return;
    }
    address_ = loopbackAddress;
    server_ = soup_server_new("server-header", "qinghefang-site", nullptr);
    // The handler is registered for every path and receives this as its user data.
    soup_server_add_handler(server_, nullptr, Handler::Handle, this, nullptr);
    GError* err = nullptr;
    GSocketAddress* addr = g_inet_socket_address_new(lo, static_cast<guint16>(port));
    g_object_unref(lo);
    // If listening fails, the server is released and server_ is left null, so the destructor and
    // ServeHttps see no server.
    if (!soup_server_listen(server_, addr, static_cast<SoupServerListenOptions>(0), &err)) {
        if (err) g_error_free(err);
        g_object_unref(addr);
        g_object_unref(server_);
        server_ = nullptr;
        return;
    }
    g_object_unref(addr);
    GSList* uris = soup_server_get_uris(server_);
    // With port 0 the system picks the port, and the port actually bound is read back from the
    // first listening URI.
    if (uris) port_ = static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

SiteServer::~SiteServer() {
    if (server_) {
        // Disconnecting closes the listening sockets before the last reference is dropped.
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
}

std::string SiteServer::Root() const { return "http://" + address_ + ":" + std::to_string(port_); }

bool SiteServer::ServeHttps(GTlsCertificate* certificate) {
    // HTTPS can be added only once and only to a running server, so a second call returns false.
    if (!server_ || !certificate || securePort_) return false;
    g_object_set(server_, "tls-certificate", certificate, nullptr);
    GInetAddress* lo = g_inet_address_new_from_string(address_.c_str());
    // Port 0 again: the system chooses the HTTPS port, which is found below among the server's
    // URIs by its https scheme.
    GSocketAddress* addr = g_inet_socket_address_new(lo, 0);
    g_object_unref(lo);
    GError* err = nullptr;
    const bool ok = soup_server_listen(server_, addr, SOUP_SERVER_LISTEN_HTTPS, &err);
    g_object_unref(addr);
    if (!ok) {
        if (err) g_error_free(err);
        return false;
    }
    GSList* uris = soup_server_get_uris(server_);
    for (GSList* l = uris; l; l = l->next) {
        auto* u = static_cast<GUri*>(l->data);
        if (g_strcmp0(g_uri_get_scheme(u), "https") == 0) securePort_ = static_cast<unsigned>(g_uri_get_port(u));
    }
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // Returns false if the listen succeeded but no https URI was listed.
    return securePort_ != 0;
}

std::string SiteServer::SecureRoot() const {
    // Empty until ServeHttps has succeeded.
    return securePort_ ? "https://" + address_ + ":" + std::to_string(securePort_) : std::string();
}

}  // namespace site
