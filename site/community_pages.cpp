/*
 * Builds the HTML of the sample community site from fixed data: a style sheet, a section bar, an
 * inline SVG banner and a small table of forum threads. Each public page function puts together
 * its own content string and hands it to Layout, which wraps it in the shared header, section bar
 * and footer. Page titles come from PageTitle, except the home page, which uses the bare name and
 * the heading form of the brand. The thread table is a function-local static that is built on
 * first use and only read after that. Text that may hold markup characters goes through Escape;
 * fixed captions and names are inserted as they are.
 */
#include "site/community_pages.h"

#include <glib.h>

#include <string>
#include <vector>

#include "site/site_server.h"

namespace site {

namespace {

// Runs the text through GLib's markup escaper, which turns &, <, >, quotes and apostrophes into
// entities; for example "a<b" becomes "a&lt;b". The GLib buffer is copied into a std::string and
// freed here, so callers never hold GLib memory.
std::string Escape(const std::string& s) {
    gchar* e = g_markup_escape_text(s.c_str(), -1);
    std::string out(e);
    g_free(e);
    return out;
}

// The community's name. It is the home page title, the header brand and the footer text, and
// PageTitle appends it after " - " on every other page.
constexpr char kName[] = "青禾坊教育社区";

// The whole style sheet, inlined into each page's head by Layout so that no page loads another
// file. The class names used here (.brand, .sections, .threads, .post, .article, .attach and
// others) are the ones the page builders below emit, so a renamed class must change in both
// places.
constexpr char kStyle[] = R"(
*{box-sizing:border-box}
body{margin:0;background:#f2f5ee;color:#333;
 font:15px/1.7 "WenQuanYi Micro Hei","Microsoft YaHei",sans-serif}
a{color:#2f6f1f;text-decoration:none}
a:hover{text-decoration:underline}
.wrap{max-width:1120px;margin:0 auto;padding:0 16px}
.top{background:#fff;border-bottom:1px solid #dfe6d8}
.top .wrap{display:flex;align-items:baseline;justify-content:space-between;padding-top:14px;padding-bottom:10px}
.brand{margin:0;font-size:28px;font-weight:bold;color:#3d7f26;letter-spacing:2px}
.brand a{color:inherit}
.motto{color:#7a8a70;font-size:14px}
.sections{background:#4e9a2e}
.sections .wrap{display:flex;flex-wrap:wrap}
.sections a{color:#fff;padding:8px 12px}
.sections a:hover{background:#3d7f26;text-decoration:none}
.banner{display:block;width:100%;height:auto;margin:16px 0;border-radius:6px}
.cols{display:flex;gap:16px;align-items:flex-start}
.main{flex:1;min-width:0}
.side{width:280px;flex:none}
.box{background:#fff;border:1px solid #dfe6d8;border-radius:6px;margin-bottom:16px}
.box h2{margin:0;padding:8px 14px;font-size:16px;color:#3d7f26;background:#f7faf4;
 border-bottom:1px solid #e8eee2;border-radius:6px 6px 0 0}
.box .in{padding:10px 14px}
.box ul{margin:0;padding:0 0 0 18px}
.box p{margin:0 0 6px}
.muted{color:#8a9683;font-size:13px}
table.threads{width:100%;border-collapse:collapse}
.threads th,.threads td{padding:7px 12px;border-bottom:1px solid #eef2ea;text-align:left;font-size:14px}
.threads th{color:#8a9683;font-weight:normal;white-space:nowrap}
.threads td.nw{white-space:nowrap}
.threads td.num{text-align:center}
.crumbs{margin:14px 0;color:#8a9683;font-size:14px}
.page{background:#fff;border:1px solid #dfe6d8;border-radius:6px;padding:20px 28px;margin-bottom:16px}
.page h1{font-size:24px;margin:0 0 6px;color:#2b5a1c}
.page h2{font-size:18px;margin:22px 0 8px;color:#3d7f26}
.post{display:flex;border-top:1px solid #eef2ea;padding:14px 0}
.post .who{width:150px;flex:none;color:#3d7f26}
.post .who span{display:block;color:#8a9683;font-size:13px}
.post .say{flex:1}
.post .say p{margin:0 0 8px}
.poem{text-align:center;font-size:20px;line-height:2;margin:12px 0;color:#2b5a1c}
.article{font-size:16px;line-height:1.9;max-width:800px;margin:0 auto 16px}
.article p{text-indent:2em;margin:0 0 1em}
.article .post p,.article p.muted{text-indent:0}
.attach{background:#f7faf4;border:1px dashed #9cc985;border-radius:6px;padding:10px 14px;margin-top:18px}
footer{background:#fff;border-top:1px solid #dfe6d8;color:#8a9683;font-size:13px;padding:14px 0;margin-top:8px}
footer .corner{float:right;font-size:12px;color:#a3ad9c}
)";

// Sections of the program's menus that the home page offers, with the
// captions the menus give them.
struct Section {
    // SectionLink inserts this caption as it is; only the path goes through Escape.
    const char* caption;
    const char* path;
};
// Gives the order of links in the section bar, because Layout walks the whole array on every page.
// Thread boards repeat some of these caption and path pairs by value, so a renamed section has to
// change in both places.
constexpr Section kSections[] = {
    {"我的空间", "/u.php?action=show"},        {"新手专区", "/thread-htm-fid-32.html"},
    {"班主任论坛", "/thread-htm-fid-34.html"}, {"古诗园地", "/thread-htm-fid-37.html"},
    {"语文论坛", "/thread-htm-fid-90.html"},   {"数学论坛", "/thread-htm-fid-91.html"},
    {"英语论坛", "/thread-htm-fid-92.html"},   {"作文教学", "/thread-htm-fid-101.html"},
    {"计划总结", "/thread-htm-fid-36.html"},   {"论文专区", "/thread-htm-fid-99.html"},
    {"青禾书院", "/thread-htm-fid-97.html"},   {"每日签到", "/hack.php?H_name=qiandao"},
};

// One forum message. All three fields point at string literals in the thread table, so a Post owns
// no storage.
struct Post {
    const char* author;
    const char* time;
    const char* text;
};

// The id is the text that ThreadPage compares with the requested id and that ThreadLink puts into
// links. The board copies a section pair for the breadcrumb and the home-page column. The first
// member is the opening post; replies follow in display order and may be empty.
struct Thread {
    const char* id;
    const char* title;
    Section board;
    Post first;
    std::vector<Post> replies;
};

// The static is initialised once, on the first call, and C++ guarantees that even when first calls
// run concurrently; later calls only read it. The ids here are the unique strings "1" to "5".
// ThreadPage returns its first match, so a duplicated id would hide the later thread.
const std::vector<Thread>& Threads() {
    static const std::vector<Thread> threads = {
        {"1",
         "《春晓》第二课时怎样指导朗读？大家来支招",
         {"古诗园地", "/thread-htm-fid-37.html"},
         {"柳溪小学陈老师", "2024-03-11 20:14",
          "明天要上《春晓》第二课时，第一课时的识字写字已经完成了。第二课时想把重点放在朗读和想象画面上，"
          "可是一年级的孩子读古诗容易拖腔唱读，“春——眠——不——觉——晓——”，怎么纠正都纠正不过来。"
          "想请教各位：你们是怎么指导朗读的？要不要教节奏划分？"},
         {{"江南小荷", "2024-03-11 20:41",
           "我一般不急着划节奏，先让孩子听、看插图说画面。画面在心里了，读的时候自然就有停顿和轻重。"
           "拖腔的问题可以让孩子“像说话一样读”，先把诗句当成一句话说给同桌听。"},
          {"小禾苗", "2024-03-11 21:03",
           "可以试试拍手读：两字一拍，“春眠／不觉晓”。一年级孩子喜欢动起来，拍两遍就不拖了，再慢慢去掉拍手。"},
          {"石桥小学王静", "2024-03-12 07:26",
           "配乐很有用！我放一段有鸟叫声的音乐，孩子一听到鸟叫，读“处处闻啼鸟”的时候声音就轻快起来了。"},
          {"柳溪小学陈老师", "2024-03-12 18:50",
           "谢谢各位！今天用了拍手读和听鸟叫，效果比上周好多了，还有孩子自己给每句诗配了动作。"}}},
        {"2",
         "三年级“留心观察”习作单元，大家都怎么上？",
         {"作文教学", "/thread-htm-fid-101.html"},
         {"石桥小学王静", "2024-03-09 16:30",
          "这个单元要求孩子连续观察一种事物，写出它的变化。我们班孩子大多住在城里的小区，平时接触植物、"
          "小动物的机会不多，写出来的东西都差不多。各位有什么好办法让孩子真的“观察”起来？"},
         {{"江南小荷", "2024-03-09 19:02",
           "我们在学校种了一排向日葵，每人认领一棵写观察日记，三周下来素材特别多。如果学校没有地方，"
           "可以在教室窗台上泡黄豆、种蒜苗，一周就能看到变化。"},
          {"青青园中葵", "2024-03-10 08:15",
           "观察记录表很重要，我用的是“看、摸、闻、量”四栏，每天只写一两句，孩子不觉得难。"},
          {"数学组老周", "2024-03-10 12:40",
           "路过插一句：量高度的时候可以和数学课联系起来，画一张生长的折线统计图，孩子很喜欢。"}}},
        {"3",
         "新接一年级班主任，开学第一周的常规怎么立？",
         {"班主任论坛", "/thread-htm-fid-34.html"},
         {"小禾苗", "2024-02-26 21:12",
          "工作第二年，第一次当一年级班主任，心里很慌。开学第一周要教排队、上下课、吃午饭、整理书包……"
          "感觉每件事都很重要，不知道先抓哪一个。求有经验的老师指点！"},
         {{"梅子老师", "2024-02-26 21:30",
           "别急，第一周只抓三件事：安全、排队、听口令。其他的慢慢来，一个月后孩子就像换了一个人。"},
          {"柳溪小学陈老师", "2024-02-26 22:05",
           "口令要固定，比如“小眼睛——看老师”，全班的任课老师用同一套，孩子就不容易乱。"},
          {"江南小荷", "2024-02-27 06:58", "多表扬具体的行为。“小明的书包拉链拉好了”比“小明真棒”有用得多。"},
          {"青禾坊管理员", "2024-02-27 09:20", "本帖已加入“新班主任必读”专题，欢迎大家继续分享经验。"},
          {"小禾苗", "2024-02-27 20:11", "收获满满，已经抄在本子上了，谢谢大家！"}}},
        {"4",
         "分享：二年级下册识字教学游戏十则",
         {"语文论坛", "/thread-htm-fid-90.html"},
         {"李雪梅", "2024-03-05 19:45",
          "整理了这学期用过的十个识字小游戏：摘苹果、开火车、猜字谜、找朋友、汉字魔术（加一笔变新字）、"
          "词语接龙、送信、拍拍卡片、听音找字、字宝宝回家。每个游戏都写了玩法和注意事项，适合二年级下册的"
          "识字单元，改一改也能用在一年级。欢迎大家补充。"},
         {{"梅子老师", "2024-03-05 20:20", "“汉字魔术”这个好，明天就试试。"},
          {"小禾苗", "2024-03-06 07:48", "收藏了！一年级玩“开火车”要注意控制节奏，不然后面的孩子等得着急。"}}},
        {"5",
         "期末复习计划（四年级数学）求指点",
         {"数学论坛", "/thread-htm-fid-91.html"},
         {"数学组老周", "2024-03-14 12:05",
          "四年级下册还有五周结束新课，准备从第六周开始复习。初步打算分三轮：第一轮按单元梳理知识，"
          "第二轮专题练习（运算定律、小数、图形），第三轮做综合卷。大家觉得时间安排合理吗？综合卷做几套比较合适？"},
         {{"青青园中葵", "2024-03-14 13:30",
           "第二轮可以再加一个“易错题”专题，把孩子平时作业里的错题收集起来重做一遍。"},
          {"梅子老师", "2024-03-14 16:02", "综合卷三套足够了，关键是讲评，讲评比多做更重要。"},
          {"数学组老周", "2024-03-14 21:47", "有道理，我把易错题专题加进去，谢谢！"}}},
    };
    return threads;
}

// For example, the 古诗园地 entry becomes <a href='/thread-htm-fid-37.html'>古诗园地</a>. Single quotes
// delimit the attribute, and Escape turns any apostrophe in the path into an entity, so the path
// cannot end the attribute early.
std::string SectionLink(const Section& s) {
    return std::string("<a href='") + Escape(s.path) + "'>" + s.caption + "</a>";
}

// Links to the thread view at kThreadPath plus "?id=", so thread "3" links to /bbs/thread?id=3.
// The title is escaped and the id is inserted as it is.
std::string ThreadLink(const Thread& t) {
    return std::string("<a href='") + kThreadPath + "?id=" + t.id + "'>" + Escape(t.title) + "</a>";
}

// Every community page: the community's name, the section bar, the page's
// own content and the footer.
std::string Layout(const std::string& title, const std::string& content, bool home = false) {
    // The section bar is rebuilt from kSections on every call, so every page shows the same links
    // in the same order.
    std::string nav;
    for (const Section& s : kSections) nav += SectionLink(s);
    // The home page names the site in an h1, while every other page uses a div that links back to
    // "/". This leaves the h1 free for the page's own heading.
    const std::string brand = home ? std::string("<h1 class='brand'>") + kName + "</h1>"
                                   : std::string("<div class='brand'><a href='/'>") + kName + "</a></div>";
    // The title goes in unescaped, because callers pass either PageTitle's already escaped result
    // or kName. The content is raw HTML placed inside the wrap div, between the section bar and
    // the footer. Every page's footer ends with the link to kTestsPath, which carries id 'tests'.
    return "<!DOCTYPE html><html lang='zh-CN'><head><meta charset='utf-8'><title>" + title + "</title><style>" +
           kStyle +
           "</style></head><body>"
           "<header class='top'><div class='wrap'>" +
           brand +
           "<span class='motto'>小学教师的备课与交流家园</span></div></header>"
           "<nav class='sections' id='sections'><div class='wrap'>" +
           nav +
           "</div></nav>"
           "<div class='wrap'>" +
           content +
           "</div>"
           "<footer><div class='wrap'>" +
           kName +
           " · 一起备课，一起成长 · 本机演示站点"
           "<a class='corner' id='tests' href='" +
           kTestsPath + "'>" + kTestsTitle +
           "</a></div></footer>"
           "</body></html>";
}

// Only the name is escaped; the community name is a fixed string with no markup characters. For
// example, "帖子不存在" gives "帖子不存在 - " followed by the community name.
std::string PageTitle(const std::string& name) { return Escape(name) + " - " + kName; }

// The home page's picture, drawn in the page itself so that the page is
// complete as soon as its text has arrived.
std::string Banner() {
    // Returns inline SVG as a raw string. The sprout shape is defined once in defs and stamped
    // eleven times with use, and the sky gradient is referenced through url(#sky). The ids sky,
    // sprout and banner therefore share the home page's id space with the rest of its markup.
    return R"(<svg class='banner' id='banner' xmlns='http://www.w3.org/2000/svg' width='968' height='160'
 viewBox='0 0 968 160' role='img' aria-label='青禾坊：一起备课，一起成长'>
<defs>
<linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>
<stop offset='0' stop-color='#d9efcb'/><stop offset='1' stop-color='#f8fcf2'/></linearGradient>
<g id='sprout'>
<path d='M0 0 C1 -14 -1 -26 0 -38' stroke='#3d7f26' stroke-width='3' fill='none'/>
<path d='M0 -22 C-16 -30 -22 -22 -24 -16 C-14 -12 -6 -14 0 -22Z' fill='#5fa53d'/>
<path d='M0 -32 C14 -44 22 -36 24 -30 C14 -24 6 -26 0 -32Z' fill='#72b84f'/>
<ellipse cx='0' cy='-42' rx='3' ry='6' fill='#e7c45a'/>
</g>
</defs>
<rect width='968' height='160' fill='url(#sky)'/>
<circle cx='880' cy='44' r='34' fill='#fff1c2'/>
<circle cx='880' cy='44' r='24' fill='#ffd45e'/>
<g fill='#ffffff' opacity='0.9'>
<ellipse cx='330' cy='34' rx='38' ry='12'/><ellipse cx='360' cy='28' rx='26' ry='12'/>
<ellipse cx='600' cy='46' rx='30' ry='9'/><ellipse cx='622' cy='40' rx='20' ry='10'/>
</g>
<path d='M0 112 Q120 74 250 100 T520 96 T780 90 T968 98 V160 H0Z' fill='#b9dea2'/>
<path d='M0 130 Q180 100 380 124 T760 118 T968 116 V160 H0Z' fill='#87c263'/>
<g transform='translate(640 62)'>
<rect x='0' y='30' width='130' height='56' fill='#fff8e8' stroke='#c9a36a' stroke-width='2'/>
<polygon points='-8,32 65,4 138,32' fill='#d9664a'/>
<rect x='56' y='56' width='18' height='30' fill='#9a6a3d'/>
<rect x='16' y='44' width='24' height='18' fill='#bfe0f2' stroke='#c9a36a'/>
<rect x='90' y='44' width='24' height='18' fill='#bfe0f2' stroke='#c9a36a'/>
<line x1='65' y1='4' x2='65' y2='-26' stroke='#777' stroke-width='2'/>
<path d='M65 -26 L88 -20 L65 -14Z' fill='#e0392b'/>
</g>
<g transform='translate(84 70)'>
<path d='M0 6 Q40 -6 80 6 L80 52 Q40 40 0 52Z' fill='#ffffff' stroke='#8aa67a' stroke-width='2'/>
<path d='M80 6 Q120 -6 160 6 L160 52 Q120 40 80 52Z' fill='#fbfff6' stroke='#8aa67a' stroke-width='2'/>
<g stroke='#b8c9ad' stroke-width='2'>
<line x1='12' y1='18' x2='68' y2='12'/><line x1='12' y1='28' x2='68' y2='22'/><line x1='12' y1='38' x2='60' y2='32'/>
<line x1='92' y1='12' x2='148' y2='18'/><line x1='92' y1='22' x2='148' y2='28'/><line x1='92' y1='32' x2='140' y2='38'/>
</g>
</g>
<g>
<use href='#sprout' x='300' y='150'/><use href='#sprout' x='345' y='146'/><use href='#sprout' x='390' y='150'/>
<use href='#sprout' x='435' y='146'/><use href='#sprout' x='480' y='150'/><use href='#sprout' x='525' y='146'/>
<use href='#sprout' x='570' y='150'/><use href='#sprout' x='820' y='152'/><use href='#sprout' x='865' y='148'/>
<use href='#sprout' x='910' y='152'/><use href='#sprout' x='40' y='152'/>
</g>
<text x='300' y='78' font-family='WenQuanYi Micro Hei, sans-serif' font-size='30' font-weight='bold' fill='#2f6f1f'>一起备课，一起成长</text>
</svg>
)";
}

}  // namespace

// Lays out the banner, then a table with one row per thread in table order, then two boxes linking
// to the lesson page and the article. A side column of fixed notices and statistics follows.
std::string HomePage() {
    std::string rows;
    for (const Thread& t : Threads()) {
        // The last-post column shows the final reply, or the opening post when a thread has no
        // replies. For example, thread "3" has five replies, so it shows the fifth reply's author
        // and time.
        const Post& last = t.replies.empty() ? t.first : t.replies.back();
        // The reply count leaves out the opening post: thread "1", with an opening post and four
        // replies, shows 4. Author names and times are inserted unescaped.
        rows += "<tr><td>" + ThreadLink(t) + "</td><td class='nw'>" + SectionLink(t.board) + "</td><td class='nw'>" +
                t.first.author + "</td><td class='num'>" + std::to_string(t.replies.size()) +
                "</td><td class='muted nw'>" + last.author + "<br>" + last.time + "</td></tr>";
    }
    // The two resource links take their targets from kLessonPath and kArticlePath, so changing a
    // route changes these links with it.
    const std::string content =
        Banner() +
        "<div class='cols'><div class='main'>"
        "<section class='box'><h2>论坛新帖</h2><table class='threads' id='threads'>"
        "<tr><th>主题</th><th>版块</th><th>作者</th><th>回复</th><th>最后发表</th></tr>" +
        rows +
        "</table></section>"
        "<section class='box'><h2>备课资源</h2><div class='in'>"
        "<p><a href='" +
        kLessonPath +
        "'>《春晓》教学设计（人教版一年级下册）</a></p>"
        "<p class='muted'>教学目标、教学过程、板书设计一应俱全，附完整教案下载。上传者：江南小荷</p>"
        "</div></section>"
        "<section class='box'><h2>推荐阅读</h2><div class='in'>"
        "<p><a href='" +
        kArticlePath +
        "'>让孩子的笔尖流出真话——我的小学作文教学手记</a></p>"
        "<p class='muted'>教了十四年语文，批改过两万篇作文，一位老师谈怎样让孩子愿意写、敢写、写真话。</p>"
        "</div></section>"
        "</div><aside class='side'>"
        "<section class='box'><h2>社区公告</h2><div class='in'><ul>"
        "<li>春季“我的一堂好课”评选开始报名，截止日期 4 月 15 日</li>"
        "<li>每日签到可领积分，积分可在道具中心兑换</li>"
        "<li>作文专区、数学论坛招募版主，欢迎自荐</li>"
        "</ul></div></section>"
        "<section class='box'><h2>社区统计</h2><div class='in'>"
        "<p>会员：12,846 人</p><p>今日发帖：137 篇</p><p>当前在线：268 人</p>"
        "<p class='muted'>欢迎新会员：石桥小学王静</p>"
        "</div></section>"
        "</aside></div>";
    // Passes kName directly as the title and home set to true, which selects the h1 form of the
    // brand.
    return Layout(kName, content, true);
}

// Searches the threads one by one and matches only on exact string equality, so "03" or " 3" finds
// nothing.
std::string ThreadPage(const std::string& id) {
    for (const Thread& t : Threads()) {
        if (id != t.id) continue;
        // Renders one post. Only the message text is escaped; the author, time and floor label are
        // inserted as they are.
        auto post = [](const Post& p, const std::string& floor) {
            return "<div class='post'><div class='who'>" + std::string(p.author) + "<span>" + floor +
                   "</span></div><div class='say'><p class='muted'>发表于 " + p.time + "</p><p>" + Escape(p.text) +
                   "</p></div></div>";
        };
        // The opening post gets the original-poster label. Replies are numbered from 1, so
        // replies[2] is labelled "3 楼".
        std::string posts = post(t.first, "楼主");
        // The floor label comes from the reply's position in the vector, so reordering the replies
        // renumbers them.
        for (size_t i = 0; i < t.replies.size(); ++i) posts += post(t.replies[i], std::to_string(i + 1) + " 楼");
        // The breadcrumb links to the thread's own board, through the same SectionLink that the
        // section bar uses.
        const std::string content = "<div class='crumbs'><a href='/'>首页</a> › " + SectionLink(t.board) +
                                    " › 帖子</div><div class='page'><h1>" + Escape(t.title) +
                                    "</h1><p class='muted'>回复 " + std::to_string(t.replies.size()) + " 篇</p>" +
                                    posts + "</div>";
        // The tab title is the escaped thread title followed by the community suffix.
        return Layout(PageTitle(t.title), content);
    }
    // The empty string is the only not-found signal. ThreadMissingPage gives the page to show in
    // that case.
    return {};
}

// A fixed page that holds only a link home and no id, so every unknown thread returns the same
// bytes.
std::string ThreadMissingPage() {
    return Layout(PageTitle("帖子不存在"),
                  "<div class='crumbs'><a href='/'>首页</a></div><div class='page'><h1>帖子不存在</h1>"
                  "<p>这个帖子已被删除或从未存在。</p></div>");
}

// Entirely fixed content. The download link points at /download, and the poem block and the link
// carry the ids 'poem' and 'download'.
std::string LessonPage() {
    const std::string content = std::string(
        "<div class='crumbs'><a href='/'>首页</a> › 备课资源 › 教学设计</div><div class='page'>"
        "<h1>《春晓》教学设计</h1><p class='muted'>人教版一年级下册 · 上传者：江南小荷 · 2024-03-02</p>"
        "<div class='poem' id='poem'>春晓<br>〔唐〕孟浩然<br>春眠不觉晓，处处闻啼鸟。<br>夜来风雨声，花落知多少。</div>"
        "<h2>教学目标</h2><ol>"
        "<li>认识“眠、晓”等 9 个生字，会写“处、声”等 4 个字。</li>"
        "<li>正确、流利地朗读古诗，背诵古诗，读出春天早晨的清新和对落花的惋惜。</li>"
        "<li>借助插图和生活经验想象诗中的画面，感受春天的美好。</li></ol>"
        "<h2>教学重点与难点</h2><p>重点：识字写字，朗读和背诵。难点：想象“夜来风雨声，花落知多少”的画面，"
        "体会诗人的心情。</p>"
        "<h2>课前准备</h2><p>课件（插图、鸟鸣声音频）、生字卡片、田字格小黑板。</p>"
        "<h2>教学过程</h2>"
        "<p><b>一、谈话导入。</b>播放清晨鸟叫的声音，问：你听到了什么？你想到了什么季节、什么时候？"
        "引出课题，齐读课题，认识“晓”字：日字旁，和太阳有关，“晓”就是天刚亮的时候。</p>"
        "<p><b>二、初读古诗。</b>借助拼音自由读，要求读准字音；同桌互读，互相正音；指名读，"
        "重点正音“眠、处、闻、啼”。</p>"
        "<p><b>三、识字写字。</b>用“开火车”“摘苹果”的游戏认读生字；观察“处、声”在田字格中的位置，"
        "教师范写，学生描红、临写，展示评议。</p>"
        "<p><b>四、品读想象。</b>看插图说一说：诗人醒来时听到了什么？想到了什么？读“处处闻啼鸟”要读得轻快，"
        "读“花落知多少”要读得慢一些、轻一些。拍手读出节奏：两字一拍。</p>"
        "<p><b>五、背诵积累。</b>看图背、填空背、配乐背，比一比谁背得又准又有感情。</p>"
        "<p><b>六、拓展延伸。</b>课后和家长一起找一找其他写春天的古诗，下节课开一个小小的“春天诗会”。</p>"
        "<h2>板书设计</h2><p>春晓：闻啼鸟（喜）—— 风雨声 —— 花落（惜）</p>"
        "<div class='attach'>附件：<a id='download' href='/download'>完整教案（lesson-plan.bin，64 KB）</a>"
        "<span class='muted'> · 已下载 326 次</span></div></div>");
    return Layout(PageTitle("《春晓》教学设计"), content);
}

// The essay's visible text holds "春晓" exactly kArticleWordCount (3) times
// and "WebKit课堂" exactly kArticleMixedWordCount (2) times; keep the counts
// when editing the prose, and keep both words out of the header, the section
// bar and the footer.
std::string ArticlePage() {
    // The breadcrumb repeats the 作文教学 path from kSections literally. The body is raw HTML inserted
    // with no escaping, so the counted words appear exactly as they are written in this literal.
    const std::string content =
        "<div class='crumbs'><a href='/'>首页</a> › <a href='/thread-htm-fid-101.html'>作文教学</a> › 文章</div>"
        "<div class='page article'>"
        "<h1>让孩子的笔尖流出真话——我的小学作文教学手记</h1>"
        "<p class='muted'>作者：江南小荷（小学语文教师） · 发表于 2024-03-18 · 阅读 2,418</p>"

        "<h2>一、从一篇“满分作文”说起</h2>"
        "<p>教了十四年语文，我批改过的作文少说也有两万篇。刚工作那几年，我最怕的不是孩子写不出来，"
        "而是孩子写得“太好”：开头一律是“在我的记忆深处”，结尾一律是“这件事让我明白了一个道理”，"
        "中间的故事不是扶老奶奶过马路，就是下雨天妈妈送伞。字数够了，错别字也少，可读完之后，"
        "我总觉得隔着一层玻璃，看不见写字的那个孩子。</p>"
        "<p>有一年期中考试，班上一个叫小宇的男孩写《我的妈妈》，只写了六行。他说妈妈每天晚上在超市理货，"
        "回家的时候他已经睡着了，早上他起床的时候妈妈还在睡，所以他“好几天没有看见妈妈的脸，"
        "只看见她放在桌上的煮鸡蛋，鸡蛋还是热的”。按评分标准，这篇作文字数不足，结构也不完整，"
        "只能给一个中等分数。可我在办公室里把它读了三遍，读得眼睛发酸。那天以后，我开始认真地想一个问题："
        "我们到底要孩子写什么？</p>"
        "<p>后来我慢慢明白，作文首先是“说真话”的练习，其次才是“说好话”的练习。一个孩子敢于把自己真实的所见、"
        "所闻、所感写下来，哪怕句子还不通顺，他也已经走在了正路上；相反，一个孩子熟练地套用范文的句式，"
        "哪怕辞藻华丽，他离写作其实越来越远。这几年我在社区的作文教学版块里读到许多同行的帖子，大家说法不一，"
        "但有一点几乎是共识：先让孩子愿意写、敢写，再谈会写、写好。</p>"

        "<h2>二、先有生活，再有文字</h2>"
        "<p>三年级上册有一个“留心观察”的习作单元，我没有急着讲写法，而是带着孩子们在校园里种了一排向日葵。"
        "每个孩子认领一棵，准备一本小小的观察日记，每天课间去看一看、量一量，用一两句话记下来。刚开始，"
        "日记里都是“今天向日葵长高了”“今天向日葵没有变化”；到了第二周，有孩子写“叶子背面有细细的毛，"
        "摸起来像爷爷没刮干净的下巴”；第三周，有孩子发现“下午放学的时候，花盘朝着操场那边，早上却朝着食堂”。"
        "这就是观察，这也就是写作最初的样子。</p>"
        "<p>我常对家长说，不要只给孩子买作文书，要给孩子一个周末的下午。带他去菜市场认一认蔬菜，"
        "去公园里听一听鸟叫，或者就在阳台上看一场雨。孩子笔下没有东西，往往不是因为不会写，"
        "而是因为没有真正地“经历”过。生活是一口井，文字只是从井里打上来的水。井里没有水，"
        "再好的水桶也是空的。</p>"
        "<p>一年级下学期，我开始让孩子写“一句话日记”。不限题目，不限字数，只要是今天真的发生的事。"
        "不会写的字可以用拼音，也可以画画代替。有个孩子连续一个星期都写“今天我吃了面条”，我没有批评他，"
        "只在本子上回了一句：“你最喜欢什么面条？”第二天，他写了三句话，说外婆做的西红柿鸡蛋面"
        "“酸酸的，汤是红色的，面条会滑走”。孩子的表达，就是这样一点一点打开的。</p>"

        "<h2>三、读是写的根</h2>"
        "<p>低年级的孩子还不会写整篇的文章，但他们会读，会背，会模仿。一年级下册我们学孟浩然的《春晓》，"
        "我让孩子们闭上眼睛听我读“春眠不觉晓，处处闻啼鸟”，然后问他们：你听到了什么鸟？它们在哪里叫？"
        "有个小姑娘说，她听到的是外婆家屋檐下的燕子，“叽叽喳喳，像在吵架，又像在说早上好”。"
        "我把这句话写在黑板上，告诉全班：这就是你们自己的诗。</p>"
        "<p>从那以后，每学一首古诗，我们都会做一件小事：用自己的话把诗里的画面说出来，再写下来。"
        "学《咏柳》，孩子写“柳条垂下来，像妈妈刚洗过还没扎起来的头发”；学《村居》，孩子写“风筝飞得比教学楼还高，"
        "线快要放完了”。这些句子谈不上精致，却是孩子用自己的眼睛看到的。读得多了，孩子心里就有了一个"
        "“语言的仓库”，写的时候才有东西可取。</p>"
        "<p>到了中高年级，我会给每个孩子准备一个摘抄本，但要求有一点不同：每抄一段好句子，"
        "必须在旁边写一句“我为什么喜欢它”。有的孩子写“因为它让我想起了奶奶”，有的孩子写"
        "“因为这个比喻我从来没想到过”。摘抄不是目的，摘抄之后的那一句心里话，才是阅读真正留在孩子身上的东西。</p>"

        "<h2>四、把课堂搬进电脑教室</h2>"
        "<p>去年学校的电脑教室换了新设备，信息技术老师和我们语文组一起开了一门小课，孩子们给它起名叫"
        "“WebKit课堂”——因为教室里每台电脑上的浏览器，用的都是一个叫 WebKit 的网页引擎，"
        "孩子们觉得这个英文名字很酷。每周一节，孩子们在浏览器里写作文，写完直接发到班级的网页上，"
        "同学之间可以互相留言。</p>"
        "<p>低年级的孩子打字慢，我们就先从拼音输入练起，每节课前五分钟玩一个打字小游戏。到了学期中，"
        "大部分孩子一分钟能打二三十个字，已经跟得上自己的想法了。信息技术老师还教他们插入图片、调整字号，"
        "孩子们把自己拍的照片放进文章里，图文并茂，比纸上的作文热闹多了。</p>"
        "<p>一开始我有些担心：孩子会不会只顾着打字，反而不好好思考？试了一个学期，我发现情况正好相反。"
        "因为写出来的东西马上就有人读，孩子们对自己的文字格外在意。有个平时很少交作文的男孩，"
        "为了让同学看懂他在 Minecraft 里搭的城堡，把文章反复改了四遍，还自己画了一张示意图贴在后面。"
        "对他来说，写作第一次不是交给老师的作业，而是说给朋友听的话。</p>"
        "<p>当然，电脑只是工具。我们在课上约定了三条规矩：先在草稿本上列提纲，再上机打字；"
        "不准复制网上的文章；每篇文章至少给两位同学写评语，评语里必须有一个“我最喜欢的句子”和一个"
        "“我的小建议”。学期末，参加“WebKit课堂”的孩子们把一学期的文章整理成电子文集，导出成 PDF "
        "带回家给爸爸妈妈看。很多家长在家长群里说，这是他们第一次完整地读到孩子写的东西。</p>"

        "<h2>五、评改：让孩子成为第一读者</h2>"
        "<p>批改作文是语文老师最耗时间的工作。过去我用红笔把每一个错字、每一个病句都圈出来，"
        "孩子拿回去看一眼分数，就塞进了书包。后来我改变了做法：只圈出一处写得最好的地方，"
        "只提一条最重要的建议。孩子拿到本子，先去找那一处波浪线，读到“这句写得真好”，脸上就亮起来了。</p>"
        "<p>我们班还有一个“作文门诊”的环节。每周挑出两三篇有代表性的作文，事先征得作者同意，去掉名字，"
        "做成 PPT 投在屏幕上，全班一起当“医生”。孩子们找问题的眼光往往比老师还尖：“这里前面说是晚上，"
        "后面又说太阳很大”“这一段都在说吃的，题目却是《快乐的运动会》”。在给别人看病的过程中，"
        "他们也学会了给自己的文章做检查。我们用的评改表（checklist）只有五行：写的是不是真事？"
        "有没有一个让人记住的细节？开头能不能吸引人？有没有读不通的句子？题目和内容对不对得上？</p>"
        "<p>评语也要讲究。“语句通顺，中心明确”这样的话，孩子读了不知道该怎么改。我现在写评语，"
        "尽量像和孩子聊天：“你写小狗追尾巴那一段，我读的时候笑出了声。如果再写写它追累了以后的样子，"
        "就更好玩了。”孩子读得懂，也愿意改。每学期末，我让孩子们从本子里挑一篇最满意的作文，重新抄写、"
        "配上插图，装订成班级作文集，放在图书角里给下一届的学弟学妹读。</p>"

        "<h2>六、写给刚走上讲台的你</h2>"
        "<p>如果你是刚刚接手一个班的语文老师，面对一摞摞空洞的作文不知从何下手，我想说的只有三句话。"
        "第一，先读懂孩子，再去教孩子；第二，多表扬一个具体的句子，少批评一篇笼统的文章；第三，你自己也要写。"
        "我坚持每周和孩子们写同一个题目，写完念给他们听，也请他们给我提意见。有一次我写小时候背《春晓》"
        "的回忆，一个孩子举手说：“老师，你这一段太长了，我都听困了。”全班哈哈大笑，我也笑了。"
        "那一刻我知道，我们是在一起学习写作的人。</p>"
        "<p>还有一点，请对孩子有耐心。写作能力的成长不是一条直线，而是一级一级的台阶，有时候一整个学期"
        "看不出变化，某一天却忽然迈上了一级。我们能做的，是在每一级台阶下面多站一会儿，等一等，再拉一把。</p>"
        "<p>今年春天，那个写煮鸡蛋的小宇已经上了初中。他回学校看我，说他现在最喜欢的课是语文，"
        "因为“可以把心里想的事情写出来”。我送给他一本笔记本，在扉页上写了一句话：愿你的笔尖，永远流出真话。</p>"
        "<p>附记：文中提到的观察日记模板、评改表和《春晓》朗读指导的课件，我都整理好放在了社区的备课资源里。"
        "欢迎各位同行留言交流，也欢迎批评指正。</p>"
        "<h2>读者留言（3）</h2>"
        "<div class='post'><div class='who'>柳溪小学陈老师<span>2024-03-18 21:06</span></div><div class='say'>"
        "<p>“只圈出一处写得最好的地方”，这个办法我下周就用。谢谢分享！</p></div></div>"
        "<div class='post'><div class='who'>数学组老周<span>2024-03-19 07:42</span></div><div class='say'>"
        "<p>不教语文也一口气读完了。孩子写数学日记，也可以这样引导。</p></div></div>"
        "<div class='post'><div class='who'>小禾苗<span>2024-03-19 12:30</span></div><div class='say'>"
        "<p>读到煮鸡蛋那里，眼眶湿了。</p></div></div>"
        "</div>";
    // The tab title is the short form of the essay title and holds neither counted word, so it
    // does not change the counts.
    return Layout(PageTitle("让孩子的笔尖流出真话"), content);
}

// Only the name is escaped. The content is placed as raw HTML, so any plain text inside it has to
// be escaped by the caller.
std::string CommunityPage(const std::string& name, const std::string& content) {
    return Layout(PageTitle(name), content);
}

}  // namespace site
