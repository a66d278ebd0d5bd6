// A page window: one web page in its own MDI child window, reporting to the
// frame which page is active, its address and its status text.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "browser/base/session_file.h"
#include "browser/web_browser.h"
#include "platform/gtk/one_shot.h"

class frmMain;

class frmWebBrowser {
  public:
    static constexpr const char* kClassName = "QhfWebBrowserForm";
    static constexpr const char* kLoadingCaption = "Loading...";

    // Creates the window as a child of the frame's MDI client; it becomes the
    // active page window.
    // `asked`: the address the page is made to open, its name until its
    // document comes (the tab's name from the moment the window is made).
    explicit frmWebBrowser(frmMain& main, std::string asked = {});
    ~frmWebBrowser();
    frmWebBrowser(const frmWebBrowser&) = delete;
    frmWebBrowser& operator=(const frmWebBrowser&) = delete;

    HWND hWnd() const { return hwnd_; }
    std::string Caption() const;
    // The page's title: its caption, empty while it has none yet.
    std::string Title() const;
    void Maximize();

    std::string m_URL;
    std::shared_ptr<gtkui::WebBrowser> WebBrowser1;

    // A page may open at most this many windows within kStormSeconds; the rest
    // of a burst is refused so that a runaway script cannot bury the program.
    static constexpr int kStormLimit = 10;
    static constexpr int kStormSeconds = 5;

    // The page as the session keeps it: address, title, the engine's
    // back/forward list, zoom, scroll position and the text typed into it.
    session::PageRecord Record() const;
    // Brings back a page recorded before, with its history, zoom, scroll
    // position and typed text: loaded now, or when it is first shown.
    void Restore(const session::PageRecord& record, bool now);
    // Recorded and not loaded yet.
    bool Pending() const { return pending_.has_value(); }
    // Loads a page recorded before, if it waits.
    void LoadPending();
    // Text typed into the page's forms and not sent, by document.
    const session::PageRecord& Memory() const { return memory_; }
    // Forgets it (the user cleared it), in a record waiting to load too.
    void ForgetTypedText();

  private:
    static LRESULT WndProc(HWND h, UINT m, WPARAM w, LPARAM l);
    static void EnsureClass();
    void OnCreate(HWND h);
    void Form_Activate();
    void Form_Resize();
    void WebBrowser1_BeforeNavigate2(const std::string& URL);
    void WebBrowser1_NavigateComplete2(const std::string& URL);
    void WebBrowser1_NewWindow2(std::shared_ptr<gtkui::WebBrowser>& ppDisp, bool& Cancel);
    void WebBrowser1_StatusTextChange(const std::string& Text);
    void WebBrowser1_TitleChange(const std::string& Text);
    void WebBrowser1_DocumentComplete(const std::string& URL);
    void WebBrowser1_MemoryReport(const gtkui::PageMemoryReport& report);
    bool IsActive() const;
    void PutBackTypedText(const std::string& URL);

    frmMain& main_;
    HWND hwnd_ = 0;
    std::deque<gint64> recentPopups_;
    void RefusedPopup();
    // The page's own status text, shown whenever it becomes the active page.
    std::string m_status;
    int refusedPopups_ = 0;  // refused in the current burst
    gtkui::OneShot burstEnd_;
    static constexpr unsigned kBurstQuietMs = 700;

    // Typed text and scroll position of the page (the rest of its record
    // is read from the page when asked for).
    session::PageRecord memory_;
    // A recorded page waiting to be loaded when first shown.
    std::optional<session::PageRecord> pending_;
    // When the next document finishes loading: put kept text back (the
    // page came back after a crash, a restart or a reopen), scroll to where it was.
    bool putBackTyped_ = false;
    std::optional<std::pair<int, int>> putBackScroll_;
    // The record taken as the window goes, while its page is still there.
    std::optional<session::PageRecord> lastRecord_;

  public:
    const std::optional<session::PageRecord>& LastRecord() const { return lastRecord_; }
};
