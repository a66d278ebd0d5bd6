#include "shell/frmMain.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "browser/base/own_pages.h"
#include "browser/clear_data.h"
#include "browser/desktop_files.h"
#include "browser/downloads.h"
#include "browser/own_pages_handler.h"
#include "browser/site.h"
#include "browser/web_engine.h"
#include "platform/swallowed.h"
#include "platform/user32.h"
#include "shell/frame_panes.h"
#include "shell/frmAbout.h"
#include "shell/frmWebBrowser.h"
#include "shell/gtk/message_box.h"

using namespace user32;

namespace {
// Twips of the design, 15 to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
}  // namespace

frmMain::frmMain(std::string root) : root_(std::move(root)) {
    // Every store of the data folder tells its failed writes to one reporter.
    using losses::Kind;
    losses_ = std::make_unique<losses::Reporter>(gtkui::WebEngineDataDir());
    losses_->onTold = [this](const std::string& text) { TellLoss(text); };
    auto lost = [this](Kind kind, std::string file) {
        return [this, kind, file](const std::string& why) { losses_->Failed(kind, file, why); };
    };
    host_ = std::make_unique<gtkui::FrameHost>(kCaption);
    host_->SetIcon("/cn/qinghefang/browser/art/app-icon.png");
    place_ = std::make_unique<FramePlace>(*host_, gtkui::WebEngineDataDir() + "/window-place");
    place_->onWriteFailed = lost(Kind::WindowPlace, gtkui::WebEngineDataDir() + "/window-place");
    // The engine keeps the logins in the data folder and tells nothing when it cannot.
    gtkui::WebEngineOnLoginsChanged([this] { losses_->LoginsChanged(g_get_monotonic_time()); });
    BuildMenus();
    host_->onGo = [this] { RunCommand([this] { Go(); }); };
    host_->onAddressFocus = [this](bool focused) {
        isEditUrl = focused;
        addressEditEnded_ = focused;
        if (focused || !addressStale_) return;
        addressStale_ = false;
        if (frmWebBrowser* p = PageByHandle(ActiveHwnd)) SetText1(p->m_URL);
    };
    host_->onAddressEdited = [this] { addressEditEnded_ = false; };
    host_->onKey = [this](unsigned keyval, unsigned state) { return KeyPress(keyval, state); };
    const std::string zoomFile = gtkui::WebEngineDataDir() + "/zoom-levels";
    zoom_ = std::make_unique<SiteZoom>(zoomFile, lost(Kind::Zoom, zoomFile));
    find_ = std::make_unique<FindInPage>(*host_);
    host_->onResize = [this](int w) { Form_Resize(w); };
    // The tab strip is created with the frame and loads its (empty) store:
    // every property at its default, style 4 with icons.
    host::ControlHost tabHost;
    tabHost.parent = host_->Frame();
    tabHost.userMode = true;
    xsMDITabs1 = xsMDITabs::Create(tabHost);
    xsMDITabs1->aboutHandler = [this] { frmAbout::Show(nullptr, root_); };
    xsMDITabs1->ReadProperties(tabProperties);
    // A tab dragged to another place ends with a click on the tab strip.
    xsMDITabs1->TabClick = [this](HWND&, int16_t& button, int32_t&, int32_t&) {
        SessionChanged();
        if (button == 2) ShowPageList();
    };
    xsMDITabs1->TabBarClick = [this](int16_t& button, int32_t&, int32_t&) {
        if (button == 2) ShowPageList();
    };
    Form_Load();
}

frmMain::~frmMain() {
    // What the last writes lose is told on stderr only: the frame goes.
    losses_->onTold = nullptr;
    gtkui::WebEngineOnLoginsChanged({});
    gtkui::SetOwnPagesPlaces(nullptr);
    gtkui::SetOwnPagesActions({});
    gtkui::SetDownloadEvents({});
    // Closing the frame is a normal end: the session says so, and the pages
    // go with the frame, not onto the reopen stack.
    closing_ = true;
    if (session_) session_->EndNormally();
    flashEnd_.Cancel();
    noticeEnd_.Cancel();
    frmAbout::Unload();
    if (xsMDITabs1) xsMDITabs1->Terminate();
    // Closing the frame closes every page window with it.
    pages_.clear();
    find_.reset();
    ActiveWeb.reset();
    place_.reset();
    host_.reset();
}

void frmMain::BuildMenus() {
    GtkWidget* file = host_->AddTopMenu("文件");
    fileItems_[1] = host_->AddMenuItem(file, "新建空白页", [this] { mFiles_Click(1); });
    host_->AddMenuSeparator(file);
    fileItems_[3] = host_->AddMenuItem(file, "退出", [this] { mFiles_Click(3); });
    // After the designed entries: the program's own pages.
    host_->AddMenuSeparator(file);
    GtkWidget** items[] = {&historyItem_, &favouritesItem_, &downloadsItem_};
    for (size_t i = 0; i < std::size(kOwnPages); ++i) *items[i] = AddOwnPageItem(file, kOwnPages[i]);
    clearItem_ = host_->AddMenuItem(file, "清除浏览数据…", [this] { RunKeyCommand({FrameCommand::ClearData}); });

    GtkWidget* menus[4] = {};  // the open menu at each depth
    for (const SectionMenuEntry& e : SectionMenuTable()) {
        GtkWidget* parent = e.depth > 1 ? menus[e.depth - 1] : nullptr;
        switch (e.kind) {
            case MenuKind::Top: menus[1] = host_->AddTopMenu(e.caption); break;
            case MenuKind::Submenu: menus[e.depth] = host_->AddSubmenu(parent, e.caption); break;
            case MenuKind::Separator: host_->AddMenuSeparator(parent); break;
            case MenuKind::Leaf: {
                const SectionMenuEntry* entry = &e;
                GtkWidget* item = host_->AddMenuItem(
                    parent, e.caption, [this, entry] { RunCommand([this, entry] { mSection_Click(*entry); }); });
                sectionItems_.push_back({entry, item});
                break;
            }
        }
    }

    BuildButtons();
}

void frmMain::BuildButtons() {
    // The bar in its order; a separator where a group ends.
    struct Button {
        ToolButton button;
        const char* caption;  // null: a separator
        const char* image;
    };
    using B = ToolButton;
    static constexpr Button kButtons[] = {{B::Back, "后退", "tb-back"},     {B::Forward, "前进", "tb-forward"},
                                          {B::Stop, "停止", "tb-stop"},     {B::Refresh, "刷新", "tb-refresh"},
                                          {B::Home, "主页", "tb-home"},     {B::Home, nullptr, nullptr},
                                          {B::Search, "搜索", "tb-search"}, {B::Shop, "购物", "tb-shop"},
                                          {B::Shop, nullptr, nullptr},      {B::About, "关于", "tb-about"}};
    for (const Button& b : kButtons) {
        if (!b.caption) {
            host_->AddToolSeparator();
            continue;
        }
        const ToolButton which = b.button;
        GtkWidget* button =
            host_->AddToolButton(b.caption, std::string("/cn/qinghefang/browser/art/") + b.image + ".png",
                                 [this, which] { Toolbar1_ButtonClick(which); });
        if (which == B::Back) backButton_ = button;
        if (which == B::Forward) forwardButton_ = button;
    }
    ShowNavigationState(nullptr);
}

void frmMain::ShowNavigationState(const gtkui::WebBrowser* web) {
    const bool open = web && !web->IsClosed();
    gtkui::ButtonBar::SetEnabled(backButton_, open && web->CanGoBack());
    gtkui::ButtonBar::SetEnabled(forwardButton_, open && web->CanGoForward());
    host_->SetProgress(open ? web->Progress() : -1);
}

void frmMain::mSection_Click(const SectionMenuEntry& entry) {
    if (RoomForPage()) NewPage(root_ + entry.path);
}

size_t frmMain::DefaultPageLimit() { return gtkui::WebEngineHardwareAcceleration() ? kMaxCompositedPages : kMaxPages; }

bool frmMain::RoomForPage() {
    const size_t open = PageHandles().size();
    if (open < pageLimit) return true;
    SetStatusBar1SimpleText("已打开 " + std::to_string(open) + " 个网页，已达上限；请先关闭一些网页");
    return false;
}

void frmMain::Toolbar1_ButtonClick(int Index) {
    using B = ToolButton;
    for (B b : {B::Back, B::Forward, B::Stop, B::Refresh, B::Home, B::Search, B::Shop, B::About})
        if (static_cast<int>(b) == Index) Toolbar1_ButtonClick(b);
}

void frmMain::Toolbar1_ButtonClick(ToolButton button) {
    // A failure of a button's action is let go (the click has no effect), and told.
    try {
        switch (button) {
            case ToolButton::Back:
                if (ActiveWeb) ActiveWeb->GoBack();
                break;
            case ToolButton::Forward:
                if (ActiveWeb) ActiveWeb->GoForward();
                break;
            case ToolButton::Stop:
                if (ActiveWeb) ActiveWeb->Stop();
                break;
            case ToolButton::Refresh:
                if (ActiveWeb) ActiveWeb->Refresh();
                break;
            case ToolButton::Home:
            case ToolButton::Shop:
                if (RoomForPage()) NewPage(root_);
                break;
            case ToolButton::Search:
                if (RoomForPage()) NewPage(kSearchPage);
                break;
            case ToolButton::About: frmAbout::Show(host_->Window(), root_); break;
        }
    } catch (const std::exception&) {
        diag::TellSwallowed("a button of the button bar");
    }
}

void frmMain::Form_Load() {
    const std::string placesFile = gtkui::WebEngineDataDir() + "/places.sqlite";
    places_ = std::make_unique<places::PlacesKeeper>(placesFile);
    places_->onWriteFailed = [this, placesFile](const std::string& why) {
        losses_->Failed(losses::Kind::Places, placesFile, why);
    };
    gtkui::SetOwnPagesPlaces(places_.get());
    host_->Completion().query = [this](const std::string& typed) {
        std::vector<gtkui::CompletionPopup::Row> rows;
        if (places_)
            for (const auto& s : places_->Complete(typed, gtkui::CompletionPopup::kRows))
                rows.push_back({s.title, s.address, s.favourite});
        return rows;
    };
    // A chosen page opens as a typed address does with 跳转.
    host_->Completion().onChoose = [this](const std::string& address) {
        addressEditEnded_ = true;
        RunCommand([&] {
            if (RoomForPage()) NewPage(address);
        });
    };
    host_->onStar = [this] { RunCommand([this] { ToggleFavourite(); }); };
    ListDownloads();
    session_ = std::make_unique<session::SessionKeeper>(gtkui::WebEngineDataDir());
    session::SessionKeeper::LastRun last = session_->Open();
    session_->snapshot = [this] { return Snapshot(); };
    session_->onWriteFailed = [this](const std::string& why) {
        losses_->Failed(losses::Kind::Session, session_->Path(), why);
    };
    std::vector<std::string> notices;
    if (!places_->Notice().empty()) notices.push_back(places_->Notice());
    if (!last.notice.empty()) notices.push_back(last.notice);
    closedPages_ = std::move(last.session.closed);
    if (last.crashed) {
        // The last run ended without closing: its pages come back as they were.
        gtkui::WebBrowser::DropEarly();
        RestorePages(last.session);
        notices.push_back("已恢复上次的 " + std::to_string(PageHandles().size()) + " 个网页");
    } else {
        frmWebBrowser& first = NewPage(root_);
        first.Maximize();
        // After a normal end the last run's pages wait on the reopen stack,
        // the first tab on top, so that they come back in their order.
        const std::vector<session::PageRecord>& pages = last.session.pages;
        for (auto it = pages.rbegin(); it != pages.rend(); ++it) KeepClosed(*it);
        if (!pages.empty())
            notices.push_back("按 Ctrl+Shift+T 可重新打开上次的 " +
                              std::to_string(std::min(pages.size(), kClosedPagesKept)) + " 个网页");
    }
    if (!notices.empty()) {
        std::string text;
        for (const std::string& n : notices) text += (text.empty() ? "" : "；") + n;
        Notice(text);
    }
    SessionChanged();
}

void frmMain::RestorePages(const session::Session& last) {
    const size_t count = std::min(last.pages.size(), pageLimit);
    const size_t active = last.active >= 0 && static_cast<size_t>(last.active) < count ? last.active : 0;
    std::vector<frmWebBrowser*> made;
    restoring_ = true;
    for (size_t i = 0; i < count; ++i) {
        try {
            made.push_back(&RestorePage(last.pages[i], false));
        } catch (const std::exception&) {
            // A window that cannot be made loses that page only.
            diag::TellSwallowed("restoring a page of the last run");
            made.push_back(nullptr);
        }
    }
    restoring_ = false;
    if (made.empty() || !made.front()) {
        if (PageHandles().empty()) NewPage(root_).Maximize();
        return;
    }
    made.front()->Maximize();
    frmWebBrowser* shown = made[active] ? made[active] : made.front();
    xsMDITabs1->SelectTab(shown->hWnd());
    shown->LoadPending();
}

frmWebBrowser& frmMain::RestorePage(const session::PageRecord& record, bool now) {
    auto page = std::make_unique<frmWebBrowser>(*this, record.address);
    frmWebBrowser& ref = *page;
    pages_[page->hWnd()] = std::move(page);
    // A zoom the page had is its site's, if the site has none kept.
    zoom_->Adopt(record.address, record.zoomPercent);
    ref.Restore(record, now);
    SessionChanged();
    return ref;
}

void frmMain::KeepClosed(session::PageRecord record) {
    closedPages_.push_back(std::move(record));
    // The oldest goes beyond the bound.
    if (closedPages_.size() > kClosedPagesKept)
        closedPages_.erase(closedPages_.begin(),
                           closedPages_.begin() + static_cast<long>(closedPages_.size() - kClosedPagesKept));
}

void frmMain::ReopenClosedPage() {
    // A refused page stays among the closed ones, to be opened later.
    if (closedPages_.empty() || !RoomForPage()) return;
    const session::PageRecord record = std::move(closedPages_.back());
    closedPages_.pop_back();
    RestorePage(record, true);
}

session::Session frmMain::Snapshot() {
    session::Session s;
    for (HWND h : xsMDITabs1 ? xsMDITabs1->Tabs() : PageHandles()) {
        const frmWebBrowser* p = PageByHandle(h);
        if (!p) continue;
        if (h == ActiveHwnd) s.active = static_cast<int>(s.pages.size());
        s.pages.push_back(p->Record());
    }
    s.closed = closedPages_;
    return s;
}

GtkWidget* frmMain::AddOwnPageItem(GtkWidget* menu, const OwnPage& page) {
    const std::string address = page.address;
    return host_->AddMenuItem(menu, page.caption, [this, address] { RunCommand([&] { OpenOwnPage(address); }); });
}

void frmMain::ToggleFavourite() {
    frmWebBrowser* p = PageByHandle(ActiveHwnd);
    if (!p || !places_ || !places::PlacesKeeper::Recorded(p->m_URL)) return;
    bool kept = false;
    const bool now = places_->ToggleFavourite(p->m_URL, p->Title(), &kept);
    UpdateStar();
    FlashStatus(std::string(now ? "已收藏这个网页" : "已从收藏夹中删除这个网页") + (kept ? "" : losses::kNotSaved));
}

void frmMain::OpenOwnPage(const std::string& address) {
    for (HWND h : PageHandles()) {
        frmWebBrowser* p = PageByHandle(h);
        if (!p || p->m_URL.rfind(address, 0) != 0) continue;
        xsMDITabs1->SelectTab(h);
        p->WebBrowser1->Navigate(address);
        return;
    }
    if (RoomForPage()) NewPage(address);
}

void frmMain::ShowPageList() {
    GtkWidget* menu = host_->NewPopupMenu();
    for (HWND h : xsMDITabs1->Tabs()) {
        const frmWebBrowser* p = PageByHandle(h);
        if (!p) continue;
        // Page titles come from strangers: shown escaped, and cut to a menu's width.
        std::string caption = DisplayText(p->Caption());
        if (g_utf8_strlen(caption.c_str(), -1) > kPageListChars) {
            gchar* cut = g_utf8_substring(caption.c_str(), 0, kPageListChars);
            caption = std::string(cut) + "…";
            g_free(cut);
        }
        if (h == ActiveHwnd) caption = "● " + caption;
        host_->AddMenuItem(menu, caption, [this, h] {
            if (PageByHandle(h)) xsMDITabs1->SelectTab(h);
        });
    }
    host_->AddMenuSeparator(menu);
    for (const OwnPage& page : kOwnPages)
        if (std::string_view(page.address) != ownpages::kDownloads) AddOwnPageItem(menu, page);
    host_->PopUp(menu);
}

void frmMain::ClearBrowsingData(const gtkui::ClearChoice& c) {
    const int64_t from = c.span ? g_get_real_time() - c.span : 0;
    const unsigned failures = places_ ? places_->Failures() : 0;
    if (places_ && c.history) places_->DeleteVisits(from, 0);
    if (places_ && c.downloads) places_->ClearDownloads(from, 0);
    bool kept = !c.zoom || zoom_->Clear(OpenBrowsers());
    if (c.session) {
        closedPages_.clear();
        for (const auto& [h, page] : pages_) page->ForgetTypedText();
        SessionChanged();
    }
    UpdateStar();
    // What could not be written, or is known not to be kept, may come back
    // at the next start: the word says so.
    using losses::Kind;
    kept = kept && (!places_ || places_->Failures() == failures) && !(c.session && losses_->Lost(Kind::Session)) &&
           !(c.cookies && losses_->Lost(Kind::Logins));
    Notice("正在清除浏览数据…");
    gtkui::ClearSiteData(c.cookies, c.cache, c.span, [this, kept] {
        Notice(std::string("已清除所选的浏览数据") + (kept ? "" : losses::kNotSaved));
    });
}

void frmMain::ListDownloads() {
    using End = gtkui::DownloadEvents::End;
    gtkui::DownloadEvents events;
    events.started = [this](const std::string& from, const std::string& file, int64_t size) -> int64_t {
        return places_ ? places_->DownloadStarted(from, file, size, g_get_real_time()) : 0;
    };
    events.progress = [this](int64_t id, int64_t received, int64_t size) {
        if (places_) places_->DownloadProgress(id, received, size);
    };
    events.ended = [this](int64_t id, End end, int64_t received, const std::string& file) {
        if (places_) places_->DownloadEnded(id, end, received, received, g_get_real_time());
        if (end == End::Cancelled) return;  // the user did it: nothing to tell
        gchar* name = g_path_get_basename(file.c_str());
        host_->Downloads().Show(std::string(end == End::Finished ? "下载完成：" : "下载失败：") + name, file,
                                end == End::Finished);
        g_free(name);
    };
    gtkui::SetDownloadEvents(std::move(events));
    // The notice and the downloads page hand files to the desktop alike.
    ownpages::Actions actions;
    actions.open = host_->Downloads().onOpen = gtkui::OpenWithDefaultApplication;
    actions.showFolder = host_->Downloads().onFolder = gtkui::ShowInFolder;
    actions.cancel = gtkui::CancelDownload;
    gtkui::SetOwnPagesActions(std::move(actions));
}

void frmMain::UpdateStar() {
    const frmWebBrowser* p = PageByHandle(ActiveHwnd);
    host_->SetStarred(p && places_ && places_->IsFavourite(p->m_URL));
}

void frmMain::SessionChanged() {
    if (session_ && !closing_) session_->Changed();
}

void frmMain::ShowPageStatus(const std::string& text) {
    pageStatus_ = text;
    if (!noticeEnd_.Waiting()) SetStatusBar1SimpleText(text);
}

void frmMain::Notice(const std::string& text) {
    SetStatusBar1SimpleText(text);
    noticeEnd_.After(kNoticeMs, [this] { SetStatusBar1SimpleText(pageStatus_); });
}

void frmMain::TellLoss(const std::string& text) {
    Notice(text);
    host_->Losses().Show(text);
}

void frmMain::Show() {
    place_->ShowFrame();
    host_->ApplyThemeColors();
    // The page has the keyboard at start, not the address box.
    if (ActiveWeb) ActiveWeb->FocusPage();
    // The user's own data folder could not be used: say so once, and keep
    // saying it where the status is read.
    const std::string notice = gtkui::WebEngineStorageNotice();
    if (!notice.empty()) {
        host_->SetStandingNotice("登录不会被保留");
        TellLoss(notice);
    }
}

frmWebBrowser& frmMain::NewPage(const std::string& strUrl, bool background) {
    const HWND before = static_cast<HWND>(SendMessageA(MdiClient(), WM_MDIGETACTIVE, 0, 0));
    // Until its document comes, the page is named by what it was asked to open.
    auto page = std::make_unique<frmWebBrowser>(*this, gtkui::WebBrowser::InterpretAddress(strUrl));
    frmWebBrowser& ref = *page;
    const HWND h = page->hWnd();
    pages_[h] = std::move(page);
    ShowFrameTitle();
    if (background && PageByHandle(before)) {
        SendMessageA(MdiClient(), WM_MDIACTIVATE, static_cast<WPARAM>(before), 0);
        xsMDITabs1->DrawTabs(MdiClient());
    } else if (AddressFollowsPage()) {
        SetText1(ref.m_URL);
    }
    ref.WebBrowser1->Navigate(strUrl);
    SessionChanged();
    return ref;
}

void frmMain::mFiles_Click(int Index) {
    switch (Index) {
        case 1:
            RunCommand([this] {
                if (RoomForPage()) NewPage("about:blank");
            });
            break;
        case 3:
            // At once: no question, no closing logic; only the session is
            // written first, so that the next start knows the end was normal.
            closing_ = true;
            if (session_) session_->EndNormally();
            if (places_) places_->Flush();
            if (place_) place_->Flush();
            // Temporary folders (the user's own could not be used) go too.
            gtkui::WebEngineRemoveTemporaryStorage();
            _exit(0);
        default: break;
    }
}

void frmMain::Go() {
    std::string text = Text1();
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t last = text.find_last_not_of(' ');
    // Sent: the box follows the pages again, the new one first.
    addressEditEnded_ = true;
    if (RoomForPage()) NewPage(text.substr(first, last - first + 1));
}

void frmMain::Form_Resize(int innerWidthPx) {
    // Four steps in twips (every term is a whole number of pixels, so the
    // results are too). A step that would give a control a negative width is
    // skipped, the control keeps the width it had, and the next steps still
    // run. A left below zero is no failure: in a frame narrower than the go
    // button and its margin the button is still placed, partly off the edge.
    const int inner = innerWidthPx * kTwipsPerPixel;
    const int cmdWidth = host_->GoButtonWidth() * kTwipsPerPixel;
    const int cmdLeft = inner - cmdWidth - 75;
    host_->PlaceGoButton(cmdLeft / kTwipsPerPixel);
    const int picLeft = host_->AddressStripLeft() * kTwipsPerPixel;
    const int picWidth = host_->GoButtonLeft() * kTwipsPerPixel - picLeft - 75;
    if (picWidth >= 0) host_->SetAddressStripWidth(picWidth / kTwipsPerPixel);
    int boxWidth = host_->AddressBoxWidth();
    const int textWidth = (host_->AddressStripWidth() - host_->AddressBoxLeft()) * kTwipsPerPixel;
    if (textWidth >= 0) boxWidth = textWidth / kTwipsPerPixel;
    host_->SetAddressBoxSize(boxWidth, host_->AddressStripHeight());
}

void frmMain::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        gtkui::ShowError(host_->Window(), kCaption, e.what());
    }
}

frmWebBrowser* frmMain::PageByHandle(HWND hwnd) const {
    auto it = pages_.find(hwnd);
    return it == pages_.end() ? nullptr : it->second.get();
}

std::vector<HWND> frmMain::PageHandles() const {
    std::vector<HWND> out;
    for (HWND h : GetChildren(MdiClient()))
        if (pages_.count(h)) out.push_back(h);
    return out;
}

void frmMain::PageClosed(HWND hwnd) {
    auto it = pages_.find(hwnd);
    if (it == pages_.end()) return;
    if (!closing_) {
        session::PageRecord record = it->second->LastRecord().value_or(it->second->Record());
        if (!record.address.empty() || !record.state.empty()) KeepClosed(std::move(record));
    }
    pages_.erase(it);
    // With no page left there is no page state to show, and no address.
    if (pages_.empty()) {
        ShowPageStatus("");
        if (AddressFollowsPage()) SetText1("");
        ShowFrameTitle();
        ShowNavigationState(nullptr);
    }
    SessionChanged();
}

void frmMain::SetText1(const std::string& text) {
    const std::string shown = DisplayText(text);
    host_->SetAddressText(shown, gtkui::ShownHost(shown));
}

void frmMain::ShowFrameTitle() {
    const frmWebBrowser* p = pages_.empty() ? nullptr : PageByHandle(ActiveHwnd);
    std::string name = p ? p->Title() : std::string();
    if (name.empty() && p) name = p->m_URL;
    // A page being made (active before it is kept, or not yet asked to open
    // anything) has no name yet: the title waits for it rather than say the
    // product's name alone for a moment (a screen reader speaks both).
    if (name.empty() && !pages_.empty() && ActiveHwnd && IsWindow(ActiveHwnd)) return;
    // A page named by its address is named so that its site always shows.
    const std::string shown = p && name == p->m_URL ? AddressName(name) : DisplayText(name);
    host_->SetTitle(name.empty() ? std::string(kCaption) : shown + " - " + kCaption);
}

void frmMain::PageActivated(frmWebBrowser& page) {
    SessionChanged();
    ShowFrameTitle();
    UpdateStar();
    if (!AddressFollowsPage()) addressStale_ = true;
    if (find_) find_->PageActivated(page.WebBrowser1);
}

std::vector<gtkui::WebBrowser*> frmMain::OpenBrowsers() const {
    std::vector<gtkui::WebBrowser*> out;
    for (const auto& [h, page] : pages_)
        if (page->WebBrowser1) out.push_back(page->WebBrowser1.get());
    return out;
}

void frmMain::ZoomPage(gtkui::WebBrowser& web, int direction) {
    if (web.IsClosed()) return;
    const int now = SiteZoom::PercentOf(web.ZoomLevel());
    const SiteZoom::Stepped next = zoom_->Step(web, direction, OpenBrowsers());
    SessionChanged();
    // A level that could not be kept says so: it holds for this run only.
    if (next.percent == now) return;
    if (next.percent == ZoomLevels::kDefault && next.kept)
        FlashStatus({});
    else
        FlashStatus("缩放：" + std::to_string(next.percent) + "%" + (next.kept ? "" : losses::kNotSaved));
}

void frmMain::FlashStatus(const std::string& text) {
    // Shown for a moment; then the page's own status comes back, unless
    // something else was written meanwhile.
    if (flashEnd_.Waiting()) {
        flashEnd_.Cancel();
        if (StatusBar1SimpleText() == flashText_) SetStatusBar1SimpleText(flashBefore_);
    }
    if (text.empty()) return;
    flashBefore_ = StatusBar1SimpleText();
    flashText_ = text;
    SetStatusBar1SimpleText(text);
    flashEnd_.After(kFlashMs, [this] {
        if (StatusBar1SimpleText() == flashText_) SetStatusBar1SimpleText(flashBefore_);
    });
}

bool frmMain::KeyPress(unsigned keyval, unsigned state) {
    const FrameKey key = FrameKeyCommand(keyval, state);
    if (key.command == FrameCommand::None) return false;
    // Esc in the find bar closes the bar, and over the address list the list.
    if (key.command == FrameCommand::Stop && (host_->Find().EntryHasFocus() || host_->Completion().IsShown()))
        return false;
    if (key.command == FrameCommand::Stop && AbandonAddressEdit()) return true;
    bool taken = true;
    RunCommand([&] { taken = RunKeyCommand(key); });
    return taken;
}

bool frmMain::AbandonAddressEdit() {
    if (!isEditUrl || addressEditEnded_) return false;
    const frmWebBrowser* p = PageByHandle(ActiveHwnd);
    const std::string address = p ? DisplayText(p->m_URL) : std::string();
    addressEditEnded_ = true;
    addressStale_ = false;
    // Nothing typed to abandon: the key goes on to stop the page.
    if (Text1() == address) return false;
    SetText1(p ? p->m_URL : std::string());
    host_->SelectAddress();
    return true;
}

void frmMain::SelectPageAt(int index) {
    const std::vector<HWND> tabs = xsMDITabs1->Tabs();
    if (tabs.empty()) return;
    if (index == 9) index = static_cast<int>(tabs.size());
    if (index < 1 || static_cast<size_t>(index) > tabs.size()) return;
    xsMDITabs1->SelectTab(tabs[static_cast<size_t>(index - 1)]);
}

void frmMain::SelectNeighbour(int step) {
    const std::vector<HWND> tabs = xsMDITabs1->Tabs();
    if (tabs.empty()) return;
    const HWND active = static_cast<HWND>(user32::SendMessageA(MdiClient(), WM_MDIGETACTIVE, 0, 0));
    const auto it = std::find(tabs.begin(), tabs.end(), active);
    const long n = static_cast<long>(tabs.size());
    const long at = it == tabs.end() ? 0 : (it - tabs.begin() + step + n) % n;
    xsMDITabs1->SelectTab(tabs[static_cast<size_t>(at)]);
}

bool frmMain::RunKeyCommand(const FrameKey& key) {
    using C = FrameCommand;
    switch (key.command) {
        case C::NextPage: SelectNeighbour(1); break;
        case C::PreviousPage: SelectNeighbour(-1); break;
        case C::SelectPage: SelectPageAt(key.index); break;
        case C::ClosePage:
            xsMDITabs1->CloseActiveTab();
            xsMDITabs1->DrawTabs(MdiClient());
            break;
        case C::NewBlankPage:
            mFiles_Click(1);
            host_->SelectAddress();
            break;
        case C::ReopenClosedPage: ReopenClosedPage(); break;
        case C::FocusAddress: host_->SelectAddress(); break;
        case C::NextPane:
        case C::PreviousPane: CycleFramePanes(*host_, *xsMDITabs1, key.command == C::NextPane); break;
        case C::FullScreen: host_->SetFullScreen(!host_->IsFullScreen()); break;
        case C::ToggleFavourite: ToggleFavourite(); break;
        case C::History: OpenOwnPage(ownpages::kHistory); break;
        case C::Favourites: OpenOwnPage(ownpages::kFavourites); break;
        case C::Downloads: OpenOwnPage(ownpages::kDownloads); break;
        case C::ClearData:
            gtkui::ClearDataDialog::Show(
                host_->Window(), [this](const gtkui::ClearChoice& c) { RunCommand([&] { ClearBrowsingData(c); }); });
            break;
        case C::None: return false;
        default: return RunPageKey(key);
    }
    return true;
}

bool frmMain::RunPageKey(const FrameKey& key) {
    using C = FrameCommand;
    const bool hasPage = ActiveWeb && !ActiveWeb->IsClosed();
    switch (key.command) {
        case C::Refresh: Toolbar1_ButtonClick(ToolButton::Refresh); break;
        case C::Stop:
            // Esc stops a page that loads; otherwise it closes the download
            // notice, or the key is the page's.
            if (!hasPage || !ActiveWeb->IsLoading()) {
                if (!host_->Downloads().IsShown()) return false;
                host_->Downloads().Hide();
                break;
            }
            Toolbar1_ButtonClick(ToolButton::Stop);
            break;
        case C::Back: Toolbar1_ButtonClick(ToolButton::Back); break;
        case C::Forward: Toolbar1_ButtonClick(ToolButton::Forward); break;
        case C::Home: Toolbar1_ButtonClick(ToolButton::Home); break;
        case C::Print:
            if (hasPage) ActiveWeb->Print();
            break;
        default: return RunFindOrZoomKey(key);
    }
    return true;
}

bool frmMain::RunFindOrZoomKey(const FrameKey& key) {
    using C = FrameCommand;
    const bool hasPage = ActiveWeb && !ActiveWeb->IsClosed();
    switch (key.command) {
        case C::Find:
            if (hasPage) find_->Open(ActiveWeb);
            break;
        case C::FindNext:
        case C::FindPrevious:
            if (!find_->IsOpen()) {
                if (hasPage) find_->Open(ActiveWeb);
            } else {
                find_->Step(key.command == C::FindNext);
            }
            break;
        case C::ZoomIn:
        case C::ZoomOut:
        case C::ZoomReset:
            if (hasPage) ZoomPage(*ActiveWeb, key.command == C::ZoomIn ? 1 : key.command == C::ZoomOut ? -1 : 0);
            break;
        default: return false;
    }
    return true;
}
