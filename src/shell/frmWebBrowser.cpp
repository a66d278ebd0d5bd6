#include "shell/frmWebBrowser.h"

#include <glib.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "browser/view_accessible.h"
#include "platform/swallowed.h"
#include "platform/user32.h"
#include "platform/utf.h"
#include "shell/frmMain.h"

using namespace user32;

void frmWebBrowser::EnsureClass() {
    static bool done = [] {
        WNDCLASSA wc;
        wc.lpszClassName = kClassName;
        wc.lpfnWndProc = MakeWndProc(&frmWebBrowser::WndProc);
        RegisterClassA(wc);
        return true;
    }();
    (void)done;
}

frmWebBrowser::frmWebBrowser(frmMain& main, std::string asked) : m_URL(std::move(asked)), main_(main) {
    EnsureClass();
    MDICREATESTRUCTA cs;
    cs.szClass = kClassName;
    cs.szTitle = kLoadingCaption;
    cs.cx = 312;  // design client size 4680 × 3075 twips
    cs.cy = 205;
    cs.lParam = reinterpret_cast<LPARAM>(this);
    // The window is made, shown and activated here; its browser control is
    // made while it is created, so activation already finds it.
    const LRESULT h = SendMessageA(main.MdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (h && !WebBrowser1) DestroyWindow(static_cast<HWND>(h));
    if (!h || !WebBrowser1) throw std::runtime_error("无法打开新的网页窗口");
    hwnd_ = static_cast<HWND>(h);
}

frmWebBrowser::~frmWebBrowser() {
    burstEnd_.Cancel();
    if (WebBrowser1) {
        WebBrowser1->NavigateComplete2 = nullptr;
        WebBrowser1->DocumentComplete = nullptr;
        WebBrowser1->ZoomWheel = nullptr;
        WebBrowser1->WindowClosing = nullptr;
        WebBrowser1->BeforeNavigate2 = nullptr;
        WebBrowser1->NewWindow2 = nullptr;
        WebBrowser1->StatusTextChange = nullptr;
        WebBrowser1->TitleChange = nullptr;
        WebBrowser1->MemoryReport = nullptr;
        WebBrowser1->ProcessEnded = nullptr;
        WebBrowser1->NewPageForLink = nullptr;
        WebBrowser1->CommandStateChange = nullptr;
        WebBrowser1->ProgressChange = nullptr;
    }
    if (IsWindow(hwnd_)) {
        SetWindowLongA(hwnd_, GWL_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

std::string frmWebBrowser::Caption() const { return GetWindowTextA(hwnd_); }

std::string frmWebBrowser::Title() const {
    std::string caption = Caption();
    return caption == kLoadingCaption ? std::string() : caption;
}

void frmWebBrowser::Maximize() { ShowWindow(hwnd_, SW_MAXIMIZE); }

void frmWebBrowser::OnCreate(HWND h) {
    hwnd_ = h;
    WebBrowser1 = gtkui::WebBrowser::Create(h);
    if (!WebBrowser1) return;
    WebBrowser1->BeforeNavigate2 = [this](const std::string& u) { WebBrowser1_BeforeNavigate2(u); };
    WebBrowser1->NewWindow2 = [this](std::shared_ptr<gtkui::WebBrowser>& pp, bool& cancel) {
        WebBrowser1_NewWindow2(pp, cancel);
    };
    WebBrowser1->StatusTextChange = [this](const std::string& t) { WebBrowser1_StatusTextChange(t); };
    WebBrowser1->TitleChange = [this](const std::string& t) { WebBrowser1_TitleChange(t); };
    WebBrowser1->NavigateComplete2 = [this](const std::string& u) { WebBrowser1_NavigateComplete2(u); };
    WebBrowser1->ZoomWheel = [this](int direction) { main_.ZoomPage(*WebBrowser1, direction); };
    // Closed from the loop, not from inside the engine's signal.
    WebBrowser1->WindowClosing = [this] { PostMessageA(hwnd_, WM_CLOSE, 0, 0); };
    WebBrowser1->DocumentComplete = [this](const std::string& u) { WebBrowser1_DocumentComplete(u); };
    WebBrowser1->MemoryReport = [this](const gtkui::PageMemoryReport& r) { WebBrowser1_MemoryReport(r); };
    WebBrowser1->NewPageForLink = [this](const std::string& u, bool background) {
        main_.RunCommand([&] {
            if (main_.RoomForPage()) main_.NewPage(u, background);
        });
    };
    // What was typed into the page comes back with it after 刷新.
    WebBrowser1->ProcessEnded = [this] { putBackTyped_ = true; };
    // The button bar and the status bar follow the page the user looks at.
    WebBrowser1->CommandStateChange = [this](int, bool) {
        if (IsActive()) main_.ShowNavigationState(WebBrowser1.get());
    };
    WebBrowser1->ProgressChange = [this](double) {
        if (IsActive()) main_.ShowNavigationState(WebBrowser1.get());
    };
}

LRESULT frmWebBrowser::WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
        auto* self = reinterpret_cast<frmWebBrowser*>(cs->lpCreateParams);
        SetWindowLongA(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->OnCreate(h);
        return 0;
    }
    auto* self = reinterpret_cast<frmWebBrowser*>(GetWindowLongA(h, GWL_USERDATA));
    switch (m) {
        case WM_MDIACTIVATE:
            if (self && static_cast<HWND>(l) == h) {
                self->Form_Activate();
                self->main_.PageActivated(*self);
                // The page the user now looks at has the keyboard, unless
                // they are typing an address or going through the tabs.
                if (!self->main_.isEditUrl && !HasNonClientFocus(GetParent(h))) SetFocus(h);
            }
            break;
        case WM_SETFOCUS:
            // A page window passes the keyboard on to its page.
            if (self && self->WebBrowser1 && IsWindow(self->WebBrowser1->hWnd())) SetFocus(self->WebBrowser1->hWnd());
            return 0;
        case WM_SIZE:
            if (self) {
                const LRESULT r = DefWindowProcA(h, m, w, l);
                self->Form_Resize();
                return r;
            }
            break;
        case WM_QUERYTITLE:
            // While the caption says "Loading...", the page goes by the
            // address it opens (tips, assistive technology).
            // A page named by its address is named so that its site shows.
            if (self && (self->Caption() == kLoadingCaption || self->Caption() == self->m_URL) &&
                !self->m_URL.empty()) {
                *reinterpret_cast<std::u16string*>(l) = utf::Utf8ToUtf16(AddressName(self->m_URL));
                return TRUE;
            }
            break;
        case WM_DESTROY:
            // The page is still there: its record goes to the reopen stack.
            if (self) self->lastRecord_ = self->Record();
            break;
        case WM_NCDESTROY: {
            const LRESULT r = DefWindowProcA(h, m, w, l);
            if (self) self->main_.PageClosed(h);  // the frame lets the page go
            return r;
        }
        default: break;
    }
    return DefWindowProcA(h, m, w, l);
}

bool frmWebBrowser::IsActive() const { return main_.ActiveHwnd == hwnd_; }

void frmWebBrowser::Form_Activate() {
    main_.ActiveHwnd = hwnd_;
    if (main_.AddressFollowsPage()) main_.SetText1(m_URL);
    main_.ActiveWeb = WebBrowser1;
    // The status bar always tells the state of the page the user looks at.
    main_.ShowPageStatus(m_status);
    main_.ShowNavigationState(WebBrowser1.get());
    // A page brought back from the last run loads when it is first shown.
    if (!main_.restoring_) LoadPending();
}

void frmWebBrowser::Form_Resize() {
    if (!WebBrowser1 || !IsWindow(WebBrowser1->hWnd())) return;
    RECT cr;
    GetClientRect(hwnd_, &cr);
    MoveWindow(WebBrowser1->hWnd(), 0, 0, cr.right, cr.bottom, TRUE);
}

void frmWebBrowser::WebBrowser1_BeforeNavigate2(const std::string&) {
    // A navigation that is only asked for (by the page, by any of its frames)
    // says nothing about what the page shows: a hidden frame pointed at a
    // login page must not put that address over the page. The address is
    // taken when a top-level document commits (NavigateComplete2).
}

void frmWebBrowser::WebBrowser1_NavigateComplete2(const std::string& URL) {
    m_URL = URL;
    if (IsActive() && main_.AddressFollowsPage()) main_.SetText1(m_URL);
    if (IsActive()) main_.ShowFrameTitle();
    main_.ZoomBySite().Apply(*WebBrowser1);
    main_.SessionChanged();
    // History keeps the documents the user is shown, not the notices shown in their place.
    if (main_.Places() && !WebBrowser1->ShowingNotice()) main_.Places()->Visited(URL, g_get_real_time());
    if (IsActive()) main_.UpdateStar();
}

void frmWebBrowser::WebBrowser1_NewWindow2(std::shared_ptr<gtkui::WebBrowser>& ppDisp, bool& Cancel) {
    const gint64 now = g_get_monotonic_time();
    while (!recentPopups_.empty() && now - recentPopups_.front() > kStormSeconds * G_USEC_PER_SEC)
        recentPopups_.pop_front();
    if (recentPopups_.size() >= static_cast<size_t>(kStormLimit) || main_.PageHandles().size() >= main_.pageLimit) {
        Cancel = true;
        RefusedPopup();
        return;
    }
    recentPopups_.push_back(now);
    try {
        frmWebBrowser& page = main_.NewPage("about:blank");
        ppDisp = page.WebBrowser1->Application();
    } catch (const std::exception&) {
        diag::TellSwallowed("a page's request for a new window");
        Cancel = true;  // the request is dropped; the opener goes on
    }
}

void frmWebBrowser::WebBrowser1_StatusTextChange(const std::string& Text) {
    m_status = Text;
    if (IsActive()) main_.ShowPageStatus(Text);
}

void frmWebBrowser::RefusedPopup() {
    // One notice for a whole burst, with its count, once the page has been
    // quiet for a moment; it stays this page's status. The user mostly looks
    // at another page then (one the burst opened): it is told there too, for
    // a moment, naming the page that asked.
    ++refusedPopups_;
    burstEnd_.After(kBurstQuietMs, [this] {
        const std::string windows = "打开另外 " + std::to_string(std::exchange(refusedPopups_, 0)) + " 个新窗口";
        WebBrowser1_StatusTextChange("已阻止这个网页" + windows);
        if (IsActive()) return;
        const std::string name = Title().empty() ? m_URL : Title();
        main_.FlashStatus("已阻止网页“" + DisplayText(name) + "”" + windows);
    });
}

void frmWebBrowser::WebBrowser1_TitleChange(const std::string& Text) {
    SetWindowTextA(hwnd_, Text);
    // The page as a screen reader names it when it takes the keyboard.
    // A page without a document of its own yet keeps the address it was asked to open.
    if (!WebBrowser1->LocationURL().empty()) m_URL = WebBrowser1->LocationURL();
    if (WebKitWebView* view = WebBrowser1->View())
        gtkui::NameViewAccessible(view, Text == m_URL ? AddressName(Text) : DisplayText(Text));
    if (IsActive() && main_.AddressFollowsPage()) main_.SetText1(m_URL);
    if (IsActive()) main_.ShowFrameTitle();
    main_.SessionChanged();
    if (main_.Places() && Text != m_URL && !WebBrowser1->ShowingNotice()) main_.Places()->Titled(m_URL, Text);
}

void frmWebBrowser::WebBrowser1_DocumentComplete(const std::string& URL) {
    main_.Find().PageLoaded(WebBrowser1);
    // The notice of a dead page is no document of the page's own.
    if (!WebBrowser1->CrashedAddress().empty()) return;
    if (const auto at = std::exchange(putBackScroll_, std::nullopt); at && (at->first || at->second))
        WebBrowser1->RunInMemoryWorld(gtkui::ScrollScript(at->first, at->second));
    if (std::exchange(putBackTyped_, false)) PutBackTypedText(URL);
}

void frmWebBrowser::PutBackTypedText(const std::string& URL) {
    const session::TypedText* kept = session::TypedTextFor(memory_, URL);
    if (!kept || kept->fields.empty()) return;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const session::TypedField& f : kept->fields) fields.emplace_back(f.key, f.value);
    std::weak_ptr<gtkui::WebBrowser> web = WebBrowser1;
    const HWND h = hwnd_;
    frmMain& main = main_;
    WebBrowser1->RunInMemoryWorld(gtkui::PutBackScript(fields), [web, h, &main](bool ok, const std::string& filled) {
        frmWebBrowser* self = main.PageByHandle(h);
        if (!ok || !self || web.lock() != self->WebBrowser1 || filled.empty() || filled == "0") return;
        // The program's own word: it holds the status bar for a while.
        const std::string said = "已恢复未发送的文字";
        self->m_status = said;
        if (self->IsActive()) main.Notice(said);
    });
}

void frmWebBrowser::WebBrowser1_MemoryReport(const gtkui::PageMemoryReport& report) {
    using Kind = gtkui::PageMemoryReport::Kind;
    bool changed = false;
    switch (report.kind) {
        case Kind::Typed: changed = session::KeepTypedText(memory_, report.address, report.key, report.value); break;
        case Kind::Sent: changed = session::ForgetTypedText(memory_, report.address, report.keys); break;
        case Kind::Scrolled:
            changed = memory_.scrollX != report.x || memory_.scrollY != report.y;
            memory_.scrollX = report.x;
            memory_.scrollY = report.y;
            break;
    }
    if (changed) main_.SessionChanged();
}

void frmWebBrowser::ForgetTypedText() {
    memory_.typed.clear();
    if (pending_) pending_->typed.clear();
    putBackTyped_ = false;
}

session::PageRecord frmWebBrowser::Record() const {
    if (pending_) return *pending_;
    session::PageRecord r = memory_;
    r.address = m_URL;
    r.title = Title();
    if (WebBrowser1 && !WebBrowser1->IsClosed()) {
        r.state = WebBrowser1->SessionState();
        r.zoomPercent = static_cast<int>(std::lround(WebBrowser1->ZoomLevel() * 100.0));
    }
    return r;
}

void frmWebBrowser::Restore(const session::PageRecord& record, bool now) {
    pending_ = record;
    m_URL = record.address;
    SetWindowTextA(hwnd_,
                   record.title.empty() ? (record.address.empty() ? kLoadingCaption : record.address) : record.title);
    if (IsActive() && main_.AddressFollowsPage()) main_.SetText1(m_URL);
    if (IsActive()) main_.ShowFrameTitle();
    if (now) LoadPending();
}

void frmWebBrowser::LoadPending() {
    if (!pending_ || !WebBrowser1) return;
    const session::PageRecord r = std::move(*pending_);
    pending_.reset();
    memory_.typed = r.typed;
    memory_.scrollX = r.scrollX;
    memory_.scrollY = r.scrollY;
    putBackTyped_ = !r.typed.empty();
    putBackScroll_ = std::make_pair(r.scrollX, r.scrollY);
    WebBrowser1->RestoreSession(r.state, r.address.empty() ? "about:blank" : r.address);
    // After the view it loads in is settled (a page of its site may have lent its process).
    if (r.zoomPercent > 0) WebBrowser1->SetZoomLevel(r.zoomPercent / 100.0);
}
