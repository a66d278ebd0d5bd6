// The sample site's own pages as the browser shows them: every link of the
// community's pages answers, the pictures load, nothing comes from elsewhere,
// and the pages the tests use sit in their own corner.
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/section_menu_table.h"
#include "shell_fixture.h"
#include "site/manual_pages.h"

using namespace e2e;

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    return out;
}

std::set<std::string> Lines(const std::string& s) {
    const auto v = Split(s, '\n');
    return {v.begin(), v.end()};
}

// Runs of blanks read as one, as the page shows them.
std::string Collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct LinkAnswer {
    std::string path;  // path and query
    int status = 0;
    std::string type;
    std::string disposition;
    std::string title;  // of an HTML answer
    std::string text;   // of the link
};

// Fetches every link of the page once, from inside the page; a link to
// another origin comes back with the whole address as its path and status 0.
std::vector<LinkAnswer> FetchLinks(gtkui::WebBrowser& b) {
    const std::string v = Eval(b, R"((function(){
  function clean(s){return String(s).replace(/\s+/g,' ').trim();}
  var out=[],seen={};
  document.querySelectorAll('a[href]').forEach(function(a){
    var u=new URL(a.href,location.href),k=u.pathname+u.search;
    if(u.origin!==location.origin){out.push([a.href,0,'','','',clean(a.textContent)].join('\t'));return;}
    if(seen[k])return;
    seen[k]=1;
    var x=new XMLHttpRequest();
    x.open('GET',k,false);
    x.send();
    var type=(x.getResponseHeader('Content-Type')||'').split(';')[0];
    var title=type==='text/html'?new DOMParser().parseFromString(x.responseText,'text/html').title:'';
    out.push([k,x.status,type,x.getResponseHeader('Content-Disposition')||'',clean(title),
              clean(a.textContent)].join('\t'));
  });
  return out.join('\n');})())");
    std::vector<LinkAnswer> links;
    for (const std::string& line : Split(v, '\n')) {
        const auto f = Split(line, '\t');
        LinkAnswer a;
        a.path = f.size() > 0 ? f[0] : "";
        a.status = f.size() > 1 ? std::atoi(f[1].c_str()) : 0;
        if (f.size() > 2) a.type = f[2];
        if (f.size() > 3) a.disposition = f[3];
        if (f.size() > 4) a.title = f[4];
        if (f.size() > 5) a.text = f[5];
        links.push_back(a);
    }
    return links;
}

int Count(const std::set<std::string>& paths, const std::string& prefix) {
    int n = 0;
    for (const auto& p : paths) n += p.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST_F(ShellTest, TheCommunityPagesLinkOnlyToLiveTitledPagesOfTheSite) {
    std::map<std::string, std::string> captions;  // section path -> menu caption
    for (const auto& e : SectionMenuTable())
        if (e.kind == MenuKind::Leaf) captions[e.path] = Collapsed(e.caption);

    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    // The community's pages, walked from the home page through their links;
    // section pages and the test corner are answered but not walked.
    std::vector<std::pair<std::string, std::string>> toVisit = {{"/", "青禾坊教育社区"}};
    std::set<std::string> visited, answered;
    int homeSections = 0;
    bool attachment = false;
    for (size_t next = 0; next < toVisit.size(); ++next) {
        const std::string path = toVisit[next].first, title = toVisit[next].second;
        if (!visited.insert(path).second) continue;
        SCOPED_TRACE(path);
        if (path != "/") {
            p->WebBrowser1->Navigate(Url(path));
            ASSERT_TRUE(RunUntil([&] {
                return p->WebBrowser1->LocationURL() == Url(path) && p->Caption() == title &&
                       !p->WebBrowser1->IsLoading();
            }));
        }
        // Every picture has loaded and every resource came from the site.
        EXPECT_EQ(Eval(*p->WebBrowser1,
                       "Array.from(document.images).filter(function(i){return "
                       "!i.complete||i.naturalWidth==0;})"
                       ".map(function(i){return i.src;}).join(' ')"),
                  "");
        EXPECT_EQ(Eval(*p->WebBrowser1,
                       "performance.getEntriesByType('resource').map(function(e){return e.name;})"
                       ".concat(Array.from(document.querySelectorAll('[src],link[href],object[data]'))"
                       ".map(function(e){return e.src||e.href||e.data;}))"
                       ".filter(function(n){return new URL(n).origin!==location.origin;}).join(' ')"),
                  "");
        if (path == "/") {
            // The picture is drawn, and the page loads nothing besides itself: tests
            // leave it as soon as its title shows, which must not cut a load short.
            EXPECT_EQ(Eval(*p->WebBrowser1,
                           "(function(){var r=document.getElementById('banner')"
                           ".getBoundingClientRect();return String(r.width>=600&&r.height>=80);})()"),
                      "true");
            EXPECT_EQ(Eval(*p->WebBrowser1, "String(performance.getEntriesByType('resource').length)"), "0");
        }
        if (path == site::kArticlePath) {
            const std::string count = std::string("(function(){var t=document.body.innerText;") +
                                      "function n(s,w){return s.split(w).length-1;}return n(t,'" + site::kArticleWord +
                                      "')+','+n(t,'" + site::kArticleMixedWord + "')+','+n(t.toLowerCase(),'" +
                                      site::kArticleMixedWord + "'.toLowerCase());})()";
            const std::string mixed = std::to_string(site::kArticleMixedWordCount);
            EXPECT_EQ(Eval(*p->WebBrowser1, count),
                      std::to_string(site::kArticleWordCount) + "," + mixed + "," + mixed);
            // Several screens of text, for finding and zooming to move through.
            EXPECT_EQ(Eval(*p->WebBrowser1, "String(document.documentElement.scrollHeight>=3*window.innerHeight)"),
                      "true");
        }
        for (const LinkAnswer& l : FetchLinks(*p->WebBrowser1)) {
            SCOPED_TRACE(l.path);
            ASSERT_EQ(l.path.rfind('/', 0), 0u) << "a link off the site";
            EXPECT_EQ(l.status, 200);
            answered.insert(l.path);
            if (l.type != "text/html") {
                EXPECT_EQ(l.disposition.rfind("attachment", 0), 0u) << l.type;
                attachment = true;
                continue;
            }
            EXPECT_FALSE(l.title.empty());
            EXPECT_FALSE(l.text.empty());
            if (auto c = captions.find(l.path); c != captions.end()) {
                // A section is offered under its menu caption and answers as the menus' page.
                EXPECT_EQ(l.text, c->second);
                EXPECT_EQ(l.title, site::SectionTitle(l.path));
                homeSections += path == "/";
            } else if (l.path != site::kTestsPath) {
                toVisit.push_back({l.path, l.title});
            }
        }
    }
    EXPECT_GE(homeSections, 10);
    EXPECT_GE(Count(visited, "/bbs/thread?id="), 3);
    EXPECT_TRUE(visited.count(site::kArticlePath));
    EXPECT_TRUE(answered.count(site::kTestsPath));
    EXPECT_TRUE(attachment) << "no page offers a file to download";
}

TEST_F(ShellTest, TheTestPagesHaveTheirOwnCornerReachedFromTheHomePagesFooter) {
    const char* const testPages[] = {"/target",      "/popup",    "/frame", "/title-script", "/slow",  "/long-title",
                                     "/empty-title", "/download", "/login", "/dialogs",      "/storm", "/print"};
    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    const std::set<std::string> outside =
        Lines(Eval(*p->WebBrowser1,
                   "Array.from(document.querySelectorAll('a[href]')).filter(function(a){"
                   "return !a.closest('footer');}).map(function(a){return new URL(a.href).pathname;})"
                   ".join('\\n')"));
    EXPECT_GE(outside.size(), 10u);
    for (const char* t : testPages) EXPECT_FALSE(outside.count(t)) << t << " outside the footer";
    EXPECT_EQ(Eval(*p->WebBrowser1,
                   "Array.from(document.querySelectorAll('footer a')).map(function(a){"
                   "return new URL(a.href).pathname+' '+a.textContent;}).join('\\n')"),
              std::string(site::kTestsPath) + " " + site::kTestsTitle);

    // Pressed with the pointer, the footer's link opens the corner.
    Eval(*p->WebBrowser1, "document.querySelector('footer a').scrollIntoView()");
    Pump(200);
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "footer a"));
    ASSERT_TRUE(WaitTitle(p, site::kTestsTitle));
    EXPECT_EQ(p->m_URL, Url(site::kTestsPath));
    ASSERT_TRUE(WaitLoaded(p));
    const std::set<std::string> listed = Lines(Eval(*p->WebBrowser1,
                                                    "Array.from(document.links).map(function(a){return new "
                                                    "URL(a.href).pathname;}).join('\\n')"));
    for (const char* t : testPages) EXPECT_TRUE(listed.count(t)) << t << " missing";
    EXPECT_EQ(Eval(*p->WebBrowser1, "var b=document.getElementById('blank');b.target+' '+b.href"),
              "_blank " + Url("/target"));
}

// The site can be served on other loopback addresses, each a site of its own
// to the browser; an address off the loopback network is refused.
TEST_F(ShellTest, TheSiteAnswersOnAnyLoopbackAddressAndNowhereElse) {
    site::SiteServer other(0, "127.0.0.7");
    ASSERT_TRUE(other.Ok());
    EXPECT_EQ(other.Root(), "http://127.0.0.7:" + std::to_string(other.Port()));
    frame->NewPage(other.Root() + site::kArticlePath);
    frmWebBrowser* page = Active();
    ASSERT_TRUE(WaitLoaded(page));
    EXPECT_EQ(Eval(*page->WebBrowser1, "location.host"), "127.0.0.7:" + std::to_string(other.Port()));
    EXPECT_NE(Eval(*page->WebBrowser1, "document.body.textContent").find(site::kArticleWord), std::string::npos);
    for (const char* refused : {"0.0.0.0", "192.168.1.10", "::1", "localhost", "127.0.0.1.5", ""})
        EXPECT_FALSE(site::SiteServer(0, refused).Ok()) << refused;
}

// The handbook's chapters are what the measuring scripts scroll and load
// (tools/scroll_bench.sh, tools/memory_pss.sh): each a page about 30,000
// pixels tall (its text is 1120 pixels wide on any screen from 1152 up) of
// headings, paragraphs, lists, tables, program listings and pictures, every
// picture drawn by the site and loaded; the links of a chapter answer; a
// chapter or picture that does not exist is none.
TEST_F(ShellTest, TheHandbooksChaptersAreLongPagesOfTextTablesListingsAndPictures) {
    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    auto open = [&](const std::string& path) {
        p->WebBrowser1->Navigate(Url(path));
        return RunUntil([&] { return p->WebBrowser1->LocationURL() == Url(path) && !p->WebBrowser1->IsLoading(); });
    };
    for (int n = 1; n <= site::kManualChapters; ++n) {
        const std::string path = site::kManualPath + std::to_string(n);
        SCOPED_TRACE(path);
        ASSERT_TRUE(open(path));
        EXPECT_TRUE(RunUntil([&] {
            return Eval(*p->WebBrowser1,
                        "String(document.images.length>=9&&Array.from(document.images).every(function(i){"
                        "return i.complete&&i.naturalWidth==720&&i.naturalHeight==405;}))") == "true";
        }));
        const int height = std::atoi(Eval(*p->WebBrowser1, "String(document.documentElement.scrollHeight)").c_str());
        EXPECT_GE(height, 27000);
        EXPECT_LE(height, 33000);
        const auto counts = Split(Eval(*p->WebBrowser1,
                                       "['h2','p','li','table','pre','figure'].map(function(t){"
                                       "return document.querySelectorAll('.doc '+t).length;}).join(' ')"),
                                  ' ');
        ASSERT_EQ(counts.size(), 6u);
        EXPECT_GE(std::atoi(counts[0].c_str()), 9) << "headings";
        EXPECT_GE(std::atoi(counts[1].c_str()), 60) << "paragraphs";
        EXPECT_GE(std::atoi(counts[2].c_str()), 90) << "list items";
        EXPECT_GE(std::atoi(counts[3].c_str()), 10) << "tables";
        EXPECT_GE(std::atoi(counts[4].c_str()), 9) << "listings";
        EXPECT_GE(std::atoi(counts[5].c_str()), 9) << "pictures";
        if (n == 1 || n == site::kManualChapters) {
            for (const LinkAnswer& l : FetchLinks(*p->WebBrowser1)) {
                SCOPED_TRACE(l.path);
                EXPECT_EQ(l.status, 200);
                EXPECT_FALSE(l.title.empty());
            }
        }
    }
    for (const std::string missing : {"0", "11", "01", "1x", ""}) {
        const std::string path = site::kManualPath + missing;
        ASSERT_TRUE(open(path));
        EXPECT_TRUE(RunUntil([&] { return p->Caption() == site::SectionTitle(path); })) << path << ": " << p->Caption();
    }
    EXPECT_EQ(Eval(*p->WebBrowser1,
                   "['1-1.png','10-9.png','1-10.png','11-1.png','0-1.png','1-1.png.png','1-1'].map(function(f){"
                   "var x=new XMLHttpRequest();x.open('GET','/manual/figure/'+f,false);x.send();"
                   "return x.status+(x.status==200?' '+x.getResponseHeader('Content-Type'):'');}).join(',')"),
              "200 image/png,200 image/png,404,404,404,404,404");
}
