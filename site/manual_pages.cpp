/*
 * Builds each chapter of the handbook as one HTML page: a contents sidebar, a chapter introduction
 * with a schedule table, then a long section for every lesson, all wrapped by CommunityPage. The
 * text comes from the fixed sentence pools in manual_text.h, and Picker chooses which sentences
 * appear. Each Picker is seeded from the chapter and lesson numbers, so a given chapter renders to
 * the same bytes every time. Sentences pass through Lesson::Say, which fills in the topic and
 * chapter name and then escapes the result. Program listings go through a small tokenizer that
 * wraps Python tokens in spans styled by kManualStyle.
 */
#include "site/manual_pages.h"

#include <glib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "site/community_pages.h"
#include "site/manual_text.h"

namespace site {

namespace {

using manual::Chapter;

// Returns a copy of s with &, <, > and quotes replaced by entities. The GLib buffer is freed here,
// so the caller owns only the std::string.
std::string Escape(const std::string& s) {
    gchar* e = g_markup_escape_text(s.c_str(), -1);
    std::string out(e);
    g_free(e);
    return out;
}

// Replaces every occurrence of what. The next search starts just past the inserted text, so a
// replacement that itself contains what is not scanned again. Example: Replace("{t}-{t}", "{t}",
// "ab") gives "ab-ab".
std::string Replace(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// The same pages every time: the words of each chapter and lesson are
// picked by a small generator seeded with their numbers.
class Picker {
  public:
    // The seed is mixed by a multiply-and-add so that neighbouring seeds such as 301 and 302 start
    // far apart. Unsigned arithmetic wraps modulo 2^32.
    explicit Picker(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    size_t Below(size_t n) {
        // One linear congruential step. The low 8 bits are dropped before the modulo because the
        // low bits of such a generator repeat on short cycles. n must be nonzero.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % n;
    }
    // v must not be empty, since Below(0) would divide by zero.
    const char* From(const std::vector<const char*>& v) { return v[Below(v.size())]; }
    // `count` different entries of v, in v's order.
    std::vector<const char*> Some(const std::vector<const char*>& v, size_t count) {
        // Draws random indices until count distinct ones are marked, ignoring repeats. count is
        // capped at v.size(), so asking for more returns all of v. The result follows v's order,
        // not the draw order.
        std::vector<bool> taken(v.size(), false);
        for (size_t n = 0; n < count && n < v.size();) {
            const size_t i = Below(v.size());
            if (!taken[i]) taken[i] = true, ++n;
        }
        std::vector<const char*> out;
        for (size_t i = 0; i < v.size(); ++i)
            if (taken[i]) out.push_back(v[i]);
        return out;
    }

  private:
    uint32_t state_;
};

// A lesson being written. chapter is a reference, so the Lesson must not outlive the Chapter.
// ManualPage also builds one with no 0 for the chapter introduction.
struct Lesson {
    const Chapter& chapter;
    int chapterNo, no;
    std::string topic;
    // The topic is substituted before the chapter name, and only then is the whole sentence
    // escaped, so topics and titles appear as text rather than markup.
    std::string Say(const char* sentence) const {
        return Escape(Replace(Replace(sentence, "{t}", topic), "{c}", chapter.shortTitle));
    }
};

// Picks `sentences` distinct explanations and joins them, each passed through Say, into one
// paragraph.
std::string Paragraph(const Lesson& l, Picker& pick, size_t sentences) {
    std::string p = "<p>";
    for (const char* s : pick.Some(manual::Explanations(), sentences)) p += l.Say(s);
    return p + "</p>";
}

// The call sites pass "ol" or "ul" as tag. Every item goes through Say.
std::string List(const char* tag, const Lesson& l, const std::vector<const char*>& items) {
    std::string out = std::string("<") + tag + ">";
    for (const char* i : items) out += "<li>" + l.Say(i) + "</li>";
    return out + "</" + tag + ">";
}

// Bytes with the high bit set count as word characters. A UTF-8 multibyte character therefore
// stays inside one token instead of being emitted a byte at a time.
bool IsWordChar(char c) { return g_ascii_isalnum(c) || c == '_' || (c & 0x80); }

// A Python listing with its keywords, names of built-in functions, strings,
// numbers and comments in spans of their own, as documentation shows code.
std::string Highlighted(const std::string& code) {
    static const std::vector<std::string> keywords = {"and",    "as",     "def",  "elif",  "else",   "for", "from",
                                                      "if",     "import", "in",   "is",    "lambda", "not", "or",
                                                      "return", "while",  "True", "False", "None"};
    static const std::vector<std::string> builtins = {"print", "range",  "len", "sum",       "input",
                                                      "abs",   "sorted", "zip", "enumerate", "open"};
    std::string out;
    // Each pass consumes one token from i to end and appends it escaped, wrapped in a span when
    // kind is set. Characters that start no token (spaces, brackets, operators) go out one at a
    // time, unwrapped. Example: print(1) gives a b span for print, a plain "(", an m span for 1
    // and a plain ")".
    for (size_t i = 0; i < code.size();) {
        const char c = code[i];
        size_t end = i + 1;
        const char* kind = nullptr;
        if (c == '#') {
            // A comment runs to the end of the line, and the newline itself stays outside the
            // span.
            end = code.find('\n', i);
            if (end == std::string::npos) end = code.size();
            kind = "c";
        } else if (c == '"' || c == '\'') {
            // Three identical quotes in a row open a triple-quoted string that closes only at the
            // matching triple. A string with no closing quote runs to the end of the listing.
            const bool triple = code.compare(i, 3, std::string(3, c)) == 0;
            const std::string close = triple ? std::string(3, c) : std::string(1, c);
            const size_t from = i + close.size();
            const size_t at = code.find(close, from);
            end = at == std::string::npos ? code.size() : at + close.size();
            kind = "s";
        } else if (g_ascii_isdigit(c)) {
            while (end < code.size() && (g_ascii_isdigit(code[end]) || code[end] == '.')) ++end;
            // A number is a run of digits and dots that starts with a digit, so 3.14 is one token.
            // Letters after it, as in 3abc, start a separate word token.
            kind = "m";
        } else if (IsWordChar(c)) {
            while (end < code.size() && IsWordChar(code[end])) ++end;
            // A word is compared whole against both lists. The builtin check runs last, so it
            // would win for a word in both lists. Other identifiers keep kind null and are emitted
            // plain.
            const std::string word = code.substr(i, end - i);
            for (const auto& k : keywords)
                if (word == k) kind = "k";
            for (const auto& b : builtins)
                if (word == b) kind = "b";
        }
        // Every token is escaped on its own, so < and & inside strings and comments stay text
        // within the pre.
        const std::string text = Escape(code.substr(i, end - i));
        // The one-letter classes k, b, s, m and c are the ones kManualStyle colours under
        // pre.code.
        out += kind ? std::string("<span class='") + kind + "'>" + text + "</span>" : text;
        i = end;
    }
    return out;
}

std::string StepsTable(const Lesson& l, Picker& pick) {
    std::string t =
        "<table class='grid'><tr><th>环节</th><th>时间</th><th>教师活动</th><th>学生活动</th><th>设计意图</th></tr>";
    const auto& steps = manual::Steps();
    // One explanation per step is drawn up front, before the loop draws the teacher and pupil
    // wordings. Calling the Picker in a different order would change every later choice.
    const std::vector<const char*> why = pick.Some(manual::Explanations(), steps.size());
    // Step names, minutes and the teacher and pupil wordings are inserted as they are. Only the
    // design-reason column passes through Say.
    for (size_t i = 0; i < steps.size(); ++i)
        t += std::string("<tr><td class='nw'>") + steps[i].name + "</td><td class='nw'>" +
             std::to_string(steps[i].minutes) + " 分钟</td><td>" + pick.From(steps[i].teacher) + "</td><td>" +
             pick.From(steps[i].pupils) + "</td><td>" + l.Say(why[i]) + "</td></tr>";
    return t + "</table>";
}

// Uses no Picker, so every lesson shows the same assessment table.
std::string CriteriaTable() {
    std::string t = "<table class='grid'><tr><th>评价项目</th><th>★★★</th><th>★★</th><th>★</th></tr>";
    for (const manual::Criterion& c : manual::Criteria())
        t += std::string("<tr><td class='nw'>") + c.what + "</td><td>" + c.good + "</td><td>" + c.fair + "</td><td>" +
             c.weak + "</td></tr>";
    return t + "</table>";
}

std::string LessonSection(const Lesson& l) {
    // The seed chapterNo*100+no gives each lesson its own sequence; for example, chapter 3 lesson
    // 2 seeds 302. ManualPage seeds the introduction with the bare chapter number (1..10), which
    // can never equal a lesson seed because those start at 101. Every pick below draws from this
    // one sequence, so inserting, removing or reordering a pick changes all the text after it.
    Picker pick(static_cast<uint32_t>(l.chapterNo * 100 + l.no));
    const std::string number = std::to_string(l.chapterNo) + "." + std::to_string(l.no);
    const std::string figure = std::to_string(l.chapterNo) + "-" + std::to_string(l.no);
    // The id lesson-<no> is the target of the #lesson-<k+1> links in the sidebar and the schedule
    // table.
    std::string s = "<section class='lesson' id='lesson-" + std::to_string(l.no) + "'><h2>" + number + " " +
                    Escape(l.topic) + "</h2>";
    s += Paragraph(l, pick, 3);
    s += "<h3>教学目标</h3>" + List("ol", l, pick.Some(manual::Goals(), 4));
    s += "<h3>教学重点与难点</h3><p><b>重点：</b>" + l.Say("能按照步骤完成“{t}”的基本操作。") + "<b>难点：</b>" +
         l.Say(pick.From(manual::Explanations())) + "</p>";
    s += "<h3>课前准备</h3>" + List("ul", l, pick.Some(manual::Preparations(), 3));
    s += "<h3>教学过程</h3>" + StepsTable(l, pick);
    s += Paragraph(l, pick, 4) + Paragraph(l, pick, 3);
    s += "<div class='note'><b>提示</b>" + l.Say(pick.From(manual::Notes())) + "</div>";
    s += "<h3>课堂小程序</h3>" + Paragraph(l, pick, 2);
    // {k} becomes the lesson number before highlighting, so it is coloured as a number.
    s += "<pre class='code'>" + Highlighted(Replace(l.chapter.program, "{k}", std::to_string(l.no))) + "</pre>";
    s += "<p class='muted'>运行结果因输入和随机数而不同；程序可以在教师机上用 <code>python3</code> 运行。</p>";
    // The address kManualPath + figure/<chapter>-<lesson>.png is the form ManualFigure serves,
    // e.g. /manual/figure/3-2.png.
    s += "<figure><img src='" + std::string(kManualPath) + "figure/" + figure +
         ".png' width='720' height='405' alt='图 " + figure + "'><figcaption>图 " + figure + "　" + Escape(l.topic) +
         "：课堂上的示意</figcaption></figure>";
    s += Paragraph(l, pick, 3);
    s += "<h3>练习</h3>" + List("ol", l, pick.Some(manual::Exercises(), 5));
    s += "<h3>评价量表</h3>" + CriteriaTable();
    s += "<h3>教学反思</h3>";
    for (const char* r : pick.Some(manual::Reflections(), 2)) s += "<p>" + l.Say(r) + "</p>";
    return s + "</section>";
}

// These class names are shared with the markup: .k/.b/.s/.m/.c with Highlighted, .here with
// ChapterLink, .nw with the tables and .pager with the chapter navigation.
constexpr char kManualStyle[] = R"(<style>
.manual{display:flex;gap:20px;align-items:flex-start;margin:14px 0}
.manual .toc{width:230px;flex:none;background:#fff;border:1px solid #dfe6d8;border-radius:6px;padding:10px 14px;
 font-size:14px}
.manual .toc h2{font-size:15px;margin:8px 0 4px;color:#3d7f26}
.manual .toc ol{margin:0;padding-left:20px}
.manual .toc .here{font-weight:bold}
.doc{flex:1;min-width:0;background:#fff;border:1px solid #dfe6d8;border-radius:6px;padding:20px 32px;
 font-size:16px;line-height:1.8}
.doc h1{font-size:26px;margin:0 0 6px;color:#2b5a1c}
.doc h2{font-size:21px;margin:34px 0 10px;padding-bottom:4px;border-bottom:2px solid #e3ecdc;color:#2b5a1c}
.doc h3{font-size:17px;margin:20px 0 6px;color:#3d7f26}
.doc p{margin:0 0 12px}
table.grid{width:100%;border-collapse:collapse;margin:8px 0 14px;font-size:14px;line-height:1.6}
.grid th,.grid td{border:1px solid #d9e3d1;padding:6px 10px;text-align:left;vertical-align:top}
.grid th{background:#f3f8ef;color:#3d7f26}
.grid tr:nth-child(even) td{background:#fafcf8}
.grid td.nw{white-space:nowrap}
pre.code{background:#f6f8f4;border:1px solid #dfe6d8;border-left:4px solid #87c263;border-radius:4px;
 padding:12px 16px;font:14px/1.55 "DejaVu Sans Mono","WenQuanYi Micro Hei Mono",monospace;overflow:auto}
pre.code .k{color:#8a3ca8;font-weight:bold}pre.code .b{color:#1d6fa5}pre.code .s{color:#b3541e}
pre.code .m{color:#0b7a6a}pre.code .c{color:#7a8a70;font-style:italic}
code{background:#f1f4ee;padding:1px 4px;border-radius:3px;font-family:"DejaVu Sans Mono",monospace}
.note{background:#fff8e6;border:1px solid #f0d58c;border-radius:6px;padding:10px 14px;margin:10px 0 14px}
.note b{color:#a86b00;margin-right:10px}
figure{margin:16px 0;text-align:center}
figure img{max-width:100%;height:auto;border:1px solid #dfe6d8;border-radius:4px}
figcaption{color:#8a9683;font-size:14px;margin-top:4px}
.pager{display:flex;justify-content:space-between;border-top:1px solid #e3ecdc;margin-top:30px;padding-top:12px}
</style>)";

// n is 1-based. here marks the current chapter, which the .here class shows in bold.
std::string ChapterLink(int n, bool here) {
    const Chapter& c = manual::Chapters()[n - 1];
    return std::string("<li") + (here ? " class='here'" : "") + "><a href='" + kManualPath + std::to_string(n) + "'>" +
           c.title + "</a></li>";
}

}  // namespace

std::string ManualPage(const std::string& chapter) {
    // Accepts only one or two digits with no leading zero, so "", "03", "3a" and "123" are
    // rejected before std::stoi could throw. "11" passes this check and is turned away by the
    // range test below.
    if (chapter.empty() || chapter.size() > 2 || !g_ascii_isdigit(chapter[0]) || chapter[0] == '0') return {};
    if (chapter.size() == 2 && !g_ascii_isdigit(chapter[1])) return {};
    const int n = std::stoi(chapter);
    if (n < 1 || n > kManualChapters) return {};
    // Chapters() must hold at least kManualChapters entries.
    const Chapter& c = manual::Chapters()[n - 1];
    const std::string head = "第 " + std::to_string(n) + " 章　" + c.title;

    std::string toc = "<aside class='toc'><h2>信息技术课教师手册</h2><ol>";
    for (int i = 1; i <= kManualChapters; ++i) toc += ChapterLink(i, i == n);
    toc += "</ol><h2>本章</h2><ol>";
    for (size_t k = 0; k < c.lessons.size(); ++k)
        toc += "<li><a href='#lesson-" + std::to_string(k + 1) + "'>" + c.lessons[k] + "</a></li>";
    toc += "</ol></aside>";

    Picker pick(static_cast<uint32_t>(n));
    // The introduction reuses Lesson with number 0 and the first lesson's topic, so the chapter
    // must have at least one lesson.
    const Lesson first{c, n, 0, c.lessons[0]};
    std::string doc = "<article class='doc'><h1>" + head +
                      "</h1><p class='muted'>信息技术课教师手册（小学）· 第二版 · 青禾坊信息技术教研组编</p>";
    // These picks come from the chapter's own Picker, separate from each lesson's, so changing the
    // introduction leaves the lesson sections as they were.
    doc += Paragraph(first, pick, 4) + Paragraph(first, pick, 3);
    doc +=
        "<h2>本章课时安排</h2><table class='grid'><tr><th>课</th><th>课题</th><th>课时</th><th>建议年级</th>"
        "<th>主要活动</th></tr>";
    // Hours and grade are derived, not stored. Hours are 1+(n+k)%2, giving 1 or 2, and the grade
    // is 2+(n+k)%5, giving 2 to 6. For chapter 3's first lesson (k=0) that is 2 hours, grade 5.
    // The activity column reads Steps() entries 1 to 4, so Steps() must have at least five.
    for (size_t k = 0; k < c.lessons.size(); ++k)
        doc += "<tr><td class='nw'>" + std::to_string(n) + "." + std::to_string(k + 1) + "</td><td><a href='#lesson-" +
               std::to_string(k + 1) + "'>" + c.lessons[k] + "</a></td><td class='nw'>" +
               std::to_string(1 + (n + k) % 2) + "</td><td class='nw'>" + std::to_string(2 + (n + k) % 5) +
               " 年级</td><td>" + pick.From(manual::Steps()[(k % 4) + 1].pupils) + "</td></tr>";
    doc += "</table>";
    for (size_t k = 0; k < c.lessons.size(); ++k)
        doc += LessonSection(Lesson{c, n, static_cast<int>(k + 1), c.lessons[k]});
    doc += "<div class='pager'>";
    // An empty span stands in for a missing neighbour, so the pager's space-between layout keeps
    // the remaining link on its own side.
    doc += n > 1 ? "<a href='" + std::string(kManualPath) + std::to_string(n - 1) + "'>← 上一章</a>" : "<span></span>";
    doc += n < kManualChapters ? "<a href='" + std::string(kManualPath) + std::to_string(n + 1) + "'>下一章 →</a>"
                               : "<span></span>";
    doc += "</div></article>";

    // The style block goes first in the content that CommunityPage wraps, followed by the
    // breadcrumbs and the flex container holding the sidebar and the article.
    const std::string content = kManualStyle +
                                std::string(
                                    "<div class='crumbs'><a href='/'>首页</a> › 备课资源 › "
                                    "信息技术课教师手册 › 第 ") +
                                std::to_string(n) + " 章</div><div class='manual'>" + toc + doc + "</div>";
    return CommunityPage(head + " - 信息技术课教师手册", content);
}

}  // namespace site
