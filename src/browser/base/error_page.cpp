/*
 * Builds the complete HTML page shown for a failed load. WordsFor picks fixed wording for the
 * problem, and Fill puts the escaped host into its explanation. Html then adds the escaped
 * address, a 刷新 button, a demo note for unreachable sites and the engine's detail, all in one
 * inline-styled document. Only the fixed wording goes in unescaped; every value from the Failure
 * passes through html::Text.
 */
#include "browser/base/error_page.h"

#include <glib.h>

#include "browser/base/address.h"
#include "browser/base/html_text.h"

namespace errorpage {

namespace {

struct Words {
    const char* heading;
    const char* explanation;  // %s: the site's host name, escaped
    const char* advice;
};

// Other, and any value not listed, takes the general wording after the switch; Crashed's empty
// explanation gives an empty paragraph.
Words WordsFor(Problem p) {
    switch (p) {
        case Problem::Refused:
            return {"无法连接到网站", "网站 %s 拒绝了连接。", "网站可能暂时关闭了，或者网址中的端口不对。请稍后再试。"};
        case Problem::NameNotFound:
            return {"找不到这个网站", "找不到名为 %s 的网站。", "请检查网址是否写对了，以及电脑是否连上了网络。"};
        case Problem::Offline:
            return {"无法连接到网络", "连不上网站 %s 所在的网络。", "请检查电脑的网络连接，然后再试。"};
        case Problem::TimedOut:
            return {"网站响应时间过长", "网站 %s 过了很久也没有回应。", "网站可能太忙了。请稍后再试。"};
        case Problem::Reset: return {"连接中断了", "与网站 %s 的连接在网页传完以前中断了。", "请再试一次。"};
        case Problem::TooManyRedirects:
            return {"这个网页无法正常打开", "网站 %s 把这个网页一次又一次地转到别的地址。",
                    "清除这个网站的 Cookie 也许有帮助（文件 → 清除浏览数据…）。"};
        case Problem::ServerError:
            return {"网站出了问题", "网站 %s 出了错，没有给出网页。", "这不是您的电脑的问题。请稍后再试。"};
        case Problem::FileNotFound: return {"找不到文件", "找不到这个文件。", "文件可能已被移动、改名或删除。"};
        case Problem::Unsupported: return {"无法打开这种网址", "本程序不能打开这种网址。", "请检查网址是否写对了。"};
        case Problem::RestrictedPort:
            return {"无法打开这个网址", "网址中网站 %s 的端口是留给其他网络服务的，浏览器不会连接它。",
                    "请检查网址是否写对了，特别是冒号后面的端口号。"};
        case Problem::DataDocument:
            return {"无法打开这个网址",
                    "网页要在新窗口中打开一个写在网址里的文档（data: "
                    "网址）。这种网址常被用来冒充别的网站，浏览器不会打开它。",
                    "如果需要这个文档，请向网页的作者要一个普通的网址。"};
        case Problem::Crashed:
            return {"这个网页出了问题，已停止工作", "",
                    "请按工具栏上的“刷新”重新打开这个网页。同一网站的网页一起停止工作，其他网站的网页不受影响。"};
        case Problem::Other: break;
    }
    return {"无法打开这个网页", "打开网站 %s 的这个网页时出了问题。", "请稍后再试。"};
}

// Only the first %s is replaced, so patterns without one come back unchanged. The host goes inside
// bdi so that a right-to-left name does not reorder the sentence.
std::string Fill(const char* pattern, const std::string& host) {
    std::string out = pattern;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, "<b><bdi>" + html::Text(host) + "</bdi></b>");
    return out;
}

}  // namespace

// These four, and only these, get the demo note in Html.
bool Unreachable(Problem p) {
    return p == Problem::Refused || p == Problem::NameNotFound || p == Problem::Offline || p == Problem::TimedOut;
}

// Only a crashed page gets a title; an empty one lets the tab show the address.
std::string Title(Problem problem) { return problem == Problem::Crashed ? "网页已停止工作" : ""; }

std::string Html(const Failure& f, const std::string& sourceTree) {
    const Words w = WordsFor(f.problem);
    // A place without a host (a file) is named by its whole address.
    const std::string host = address::HostOf(f.address);
    std::string explanation = Fill(w.explanation, host.empty() ? f.address : host);
    // A status of 0 means none was given; 503, for example, adds （HTTP 503）.
    if (f.problem == Problem::ServerError && f.status > 0) explanation += "（HTTP " + std::to_string(f.status) + "）";
    std::string body = "<h1>" + std::string(w.heading) + "</h1><p>" + explanation + "</p><p>" + w.advice +
                       "</p><p class='addr'>网址：<bdi>" + html::Text(f.address) + "</bdi></p>";
    // The address sits in an escaped attribute that the script reads through dataset, so it never
    // becomes script text.
    if (f.problem != Problem::Crashed && f.problem != Problem::DataDocument)
        // Asks for the failed address again, in place of this page (no new history entry).
        body += "<p><button id='retry' autofocus data-address='" + html::Text(f.address) +
                "' onclick='location.replace(this.dataset.address)'>刷新</button></p>";
    // An installed program passes an empty sourceTree, which leaves the note out.
    if (!sourceTree.empty() && Unreachable(f.problem))
        body += "<p class='demo'>没有网络时，也可以看看随程序附带的示例网站：在源代码文件夹 <bdi>" +
                html::Text(sourceTree) + "</bdi> 里运行 <code>./run --demo</code>。</p>";
    if (!f.detail.empty()) body += "<p class='detail'>技术细节：<bdi>" + html::Text(f.detail) + "</bdi></p>";
    const std::string title = Title(f.problem);
    return "<!DOCTYPE html><html lang='zh-CN'><head><meta charset='utf-8'>" +
           (title.empty() ? std::string() : "<title>" + title + "</title>") +
           "<style>body{font-family:sans-serif;margin:48px auto;max-width:640px;padding:0 24px;color:#222;"
           "background:#fff}h1{font-size:22px;font-weight:normal}p{line-height:1.6}"
           ".addr,.detail{color:#555;font-size:13px;word-break:break-all}"
           "button{font-size:15px;padding:6px 24px}</style></head><body>" +
           body + "</body></html>";
}

}  // namespace errorpage
