// Find in page: the frame's find bar searching the active page. Typing
// searches as you type; the next and previous matches wrap; the bar tells
// "第 n 处，共 m 处" or "未找到". Switching pages keeps the bar and searches
// the new page.
#pragma once

#include <memory>
#include <string>

#include "browser/web_browser.h"
#include "shell/gtk/frame_host.h"

class FindInPage {
  public:
    explicit FindInPage(gtkui::FrameHost& host);
    ~FindInPage();
    FindInPage(const FindInPage&) = delete;
    FindInPage& operator=(const FindInPage&) = delete;

    // Shows the bar on `page` with the keyboard in it, its text selected.
    void Open(const std::shared_ptr<gtkui::WebBrowser>& page);
    // Hides the bar, takes the highlight away and gives the keyboard back to the page.
    void Close();
    bool IsOpen() const { return host_.FindBarShown(); }
    // The next (forward) or previous match.
    void Step(bool forward);
    // Another page became the active one.
    void PageActivated(const std::shared_ptr<gtkui::WebBrowser>& page);
    // A page finished loading a new document: the bar searches it again.
    void PageLoaded(const std::shared_ptr<gtkui::WebBrowser>& page);

  private:
    void Search();
    void Detach();
    void Counted(unsigned matches);
    void ShowResult();

    gtkui::FrameHost& host_;
    std::weak_ptr<gtkui::WebBrowser> page_;
    std::string text_;
    unsigned count_ = 0;
    unsigned index_ = 0;  // 1-based; 0 while the count is not known yet
    bool fresh_ = false;  // the next count belongs to a new search
};
