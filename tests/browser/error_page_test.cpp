// The page shown for a load that failed: its words by what happened, and
// what it shows of an address that comes from a stranger.
#include "browser/base/error_page.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

using errorpage::Failure;
using errorpage::Html;
using errorpage::Problem;

namespace {

bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

TEST(ErrorPage, SaysWhatHappenedNamesTheSiteAndOffersToAskAgain) {
    struct Case {
        Problem problem;
        const char* heading;
        const char* names;  // how the explanation names the place
    };
    const Case kCases[] = {
        {Problem::Refused, "无法连接到网站", "www.qinghefang.cn"},
        {Problem::NameNotFound, "找不到这个网站", "www.qinghefang.cn"},
        {Problem::Offline, "无法连接到网络", "www.qinghefang.cn"},
        {Problem::TimedOut, "网站响应时间过长", "www.qinghefang.cn"},
        {Problem::Reset, "连接中断了", "www.qinghefang.cn"},
        {Problem::TooManyRedirects, "这个网页无法正常打开", "www.qinghefang.cn"},
        {Problem::ServerError, "网站出了问题", "www.qinghefang.cn"},
        {Problem::RestrictedPort, "无法打开这个网址", "www.qinghefang.cn"},
        {Problem::Other, "无法打开这个网页", "www.qinghefang.cn"},
    };
    const std::string address = "http://www.qinghefang.cn/bbs/list?id=3";
    for (const Case& c : kCases) {
        const std::string html = Html({c.problem, address, 0, "engine words"});
        EXPECT_TRUE(Has(html, std::string("<h1>") + c.heading + "</h1>")) << c.heading;
        EXPECT_TRUE(Has(html, std::string("<b><bdi>") + c.names + "</bdi></b>")) << c.heading;
        EXPECT_TRUE(Has(html, "网址：<bdi>" + address + "</bdi>")) << c.heading;
        EXPECT_TRUE(Has(html, "id='retry'")) << c.heading;
        EXPECT_TRUE(Has(html, "data-address='" + address + "'")) << c.heading;
        EXPECT_TRUE(Has(html, "技术细节：<bdi>engine words</bdi>")) << c.heading;
        // Untitled: the tab shows the address, as for any page without a title.
        EXPECT_FALSE(Has(html, "<title>")) << c.heading;
    }
}

TEST(ErrorPage, TheSitesErrorGivesItsStatusAndAFileItsWholeAddress) {
    EXPECT_TRUE(Has(Html({Problem::ServerError, "http://a.example/", 503, {}}), "（HTTP 503）"));
    EXPECT_FALSE(Has(Html({Problem::ServerError, "http://a.example/", 0, {}}), "HTTP"));
    const std::string file = Html({Problem::FileNotFound, "file:///home/t/lesson.html", 0, {}});
    EXPECT_TRUE(Has(file, "找不到文件"));
    EXPECT_FALSE(Has(file, "<b><bdi></bdi></b>"));
}

TEST(ErrorPage, AStrangersAddressAndWordsAreTextNeverMarkup) {
    const std::string address = "http://evil.example/'><script>alert(1)</script>\"&x";
    const std::string html = Html({Problem::Refused, address, 0, "<img src=x onerror=alert(2)>"});
    EXPECT_FALSE(Has(html, "<script>alert"));
    EXPECT_FALSE(Has(html, "<img"));
    // The address in the button's attribute cannot end the attribute.
    EXPECT_TRUE(
        Has(html, "data-address='http://evil.example/&apos;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&quot;&amp;x'"))
        << html;
    // Bytes that are no UTF-8 come out as replacement characters, not raw.
    const std::string broken = Html({Problem::Other, std::string("http://a.example/\xff\xfe"), 0, {}});
    EXPECT_TRUE(g_utf8_validate(broken.c_str(), -1, nullptr));
}

TEST(ErrorPage, AnEndedWebProcessKeepsItsTitleAndSendsTheUserToTheBar) {
    const std::string html = Html({Problem::Crashed, "http://www.qinghefang.cn/", 0, {}});
    EXPECT_TRUE(Has(html, "<title>网页已停止工作</title>"));
    EXPECT_TRUE(Has(html, "“刷新”"));
    EXPECT_FALSE(Has(html, "id='retry'"));
    EXPECT_EQ(errorpage::Title(Problem::Crashed), "网页已停止工作");
    EXPECT_EQ(errorpage::Title(Problem::Refused), "");
}

TEST(ErrorPage, ADataDocumentThatIsNeverOpenedOffersNoRetryAndShowsItsAddressAsText) {
    const std::string html = Html({Problem::DataDocument, "data:text/html,<script>alert(1)</script>", 0, {}});
    EXPECT_TRUE(Has(html, "data: 网址"));
    // Asking again would be refused again.
    EXPECT_FALSE(Has(html, "id='retry'"));
    EXPECT_TRUE(Has(html, "data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;")) << html;
    EXPECT_FALSE(Has(html, "<script>alert"));
}

TEST(ErrorPage, AHomeThatCannotBeReachedFromTheSourceTreePointsToTheDemo) {
    // Only a site that cannot be reached at all, and only with a source tree
    // (a program run from it); the folder is text, never markup.
    const std::string tree = "/home/t/qhf <src>";
    struct Case {
        Problem problem;
        bool offered;
    };
    const Case kCases[] = {
        {Problem::Refused, true},           {Problem::NameNotFound, true}, {Problem::Offline, true},
        {Problem::TimedOut, true},          {Problem::Reset, false},       {Problem::ServerError, false},
        {Problem::TooManyRedirects, false}, {Problem::Other, false},       {Problem::Crashed, false},
    };
    for (const Case& c : kCases) {
        const Failure f{c.problem, "http://www.qinghefang.cn/", 500, "engine words"};
        const std::string html = Html(f, tree);
        EXPECT_EQ(Has(html, "<code>./run --demo</code>"), c.offered) << static_cast<int>(c.problem);
        EXPECT_EQ(Has(html, "<bdi>/home/t/qhf &lt;src&gt;</bdi>"), c.offered) << static_cast<int>(c.problem);
        EXPECT_FALSE(Has(html, "<src>"));
        // Installed (no tree): never.
        EXPECT_FALSE(Has(Html(f), "./run --demo")) << static_cast<int>(c.problem);
    }
}

}  // namespace
