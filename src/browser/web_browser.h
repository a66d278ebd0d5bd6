// The embedded browser control: one WebKit web view living in a child window
// of a page window, with the operations and events the shell relies on.
#pragma once

#include <glib-object.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/page_memory.h"
#include "platform/wintypes.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace errorpage {
struct Failure;
}

namespace gtkui {

class BusyNotice;
class ScrollKeys;

class WebBrowser : public std::enable_shared_from_this<WebBrowser> {
  public:
    // Makes the control's window inside `parent` (filling its client area)
    // and a blank web view in it.
    static std::shared_ptr<WebBrowser> Create(HWND parent);
    ~WebBrowser();
    WebBrowser(const WebBrowser&) = delete;
    WebBrowser& operator=(const WebBrowser&) = delete;

    // What a user types is read as the old control read it: a full address
    // as it is, a bare host name as http. An address that cannot be opened
    // shows WebKit's error page.
    void Navigate(const std::string& address);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    // Opens the print dialog of the page (page_dialogs.h: over the program's
    // window, not holding it) and prints the page with what the user chooses
    // there. The printer, the file and the page setup chosen last are offered
    // again next time. With the page's print dialog already open, brings it
    // forward.
    void Print();
    // Dialogs a page causes by itself (its window.print(), a download's save
    // dialog) may trap the user when the page asks again after every answer.
    // After the second one refused within kDialogRepeatSeconds, the page gets
    // no more until the user acts on it (a click or a key in it); the status
    // bar says so.
    bool PageDialogAllowed();
    void PageDialogRefused();
    static constexpr int kDialogRepeatSeconds = 10;
    // The address of the document the page shows: it changes when a new
    // top-level document commits (or the document changes its own address
    // with the history API), never while a navigation is only asked for.
    std::string LocationURL() const;
    // The object a new-window request hands back to WebKit.
    std::shared_ptr<WebBrowser> Application() { return shared_from_this(); }
    HWND hWnd() const { return hwnd_; }
    // The page window is gone: the view is released; every operation then does nothing.
    bool IsClosed() const { return view_ == nullptr; }

    // Events. A navigation always proceeds; NewWindow2 names the control
    // that receives the new page (leave it empty or set Cancel to refuse).
    std::function<void(const std::string& URL)> BeforeNavigate2;
    std::function<void(std::shared_ptr<WebBrowser>& ppDisp, bool& Cancel)> NewWindow2;
    std::function<void(const std::string& Text)> StatusTextChange;
    std::function<void(const std::string& Text)> TitleChange;
    // The top-level document at URL has started to arrive (the navigation committed).
    std::function<void(const std::string& URL)> NavigateComplete2;
    // The top-level document at URL has finished loading.
    std::function<void(const std::string& URL)> DocumentComplete;
    // The page asked to close its window (window.close()); raised only for a
    // page the program opened because a page asked for a new window.
    std::function<void()> WindowClosing;
    // Ctrl with the wheel over the page: +1 a step larger, -1 a step smaller.
    std::function<void(int direction)> ZoomWheel;
    // The user typed into a field of the page, sent a form or scrolled
    // (page_memory.h).
    std::function<void(const PageMemoryReport& report)> MemoryReport;
    // The user asked for a link in a page of its own: a middle click or
    // Ctrl+click opens it behind the page (background true), Shift+click in
    // front. The page itself does not navigate.
    std::function<void(const std::string& URL, bool background)> NewPageForLink;
    // The page's web process ended; the page shows a notice until 刷新.
    std::function<void()> ProcessEnded;
    // The page's web process does not answer (a script that never ends, say).
    // The control asks it every half second for a sign of life (and hears
    // the engine's own finding, taken when the user presses a key or a
    // button on a page); unanswered for kBusyAfterSeconds, every page it holds
    // shows a notice over its top edge: 网页无响应, naming the page when it is
    // the site's only one, with 等待 and 结束. While a page waits for the
    // answer to one of its own dialogs (alert, confirm) its process is held
    // on purpose and counts as answering.
    static constexpr double kBusyAfterSeconds = 3.0;
    bool Busy() const { return busy_; }
    // The notice's text while it is shown; empty otherwise.
    std::string BusyNoticeText() const;
    GtkWidget* BusyNoticeWidget() const;
    // 等待: the notice goes for kBusyWaitSeconds, then comes back if the
    // process has still not answered.
    static constexpr int kBusyWaitSeconds = 10;
    void WaitForWebProcess();
    // 结束: the engine ends the page's web process; every page it held then
    // shows the notice of an ended process, until 刷新.
    void EndWebProcess();
    // Going back or forward became possible or impossible (the view's
    // back/forward list or its place in it changed); told for both commands
    // whenever the control takes a new view.
    static constexpr int kCommandForward = 1;
    static constexpr int kCommandBack = 2;
    std::function<void(int command, bool enable)> CommandStateChange;
    bool CanGoBack() const { return canGoBack_; }
    bool CanGoForward() const { return canGoForward_; }
    // The top-level load's estimated progress, 0 to 1, while the page loads;
    // -1 once it has finished, failed or been stopped.
    std::function<void(double progress)> ProgressChange;
    double Progress() const { return progress_; }

    // The engine's own record of the page's back/forward list, serialized;
    // empty when the view has none.
    std::string SessionState() const;
    // Gives the view a back/forward list recorded before (SessionState) and
    // opens its current entry; a record the engine does not take opens
    // `address` instead, as Navigate does.
    void RestoreSession(const std::string& state, const std::string& address);
    // Runs script in the program's own script world of the page (not the
    // page's), where the page memory's functions are.
    void RunInMemoryWorld(const std::string& script, std::function<void(bool ok, const std::string& value)> done = {});

    // Zoom of the page, 1.0 = 100 %.
    double ZoomLevel() const;
    void SetZoomLevel(double level);

    // Find in page: a new search (case-insensitive, wrapping) selects and
    // highlights the first match; the next and previous ones follow. The
    // result comes back through FindResult with the number of matches (0:
    // not found). FindFinish takes the highlight away.
    void FindText(const std::string& text);
    void FindNext();
    void FindPrevious();
    void FindFinish();
    std::function<void(unsigned matches)> FindResult;

    // Gives the keyboard to the page.
    void FocusPage();

    // For tests and the demo: runs script in the page (counts as a user gesture).
    void RunJavaScript(const std::string& script, std::function<void(bool ok, const std::string& value)> done = {});
    bool IsLoading() const;
    WebKitWebView* View() const { return view_; }
    // The site (see site.h) of the document the view's web process holds
    // for it: the one it shows, or the one it is opening first. Empty before
    // anything was opened and after its web process ended.
    const std::string& Site() const { return site_; }
    // The document the view commits or loads now is a notice of the
    // program's or the engine's in place of the page (a load that failed, a
    // web process that ended), not a document of the page's own.
    bool ShowingNotice() const { return committedNotice_ || !crashedAddress_.empty(); }
    // Reason of the last web process end, empty while it runs.
    const std::string& CrashedAddress() const { return crashedAddress_; }

    // Starts opening `address` at once in a view that the next control made
    // takes over, so that the first page loads while the frame is still being
    // built; the control's Navigate to the same address then goes on with
    // that load instead of starting another. Nothing is told of the load
    // until the control has the view.
    static void StartEarly(const std::string& address);
    // The first page will not be that address after all (the pages of the
    // last run come back instead): the early view and its load are dropped.
    static void DropEarly();

    // Turns text typed by a user into an address WebKit can load.
    static std::string InterpretAddress(const std::string& typed);

  private:
    explicit WebBrowser(HWND hwnd);
    // A new view of the program's context, or one related to `related` (in
    // its web process), with a content manager of its own that carries the
    // page memory's script, so that its reports name this view alone.
    static WebKitWebView* NewView(WebKitWebView* related = nullptr);
    void Evaluate(const std::string& script, const char* world, std::function<void(bool, const std::string&)> done);
    void AdoptView(WebKitWebView* view);
    void ReleaseView();
    // Pages of one site share one web process: a view that has shown
    // nothing yet and is about to open `uri` is exchanged for one related to
    // a live page of that site, if there is one.
    void JoinSiteOf(const std::string& uri);
    WebBrowser* PageOfSite(const std::string& site) const;
    void SetStatus(const std::string& text);
    // Shows the program's page for a failed load under the failed address
    // (which stays the page's address and history entry) and keeps the
    // failure in the status bar.
    void ShowFailure(const errorpage::Failure& failure, const std::string& status);
    // The status a notice page shows (a failed load's, an ended process's)
    // holds until that page has committed and finished under the address;
    // a failure also keeps the address as the failed one and shows the status.
    void HoldNotice(const std::string& address, const std::string& status);
    void HoldFailure(const std::string& address, const std::string& status);
    void LoadAsked();
    // A javascript: address is run by the control itself (address_script.cpp):
    // the engine runs one only over a document and then says for good that
    // the view loads.
    static bool IsScriptAddress(const std::string& uri);
    void RunAddressScript(const std::string& uri);
    void RunScriptInPage(const std::string& code);
    // The watch on the web process (web_process_watch.cpp).
    static std::vector<WebBrowser*>& LiveBrowsers();  // every control alive
    static void StartWatch();
    // Whether the page waits for the user in a dialog the engine draws inside
    // the view (alert, confirm, prompt, leaving the page): its web process is
    // held until the answer, and every page in that process with it.
    static bool HeldByScriptDialog(WebKitWebView* view);
    static gboolean WatchTick(gpointer);
    static void OnEngineResponsive(GObject* view, GParamSpec*, gpointer self);
    void Probe(gint64 now);
    void ProbeAnswered(WebKitWebView* view);
    void SetBusy(bool busy);
    void ShowBusyNotice();
    bool Overdue(gint64 now, double seconds) const;
    void ForgetBusy();
    void Fire(const std::function<void(const std::string&)>& ev, const std::string& text);

    void ReportTitle(bool loadFinished);
    // The view's signal handlers. They take WebKit's own types, enumerations
    // among them, which cannot be declared ahead of <webkit2/webkit2.h>; so
    // they are declared with the control's code (web_browser.cpp), which
    // includes it, and this header stays free of WebKit's headers.
    struct Signals;

    HWND hwnd_ = 0;
    WNDPROC proc_ = 0;
    WebKitWebView* view_ = nullptr;
    // Holds the view, and the busy notice over it.
    GtkWidget* overlay_ = nullptr;
    std::unique_ptr<BusyNotice> busyNotice_;
    std::unique_ptr<ScrollKeys> scrollKeys_;
    gint64 probeSent_ = 0;  // when the unanswered sign-of-life question went; 0: none waits
    std::string probeUri_;  // the page's address then
    bool busy_ = false;
    gint64 waitUntil_ = 0;  // 等待 was pressed: no notice before then
    std::string crashedAddress_;
    // While a notice page loads under a page's address (WebKit's error page
    // for a failed load, or the message about a dead web process), the status
    // bar keeps what happened instead of the notice's own loading steps.
    std::string noticeAddress_;
    std::string noticeStatus_;
    bool noticeCommitted_ = false;  // the notice page itself has committed
    // The load that just failed was stopped (see OnLoadChanged).
    bool stopped_ = false;
    // The address whose load failed, until the engine's error page for it
    // commits; and whether the last commit was such an error page.
    std::string failedUri_;
    bool committedNotice_ = false;
    std::string findText_;
    std::string committedUri_;
    std::string site_;
    std::string earlyUri_;                // the address the view took over was already opening
    bool openedByPage_ = false;           // the view was made for a page's new-window request
    std::vector<gint64> refusedDialogs_;  // when the page's last dialogs were refused
    bool dialogsBlocked_ = false;
    void PrintFor(bool byPage);
    void PrintWithLastSettings();
    bool provisional_ = false;  // a top-level navigation started and has not committed yet
    // The address the page was last asked to open (by the program or by the
    // page), and whether that load is still without its document: stopped,
    // refused or failed before it came, or still waiting for it.
    std::string askedUri_;
    // The address the engine's last load started with (never one only asked
    // for: a blank page still loading may commit after that), and an address
    // the engine put a blank page in place of (a port kept for other
    // services), shown as a failure once the blank page is in.
    std::string startedUri_;
    std::string refusedUri_;
    // The page's own status (its load, what went wrong), which a link under
    // the pointer covers until the pointer leaves it or the page says more.
    std::string standingStatus_;
    bool overLink_ = false;
    bool unanswered_ = false;
    // Whether the engine has begun the load the control last asked for
    // (Navigate, back, forward, reload: its start came), and whether Stop
    // came before that: the load then stops as it begins.
    bool begun_ = false;
    bool stopAsked_ = false;
    // The script of a javascript: address, waiting for the blank document it
    // runs in.
    std::string pendingScript_;
    // A top-level answer of the site with an error status and no content,
    // refused so that it is told as a failure: its address and status.
    std::pair<std::string, int> emptyAnswer_;
    int redirects_ = 0;  // of the top-level load now on its way
    // Back/forward and progress as last told (web_browser_state.cpp).
    void WatchNavigationState();
    void ReportNavigationState(bool always);
    void ReportProgress();
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    double progress_ = -1;
};

}  // namespace gtkui
