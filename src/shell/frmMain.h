// The main frame: the only top-level window, its bars, the shared state the
// page windows report to, and NewPage, the one way page windows come to be.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "browser/base/losses.h"
#include "browser/base/own_pages.h"
#include "browser/base/places_keeper.h"
#include "browser/base/session_file.h"
#include "browser/base/session_keeper.h"
#include "browser/web_browser.h"
#include "shell/address_name.h"
#include "shell/display_text.h"
#include "shell/find_in_page.h"
#include "shell/frame_place.h"
#include "shell/gtk/clear_data_dialog.h"
#include "shell/gtk/frame_host.h"
#include "shell/gtk/frame_keys.h"
#include "shell/section_menu_table.h"
#include "shell/site_zoom.h"
#include "tabstrip/xsMDITabs.h"

class frmWebBrowser;

class frmMain {
  public:
    static constexpr const char* kCaption = "青禾坊教育社区专用浏览器";

    // `root` is the community site's home address (the program passes its
    // constant; tests and the demo a local site).
    explicit frmMain(std::string root);
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Shared state, written by the page windows and the address box.
    HWND ActiveHwnd = 0;
    std::shared_ptr<gtkui::WebBrowser> ActiveWeb;
    bool isEditUrl = false;

    // Opens a new page window on an address, makes it the active page and
    // returns it. In the background the page that was active stays active
    // (and keeps the keyboard); the new one loads behind it.
    frmWebBrowser& NewPage(const std::string& strUrl, bool background = false);

    // Whether the page windows write their addresses into the address box:
    // always, except while the user edits it. Editing begins when the user
    // changes the text of the box (which has the keyboard then) and ends when
    // the address is sent (跳转, Enter) or abandoned (Esc, the keyboard
    // leaving the box). A box that only has the keyboard holds nothing of the
    // user's: it keeps showing the active page's address (Ctrl+T, Ctrl+W).
    bool AddressFollowsPage() const { return !isEditUrl || addressEditEnded_; }

    // The most page windows open at once, whatever opens them (a menu, a
    // button, a key, the address bar, a page), chosen so that the browser
    // stays within about 2 GB, half of a 4 GB school laptop, even when every
    // page is on a site of its own and so has a web process of its own
    // (docs/measurements.md has the figures). Drawn without the graphics
    // hardware's compositing, such a page costs about 32 MB (a page of a site
    // already open about 4 MB): 50 pages. With the compositing it costs about
    // 106 MB: 20 pages, as before.
    static constexpr size_t kMaxPages = 50;
    static constexpr size_t kMaxCompositedPages = 20;
    static size_t DefaultPageLimit();
    size_t pageLimit = DefaultPageLimit();  // tests lower it
    // Whether one more page window may open; when not, the status bar says
    // so and nothing opens.
    bool RoomForPage();

    // The 文件 menu's items: 1 新建空白页, 2 separator, 3 退出.
    void mFiles_Click(int Index);
    // Go: the address box's text, trimmed of spaces, in a new page window.
    void Go();
    // The button bar's buttons, by their 1-based place in the bar
    // (separators counted).
    enum class ToolButton { Back = 1, Forward = 2, Stop = 3, Refresh = 4, Home = 5, Search = 7, Shop = 8, About = 10 };
    // A click on the button bar, by the clicked button's place; a place
    // without a button does nothing.
    void Toolbar1_ButtonClick(int Index);
    void Toolbar1_ButtonClick(ToolButton button);
    // A section leaf: its page in a new page window.
    void mSection_Click(const SectionMenuEntry& entry);

    static constexpr const char* kSearchPage = "https://www.baidu.com";

    // The menu items made from the section table, for the tests.
    struct SectionItem {
        const SectionMenuEntry* entry;
        GtkWidget* item;
    };
    const std::vector<SectionItem>& SectionItems() const { return sectionItems_; }
    GtkWidget* FileMenuItem(int index) const { return fileItems_[index]; }
    // The 文件 menu's entries after its designed ones: 历史记录, 收藏夹, 下载, 清除浏览数据….
    GtkWidget* HistoryMenuItem() const { return historyItem_; }
    GtkWidget* FavouritesMenuItem() const { return favouritesItem_; }
    GtkWidget* ClearDataMenuItem() const { return clearItem_; }
    GtkWidget* DownloadsMenuItem() const { return downloadsItem_; }

    const std::string& Root() const { return root_; }
    gtkui::FrameHost& Host() { return *host_; }
    HWND hWnd() const { return host_->Frame(); }
    HWND MdiClient() const { return host_->MdiClient(); }

    // The controls the page windows write.
    // Addresses and status come from pages: they are shown with their
    // deceptive characters escaped (display_text.h).
    void SetText1(const std::string& text);
    std::string Text1() const { return host_->AddressText(); }
    void SetStatusBar1SimpleText(const std::string& text) { host_->SetStatusText(DisplayText(text)); }
    std::string StatusBar1SimpleText() const { return host_->StatusText(); }

    // The open page windows, for the tests and the tab strip's neighbours.
    frmWebBrowser* PageByHandle(HWND hwnd) const;
    std::vector<HWND> PageHandles() const;

    // Shows the frame where the last run left it (maximized on a first start).
    void Show();
    // Brings the shown frame to the front with the keyboard (the program was
    // started again and handed this one its command line).
    void Present() { host_->Present(); }

    // The tab strip over the page windows; the frame keeps its stored properties.
    std::shared_ptr<xsMDITabs> xsMDITabs1;
    host::PropertyBag tabProperties;

    // Runs a user command; a failure is shown to the user and the program goes on.
    void RunCommand(const std::function<void()>& command);

    // The frame's keys (see frame_keys.h): true when the key was taken.
    bool KeyPress(unsigned keyval, unsigned state);
    // Runs a key's command; each reaches the code of its button or menu item.
    bool RunKeyCommand(const FrameKey& key);

    // Zoom of a page by one step (+1, -1) or back to 100 % (0). The level is
    // kept for the page's site and given to every page of that site.
    void ZoomPage(gtkui::WebBrowser& web, int direction);
    ZoomLevels& Zoom() { return zoom_->Levels(); }
    SiteZoom& ZoomBySite() { return *zoom_; }
    FindInPage& Find() { return *find_; }
    // Closed pages that Ctrl+Shift+T brings back, the last one closed at the
    // back; kept across runs with the session.
    const std::vector<session::PageRecord>& ClosedPages() const { return closedPages_; }
    static constexpr size_t kClosedPagesKept = session::kMaxClosed;

    // The session: the open pages as they are now, kept on disk as they
    // change; after a run that did not end normally the next start brings
    // them back.
    session::Session Snapshot();
    void SessionChanged();
    session::SessionKeeper* Session() { return session_.get(); }
    // History and favourites (null when there is no database at all).
    places::PlacesKeeper* Places() { return places_.get(); }
    // The active page into the favourites or out of them (Ctrl+D, the star).
    void ToggleFavourite();
    // One of the program's own pages (the history, the favourites): the page
    // already showing it, shown again up to date, or a new one.
    void OpenOwnPage(const std::string& address);
    // The menu a right click on the tab band opens: every open page, in tab
    // order (the quick way to a page among many), then the program's own pages.
    void ShowPageList();
    // Clears what the user chose in the clear-data dialog (Ctrl+Shift+Delete).
    void ClearBrowsingData(const gtkui::ClearChoice& choice);
    // A page's status, shown while it is the active page and no notice of
    // the program's own holds the status bar.
    void ShowPageStatus(const std::string& text);
    // The frame's title follows the active page, as a maximized page
    // window's title joins its frame's: "<page title> - 青禾坊教育社区专用浏览器",
    // the page's address while it has no title, the product name alone
    // with no page. A screen reader speaks the page switch from it.
    void ShowFrameTitle();
    // Whether the active page can go back and forward (the buttons look
    // disabled when not) and how far its load has come (the status bar shows
    // it while it loads); null: no page.
    void ShowNavigationState(const gtkui::WebBrowser* web);
    GtkWidget* BackButton() const { return backButton_; }
    GtkWidget* ForwardButton() const { return forwardButton_; }
    // A notice of the program's own, in the status bar for kNoticeMs
    // whatever the pages say meanwhile.
    void Notice(const std::string& text);
    // What the program cannot keep (its data folder takes nothing, or it
    // runs on temporary folders): told in the status bar as a notice and in
    // the bar under the address bar, which stays until closed. The stores
    // report their failed writes to Losses(), which tells each kind once.
    void TellLoss(const std::string& text);
    losses::Reporter& Losses() { return *losses_; }
    static constexpr unsigned kNoticeMs = 8000;
    // How long a passing word (a zoom level, a favourite) stays.
    static constexpr unsigned kFlashMs = 2000;
    static constexpr long kPageListChars = 40;

  private:
    friend class frmWebBrowser;
    void Form_Load();
    void RestorePages(const session::Session& last);
    frmWebBrowser& RestorePage(const session::PageRecord& record, bool now);
    void ReopenClosedPage();
    // Puts a page on the reopen stack, which keeps the last kClosedPagesKept.
    void KeepClosed(session::PageRecord record);
    // The program's own pages as menus offer them.
    struct OwnPage {
        const char* caption;
        const char* address;
    };
    static constexpr OwnPage kOwnPages[] = {
        {"历史记录", ownpages::kHistory}, {"收藏夹", ownpages::kFavourites}, {"下载", ownpages::kDownloads}};
    GtkWidget* AddOwnPageItem(GtkWidget* menu, const OwnPage& page);
    void Form_Resize(int innerWidthPx);
    void BuildMenus();
    void PageClosed(HWND hwnd);
    void PageActivated(frmWebBrowser& page);
    // The browsers of the open pages.
    std::vector<gtkui::WebBrowser*> OpenBrowsers() const;
    void BuildButtons();
    // Parts of RunKeyCommand: the page, find and zoom commands.
    bool RunPageKey(const FrameKey& key);
    bool RunFindOrZoomKey(const FrameKey& key);
    void FlashStatus(const std::string& text);
    void SelectPageAt(int index);
    void SelectNeighbour(int step);

    std::string root_;
    std::unique_ptr<losses::Reporter> losses_;
    std::unique_ptr<gtkui::FrameHost> host_;
    std::unique_ptr<FramePlace> place_;
    std::unordered_map<HWND, std::unique_ptr<frmWebBrowser>> pages_;
    std::vector<SectionItem> sectionItems_;
    GtkWidget* fileItems_[4] = {};
    GtkWidget* historyItem_ = nullptr;
    GtkWidget* favouritesItem_ = nullptr;
    GtkWidget* clearItem_ = nullptr;
    GtkWidget* downloadsItem_ = nullptr;
    GtkWidget* backButton_ = nullptr;
    GtkWidget* forwardButton_ = nullptr;
    // Downloads reach the list in the store, the notice and the downloads page.
    void ListDownloads();
    std::unique_ptr<SiteZoom> zoom_;
    std::unique_ptr<FindInPage> find_;
    std::vector<session::PageRecord> closedPages_;
    std::unique_ptr<session::SessionKeeper> session_;
    std::unique_ptr<places::PlacesKeeper> places_;
    // The star shows whether the active page is a favourite.
    void UpdateStar();
    // Pages of the last run are being made: none loads before the active one.
    bool restoring_ = false;
    // The frame is going: its pages close with it, not one by one.
    bool closing_ = false;
    std::string pageStatus_;
    gtkui::OneShot noticeEnd_;
    // An activation happened while the user was typing in the address box:
    // when the keyboard goes back to a page, the box shows that page's address.
    bool addressStale_ = false;
    // Nothing the user typed waits in the box: they have not changed its
    // text since it got the keyboard, or sent or abandoned what they typed.
    bool addressEditEnded_ = false;
    // Esc in the box: back to the active page's address, editing abandoned.
    bool AbandonAddressEdit();
    gtkui::OneShot flashEnd_;
    std::string flashText_, flashBefore_;
};
