// The paint pass keeps the tab row and the client window's frame lines while
// their keys stay the same. That must never change a pixel: two frames of the
// same size, each with an MDI client, page windows and a strip, are fed the
// same long random sequence of operations, and the second strip draws
// everything on every pass (PaintMemo off). After every step the two client
// windows' surfaces (the band and the frame lines), the two tab-row surfaces
// and the strips' layout must be the same.
//
// Environment:
//   QHF_MEMO_STEPS=<n>  steps for each starting style (default 150, a few
//                       seconds in all under the sanitizers); for a long run,
//                       e.g. QHF_MEMO_STEPS=20000.
//   QHF_MEMO_SEED=<n>   the seed of every starting style's run (default: a
//                       fixed seed for each). A failure prints the seed it
//                       ran with; setting it replays that run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/StdFont.h"
#include "platform/backend.h"
#include "platform/gdi/gdi32.h"
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {

constexpr int kBand = 25;
constexpr int kScratchWidth = 8192;  // wider than any tab row the runs build

// Empty, blank, short, cut at ten characters, wide and narrow letters, and
// different words of the same width.
const char* const kTitles[] = {"",
                               " ",
                               "A",
                               "作文",
                               "备课",
                               "论坛",
                               "第1页",
                               "第2页",
                               "Lesson plans",
                               "第一页 青禾坊教育社区",
                               "i",
                               "WWWWWWWWWWWWWWWW",
                               "一二三四五六七八九十十一",
                               "Mixed 中文 text",
                               "论坛 · 备课 · 作文"};
const char* const kFaces[] = {"Tahoma", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "WenQuanYi Micro Hei"};
const double kSizes[] = {6, 8.25, 9, 10.5, 12, 16, 22};
const int kWidths[] = {0, 1, 4, 9, 20, 40, 46, 47, 48, 52, 60, 90, 150, 300, 520, 800, 800, 1000};
const int kHeights[] = {1, 3, 12, 24, 26, 30, 40, 120, 300, 520, 520};

// What the window layer tells a toolkit goes nowhere: the headless backend's
// log would only grow over a long run.
class QuietBackend : public WindowBackend {};

// One frame with its MDI client, its pages in the order they were opened,
// and the strip; and where the pointer and the capture were when the last
// operation on this frame ended (the layer keeps one of each for everyone).
struct World {
    HWND frame = 0, client = 0;
    std::shared_ptr<xsMDITabs> strip;
    std::vector<HWND> pages;
    HWND capture = 0;
    POINT cursor{};
    WNDPROC filter = 0, beneathFilter = 0;
    int32_t hostColour = -1;  // what the host's ColorChanged handler answers, -1 nothing

    POINT At(int x, int y) const {
        RECT r;
        GetWindowRect(client, &r);
        return POINT{r.left + x, r.top + y};
    }
    void Mouse(int x, int y, UINT msg) const { DispatchMouseInput(At(x, y), msg); }
    HWND NewPage(const std::string& title) const {
        MDICREATESTRUCTA cs;
        cs.szClass = "MemoPageForm";
        cs.szTitle = title.c_str();
        cs.style = WS_MAXIMIZE;
        return static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
    }
    HWND Active() const { return static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)); }
    int PageIndex(HWND h) const {
        const auto it = std::find(pages.begin(), pages.end(), h);
        return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
    }
};

// One step: what it does, said once, and how it is done to a frame.
struct Op {
    std::string what;
    std::function<void(World&)> apply;
    bool once = false;  // a change of the whole system, not of one frame
};

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoull(v, nullptr, 10);
}

std::string Points(double size) {
    std::ostringstream s;
    s << size << " pt";
    return s.str();
}

std::string Hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

class MemoProperty : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        SetBackend(&quiet_);
        ResetSysColors();
        for (int i = 0; i < COLOR_COUNT; ++i) fixedColours_[static_cast<size_t>(i)] = GetSysColor(i);
        for (const char* name : {"MemoPageForm", "MemoFrame", "MemoScratch"}) {
            WNDCLASSA cls;
            cls.lpszClassName = name;
            RegisterClassA(cls);
        }
        // Page icons, the same handles for both frames: a handle names its pixels.
        for (uint32_t colour : {0xFFCC3322u, 0xFF2255AAu, 0x80FFFFFFu}) {
            std::vector<uint32_t> px(16 * 16, colour);
            for (int i = 0; i < 16; ++i) px[static_cast<size_t>(i * 16 + i)] = 0xFF000000u;
            icons_.push_back(gdi32::CreateIconFromPixels(16, 16, px.data()));
        }
        icons_.push_back(0);
        // One above the other, nowhere overlapping: the pointer finds each frame.
        kept_ = Make(50, false);
        drawn_ = Make(50 + 800, true);
        scratch_ = CreateWindowExA(0, "MemoScratch", "", 0, 0, -2000, kScratchWidth, kBand, 0);
    }
    void TearDown() override {
        for (World* w : {&kept_, &drawn_}) {
            if (w->filter) {
                SetWindowLongA(w->client, GWL_WNDPROC, w->beneathFilter);
                FreeWndProc(w->filter);
            }
            if (w->strip) w->strip->Terminate();
            w->strip.reset();
            DestroyWindow(w->frame);
        }
        DestroyWindow(scratch_);
        for (HICON i : icons_)
            if (i) gdi32::DestroyIcon(i);
        for (const char* name : {"MemoPageForm", "MemoFrame", "MemoScratch"}) UnregisterClassA(name);
        ResetSysColors();
        ReleaseCapture();
        SetBackend(nullptr);
    }

    World Make(int top, bool noMemo) {
        World w;
        w.frame = CreateWindowExA(0, "MemoFrame", "frame", WS_VISIBLE, 100, top, 1100, 700, 0);
        w.client =
            CreateWindowExA(WS_EX_CLIENTEDGE | 0x4, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 60, 800, 500, w.frame);
        host::ControlHost h;
        h.parent = w.frame;
        h.userMode = true;
        w.strip = xsMDITabs::Create(h);
        w.strip->PaintMemo(!noMemo);
        host::PropertyBag empty;
        w.strip->ReadProperties(empty);
        SetWindowPos(w.client, 0, 0, 60, 800, 520, SWP_NOZORDER);
        // The capture passes from frame to frame as the steps alternate
        // between them: the harness's doing, not a loss either strip sees.
        const WNDPROC beneath = GetWindowLongA(w.client, GWL_WNDPROC);
        w.beneathFilter = beneath;
        w.filter = MakeWndProc([beneath](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_CAPTURECHANGED && switchingCapture_) return 0;
            return CallWindowProcA(beneath, h, m, wp, lp);
        });
        SetWindowLongA(w.client, GWL_WNDPROC, w.filter);
        return w;
    }

    // The host's handler answers with a colour of its own while it has one.
    void HookColours(World& w) {
        World* self = &w;
        w.strip->ColorChanged = [self](int32_t& c) {
            if (self->hostColour != -1) c = self->hostColour;
        };
    }

    // What the event loop does when idle, for one frame: the other one's
    // paints wait for its own turn.
    static void Paint(const World& w, bool frame) {
        if (frame) RedrawWindow(w.frame, nullptr, 0, RDW_FRAME | RDW_INVALIDATE);
        for (int round = 0; round < 4; ++round) RedrawWindow(w.frame, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    // The pointer and the capture as this frame left them.
    static void Enter(const World& w) {
        SetCursorPos(w.cursor.x, w.cursor.y);
        switchingCapture_ = true;
        if (w.capture && IsWindow(w.capture))
            SetCapture(w.capture);
        else
            ReleaseCapture();
        switchingCapture_ = false;
    }
    static void Leave(World& w) {
        w.capture = GetCapture();
        GetCursorPos(&w.cursor);
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int Between(int lo, int hi) { return lo > hi ? lo : std::uniform_int_distribution<int>(lo, hi)(rng_); }
    template <typename T, size_t N>
    const T& OneOf(const T (&a)[N]) {
        return a[static_cast<size_t>(Pick(static_cast<int>(N)))];
    }

    int Width() const {
        RECT r;
        GetWindowRect(kept_.client, &r);
        return r.right - r.left;
    }
    int Height() const {
        RECT r;
        GetWindowRect(kept_.client, &r);
        return r.bottom - r.top;
    }

    // Tabs as the last layout placed them.
    int LaidOutTabs() const {
        const xsMDITabs& s = *kept_.strip;
        return static_cast<int>(s.State().laidOut);
    }

    // A point in the client window's coordinates, on a tab, a button, the
    // band or elsewhere, placed from the memo strip's layout (the same in
    // both frames while nothing differs).
    struct Spot {
        int x, y;
        std::string what;
    };
    Spot TabSpot(int t) {
        const xsMDITabs& s = *kept_.strip;
        const RECT r = s.State().Tab(t).rect;
        const int tx = Between(r.left, r.right), ty = Between(std::max<int>(r.top, 0), r.bottom);
        return {tx - s.State().scrollX + 1, ty, "tab " + std::to_string(t)};
    }
    Spot ButtonSpot(int b) {
        const xsMDITabs& s = *kept_.strip;
        const RECT r = b == 1   ? s.State().buttons.scrollLeft
                       : b == 2 ? s.State().buttons.scrollRight
                                : s.State().buttons.close;
        static const char* const names[] = {"", "scroll-left button", "scroll-right button", "close button"};
        return {Between(r.left, r.right) + 1, Between(r.top, r.bottom), names[b]};
    }
    Spot AnySpot() {
        const int tabs = LaidOutTabs();
        switch (Pick(6)) {
            case 0:
            case 1:
                if (tabs > 0) return TabSpot(Between(1, tabs));
                [[fallthrough]];
            case 2: return ButtonSpot(Between(1, 3));
            case 3: return {Between(0, Width()), Between(0, kBand - 1), "band"};
            case 4: return {Between(0, Width()), Between(kBand, kBand + 80), "page area"};
            default: return {Between(-30, Width() + 30), Between(-40, -1), "above the client"};
        }
    }
    static std::string At(const Spot& s) {
        return s.what + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
    }

    Op NextOp() {
        const int pages = static_cast<int>(kept_.pages.size());
        const int tabs = LaidOutTabs();
        // Weights: the pointer does most; pages come and go, the strip is
        // often left empty and often holds more tabs than it shows.
        const int open = pages < 2 ? 14 : pages < 8 ? 9 : pages < 24 ? 5 : 0;
        const int weights[] = {open, 4, 3, 10, 6, 6, 8, 3, 2, 2, 2, 5, 3, 4, 3, 4, 2, 2, 2, 3, 2, 1, 1};
        int roll = Pick(std::accumulate(std::begin(weights), std::end(weights), 0));
        int kind = 0;
        while (roll >= weights[kind]) roll -= weights[kind++];
        switch (kind) {
            case 0: {  // open a page
                if (pages >= 24) return NextOp();
                const std::string title = OneOf(kTitles);
                return {"open page \"" + title + "\"", [title](World& w) {
                            if (HWND h = w.NewPage(title)) w.pages.push_back(h);
                        }};
            }
            case 1: {  // close a page, active or not
                if (pages == 0) return NextOp();
                const int k = Pick(pages);
                return {"close page " + std::to_string(k),
                        [k](World& w) { SendMessageA(w.pages[static_cast<size_t>(k)], WM_CLOSE, 0, 0); }};
            }
            case 2:  // close the active page, as the frame's keys do
                return {"close the active page", [](World& w) {
                            w.strip->CloseActiveTab();
                            w.strip->DrawTabs(w.client);
                        }};
            case 3: {  // a press and release on a tab
                if (tabs == 0) return NextOp();
                const Spot s = TabSpot(Between(1, tabs));
                const UINT up = Pick(4) == 0 ? WM_RBUTTONUP : WM_LBUTTONUP;
                return {"click " + At(s) + (up == WM_RBUTTONUP ? " (right)" : ""), [s, up](World& w) {
                            w.Mouse(s.x, s.y, WM_MOUSEMOVE);
                            if (up == WM_LBUTTONUP) w.Mouse(s.x, s.y, WM_LBUTTONDOWN);
                            w.Mouse(s.x, s.y, up);
                        }};
            }
            case 4: {  // hover
                const Spot s = AnySpot();
                return {"move to " + At(s), [s](World& w) { w.Mouse(s.x, s.y, WM_MOUSEMOVE); }};
            }
            case 5: {  // a press and release on a button
                const Spot s = ButtonSpot(Between(1, 3));
                return {"click " + At(s), [s](World& w) {
                            w.Mouse(s.x, s.y, WM_MOUSEMOVE);
                            w.Mouse(s.x, s.y, WM_LBUTTONDOWN);
                            w.Mouse(s.x, s.y, WM_LBUTTONUP);
                        }};
            }
            case 6: {  // a press or a release alone, anywhere
                const Spot s = AnySpot();
                const UINT msg = Pick(2) ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                return {std::string(msg == WM_LBUTTONDOWN ? "press on " : "release on ") + At(s),
                        [s, msg](World& w) { w.Mouse(s.x, s.y, msg); }};
            }
            case 7: {  // drag a tab to another one
                if (tabs < 2) return NextOp();
                const Spot from = TabSpot(Between(1, tabs)), to = TabSpot(Between(1, tabs));
                const int moves = Between(1, 4);
                return {"drag from " + At(from) + " to " + At(to) + " in " + std::to_string(moves) + " moves",
                        [from, to, moves](World& w) {
                            w.Mouse(from.x, from.y, WM_MOUSEMOVE);
                            w.Mouse(from.x, from.y, WM_LBUTTONDOWN);
                            for (int i = 1; i <= moves; ++i)
                                w.Mouse(from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves,
                                        WM_MOUSEMOVE);
                            w.Mouse(to.x, to.y, WM_LBUTTONUP);
                        }};
            }
            case 8: {  // scroll, as the held buttons do
                const bool right = Pick(2);
                return {right ? "scroll right" : "scroll left", [right](World& w) {
                            if (right)
                                w.strip->ScrollRight();
                            else
                                w.strip->ScrollLeft();
                        }};
            }
            case 9: {
                const int style = Pick(5);
                return {"style " + std::to_string(style), [style](World& w) { w.strip->Style(style); }};
            }
            case 10: {
                const bool on = Pick(2);
                return {std::string("icons ") + (on ? "on" : "off"), [on](World& w) { w.strip->DrawIcons(on); }};
            }
            case 11: {  // a new caption, or the same letters the other way round
                if (pages == 0) return NextOp();
                const int k = Pick(pages);
                if (Pick(3) == 0)
                    return {"caption of page " + std::to_string(k) + " reversed", [k](World& w) {
                                const HWND page = w.pages[static_cast<size_t>(k)];
                                std::u16string text = GetWindowTextW(page);
                                std::reverse(text.begin(), text.end());
                                SetWindowTextW(page, text);
                            }};
                const std::string title = OneOf(kTitles);
                return {"caption of page " + std::to_string(k) + " \"" + title + "\"",
                        [k, title](World& w) { SetWindowTextA(w.pages[static_cast<size_t>(k)], title); }};
            }
            case 12: {  // system colours
                if (Pick(4) == 0)
                    return {"system colours back to the fixed table",
                            [this](World&) {
                                std::array<int, COLOR_COUNT> which{};
                                for (int i = 0; i < COLOR_COUNT; ++i) which[static_cast<size_t>(i)] = i;
                                SetSysColors(COLOR_COUNT, which.data(), fixedColours_.data());
                            },
                            true};
                static const int used[] = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_APPWORKSPACE, COLOR_HIGHLIGHT,
                                           COLOR_BTNFACE, COLOR_BTNSHADOW,  COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
                                           COLOR_3DLIGHT, COLOR_GRAYTEXT};
                std::vector<int> which;
                std::vector<COLORREF> values;
                std::string what = "system colours";
                for (int n = Between(1, 4); n > 0; --n) {
                    which.push_back(Pick(4) ? OneOf(used) : Pick(COLOR_COUNT));
                    values.push_back(RGB(Pick(256), Pick(256), Pick(256)));
                    what += " " + std::to_string(which.back()) + "=" + Hex(values.back());
                }
                return {what,
                        [which, values](World&) {
                            SetSysColors(static_cast<int>(which.size()), which.data(), values.data());
                        },
                        true};
            }
            case 13: {  // the font: a new one, or a property of the one the strip has
                const int part = Pick(6);
                if (part == 0) {
                    const std::string face = OneOf(kFaces);
                    const double size = OneOf(kSizes);
                    const bool bold = Pick(2), underline = Pick(3) == 0;
                    return {
                        "font " + face + " " + Points(size) + (bold ? " bold" : "") + (underline ? " underlined" : ""),
                        [face, size, bold, underline](World& w) {
                            auto f = std::make_shared<StdFont>();
                            f->Name(face);
                            f->Size(size);
                            f->Bold(bold);
                            f->Underline(underline);
                            w.strip->Font(f);
                        }};
                }
                if (part == 1) {
                    const double size = OneOf(kSizes);
                    return {"font size " + Points(size), [size](World& w) { w.strip->Font()->Size(size); }};
                }
                if (part == 2) {
                    const std::string face = OneOf(kFaces);
                    return {"font name " + face, [face](World& w) { w.strip->Font()->Name(face); }};
                }
                const bool on = Pick(2);
                static const char* const names[] = {"", "", "", "bold", "underline", "italic"};
                return {std::string("font ") + names[part] + (on ? " on" : " off"), [part, on](World& w) {
                            StdFont& f = *w.strip->Font();
                            if (part == 3)
                                f.Bold(on);
                            else if (part == 4)
                                f.Underline(on);
                            else
                                f.Italic(on);
                        }};
            }
            case 14: {  // the client's size: both sides, or one of them
                const int part = Pick(3);
                const int width = part == 2 ? Width() : OneOf(kWidths), height = part == 1 ? Height() : OneOf(kHeights);
                return {"client size " + std::to_string(width) + " x " + std::to_string(height),
                        [width, height](World& w) { SetWindowPos(w.client, 0, 0, 60, width, height, SWP_NOZORDER); }};
            }
            case 15: {  // a page's icon
                if (pages == 0) return NextOp();
                const int k = Pick(pages), i = Pick(static_cast<int>(icons_.size()));
                const HICON icon = icons_[static_cast<size_t>(i)];
                const WPARAM which = Pick(2) ? ICON_SMALL : ICON_BIG;
                return {
                    "icon " + std::to_string(i) + (which == ICON_BIG ? " (big)" : "") + " on page " + std::to_string(k),
                    [k, icon, which](World& w) {
                        SendMessageA(w.pages[static_cast<size_t>(k)], WM_SETICON, which, static_cast<LPARAM>(icon));
                    }};
            }
            case 16: {  // the focus rectangle and the frame's activation
                const bool focus = Pick(2), active = Pick(2);
                return {std::string("focus rectangle ") + (focus ? "on" : "off") + ", frame " +
                            (active ? "active" : "inactive"),
                        [focus, active](World& w) {
                            w.strip->ShowFocusRect(focus);
                            SendMessageA(w.frame, WM_ACTIVATE, active ? WA_ACTIVE : 0, 0);
                        }};
            }
            case 17: {  // the host answers ColorChanged with a colour of its own, or stops
                static const int32_t answers[] = {-1, -1, 0x3366CC, 0xFFFFFF, static_cast<int32_t>(0x8000000C)};
                const int32_t c = OneOf(answers);
                return {"host colour " + (c == -1 ? std::string("none") : Hex(static_cast<uint32_t>(c))),
                        [c](World& w) { w.hostColour = c; }};
            }
            case 18: {  // a page chosen by the keys
                if (pages == 0) return NextOp();
                const int k = Pick(pages);
                return {"select page " + std::to_string(k),
                        [k](World& w) { w.strip->SelectTab(w.pages[static_cast<size_t>(k)]); }};
            }
            case 19:  // the frame repaints
                return {"frame repaint",
                        [](World& w) { RedrawWindow(w.frame, nullptr, 0, RDW_FRAME | RDW_INVALIDATE); }};
            case 20: {  // something else draws on the client window, often over the frame lines
                const int x = Pick(3) ? (Pick(2) ? Between(0, 3) : Width() - Between(1, 4)) : Between(0, Width());
                const int y = Pick(3) ? Between(kBand - 4, kBand + 2) : Between(0, std::max(Height() - 1, 0));
                const int w = Between(1, 3), h = Between(1, 3);
                const COLORREF c = RGB(Pick(256), Pick(256), Pick(256));
                return {"a " + std::to_string(w) + " x " + std::to_string(h) + " patch " + Hex(c) + " drawn at (" +
                            std::to_string(x) + ", " + std::to_string(y) + ")",
                        [x, y, w, h, c](World& world) {
                            HDC dc = gdi32::GetWindowDC(world.client);
                            for (int i = 0; i < w * h; ++i) gdi32::SetPixel(dc, x + i % w, y + i / w, c);
                            gdi32::ReleaseDC(world.client, dc);
                        }};
            }
            case 21:  // the client's background erased
                return {"client erased", [](World& w) { InvalidateRect(w.client, nullptr, TRUE); }};
            default:  // every page closed, the last first
                return {"close every page", [](World& w) {
                            for (auto it = w.pages.rbegin(); it != w.pages.rend(); ++it)
                                SendMessageA(*it, WM_CLOSE, 0, 0);
                        }};
        }
    }

    // The tab-row surface, copied where it can be read.
    std::vector<uint32_t> TabRow(const World& w) {
        const CMemoryDC& t = *w.strip->TabRowSurface();
        const int width = std::min(t.Width(), kScratchWidth), height = std::min(t.Height(), kBand);
        std::vector<uint32_t> px;
        if (width <= 0 || height <= 0 || !t.hDc()) return px;
        HDC dc = gdi32::GetWindowDC(scratch_);
        gdi32::BitBlt(dc, 0, 0, width, height, t.hDc(), 0, 0, gdi32::SRCCOPY);
        gdi32::ReleaseDC(scratch_, dc);
        const auto s = GetWindowSurface(scratch_);
        for (int y = 0; y < height; ++y) px.insert(px.end(), s->Row(y), s->Row(y) + width);
        return px;
    }

    // Empty when both frames look and stand the same; else the first difference.
    std::string Difference() {
        const xsMDITabs &a = *kept_.strip, &b = *drawn_.strip;
        const auto sa = GetWindowSurface(kept_.client), sb = GetWindowSurface(drawn_.client);
        if (sa->width != sb->width || sa->height != sb->height) return "client window sizes differ";
        for (int y = 0; y < sa->height; ++y) {
            const uint32_t *ra = sa->Row(y), *rb = sb->Row(y);
            if (std::equal(ra, ra + sa->width, rb)) continue;
            const int x = static_cast<int>(std::mismatch(ra, ra + sa->width, rb).first - ra);
            return std::string(y < kBand ? "band" : "client window") + " pixel (" + std::to_string(x) + ", " +
                   std::to_string(y) + "): " + Hex(ra[x]) + " with the memo, " + Hex(rb[x]) + " drawn afresh";
        }
        if (a.TabRowSurface()->Width() != b.TabRowSurface()->Width() ||
            a.TabRowSurface()->Height() != b.TabRowSurface()->Height())
            return "tab-row surface sizes differ";
        const auto ta = TabRow(kept_), tb = TabRow(drawn_);
        if (ta != tb) {
            const size_t i = static_cast<size_t>(std::mismatch(ta.begin(), ta.end(), tb.begin()).first - ta.begin());
            const size_t w = static_cast<size_t>(std::min(a.TabRowSurface()->Width(), kScratchWidth));
            return "tab-row pixel (" + std::to_string(i % w) + ", " + std::to_string(i / w) + "): " + Hex(ta[i]) +
                   " with the memo, " + Hex(tb[i]) + " drawn afresh";
        }
        {
            const StripState sa = a.State(), sb = b.State();
            if (sa.tabs.size() != sb.tabs.size()) return "tab counts differ";
            for (size_t i = 0; i < sa.tabs.size(); ++i)
                if (sa.tabs[i].rect != sb.tabs[i].rect) return "tab rectangles differ";
        }
        if (a.State().scrollX != b.State().scrollX) return "scroll positions differ";
        if (a.State().hotButton != b.State().hotButton || a.State().pressedButton != b.State().pressedButton)
            return "button states differ";
        if (a.State().dragTab != b.State().dragTab || a.State().dragWait != b.State().dragWait) return "drags differ";
        if (a.State().tabs.size() != b.State().tabs.size()) return "tab counts differ";
        for (size_t i = 1; i <= a.State().tabs.size(); ++i)
            if (kept_.PageIndex(a.State().Tab(i).hwnd) != drawn_.PageIndex(b.State().Tab(i).hwnd))
                return "tab orders differ at tab " + std::to_string(i);
        if (kept_.PageIndex(kept_.Active()) != drawn_.PageIndex(drawn_.Active())) return "active pages differ";
        return {};
    }

    QuietBackend quiet_;
    std::array<COLORREF, COLOR_COUNT> fixedColours_{};
    std::vector<HICON> icons_;
    World kept_, drawn_;  // the memo at work, and a strip drawing everything every pass
    static inline bool switchingCapture_ = false;
    HWND scratch_ = 0;
    std::mt19937_64 rng_;
};

TEST_P(MemoProperty, KeptRowAndFrameLinesLookLikeDrawingEverything) {
    const int style = GetParam();
    const uint64_t seed = EnvNumber("QHF_MEMO_SEED", 0x51A7E0 + static_cast<uint64_t>(style));
    const uint64_t steps = EnvNumber("QHF_MEMO_STEPS", 150);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QHF_MEMO_SEED), starting style " + std::to_string(style));
    rng_.seed(seed);
    HookColours(kept_);
    HookColours(drawn_);
    for (World* w : {&kept_, &drawn_}) w->strip->Style(style);
    // Painting is owed to every window made so far; after this, each step
    // flushes only what it asked for itself.
    FlushPaints();
    ASSERT_EQ(Difference(), "");
    std::deque<std::string> recent;
    for (uint64_t step = 1; step <= steps; ++step) {
        const Op op = NextOp();
        // Now and then several steps come before the event loop is idle
        // and paints what they asked for; often the frame's own painting
        // (its caption, its activation) has the strip drawn again as well.
        const bool idle = Pick(3) != 0, frame = Pick(2) != 0;
        for (World* w : {&kept_, &drawn_}) {
            Enter(*w);
            if (!op.once || w == &kept_) op.apply(*w);
            if (idle) Paint(*w, frame);
            Leave(*w);
        }
        for (World* w : {&kept_, &drawn_})
            w->pages.erase(std::remove_if(w->pages.begin(), w->pages.end(), [](HWND h) { return !IsWindow(h); }),
                           w->pages.end());
        recent.push_back(op.what);
        if (recent.size() > 8) recent.pop_front();
        const std::string diff = Difference();
        if (!diff.empty()) {
            std::string before;
            for (const std::string& r : recent) before += "\n  " + r;
            FAIL() << "step " << step << " (" << op.what << "), style " << kept_.strip->Style() << ": " << diff
                   << "\nseed " << seed << ", the last steps:" << before;
        }
        ASSERT_EQ(kept_.pages.size(), drawn_.pages.size()) << "step " << step << " (" << op.what << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(StartingStyles, MemoProperty, ::testing::Range(0, 5),
                         [](const auto& info) { return "style" + std::to_string(info.param); });

}  // namespace
