/*
 * Ties the frame's find bar to one page at a time, held weakly in page_. The host's callbacks
 * bring in typed text, steps and closing. Search hands the page a FindResult callback, through
 * which the page reports its count to Counted. Search, Counted and Step share count_, index_ and
 * fresh_. Detach must run before page_ changes, so that the old page loses the callback and ends
 * its find.
 */
#include "shell/find_in_page.h"

FindInPage::FindInPage(gtkui::FrameHost& host) : host_(host) {
    host_.onFindChanged = [this](const std::string& text) {
        text_ = text;
        Search();
    };
    host_.onFindStep = [this](bool forward) { Step(forward); };
    host_.onFindClose = [this] { Close(); };
}

// The host's callbacks capture this, so they are cleared before the object goes.
FindInPage::~FindInPage() {
    Detach();
    host_.onFindChanged = nullptr;
    host_.onFindStep = nullptr;
    host_.onFindClose = nullptr;
}

void FindInPage::Detach() {
    if (auto page = page_.lock()) {
        page->FindResult = nullptr;
        page->FindFinish();
    }
    page_.reset();
}

void FindInPage::Open(const std::shared_ptr<gtkui::WebBrowser>& page) {
    const bool wasOpen = IsOpen();
    host_.ShowFindBar(true);
    host_.Find().FocusEntry();
    // Reopening on the same page keeps the running search. Otherwise the bar's current text is
    // searched on the new page.
    if (!wasOpen || page_.lock() != page) {
        Detach();
        page_ = page;
        text_ = host_.FindText();
        Search();
    }
}

void FindInPage::Close() {
    if (!IsOpen()) return;
    auto page = page_.lock();
    Detach();
    host_.ShowFindBar(false);
    host_.SetFindResult("");
    if (page && !page->IsClosed()) page->FocusPage();
}

void FindInPage::PageActivated(const std::shared_ptr<gtkui::WebBrowser>& page) {
    if (!IsOpen() || page_.lock() == page) return;
    Detach();
    page_ = page;
    Search();
}

void FindInPage::PageLoaded(const std::shared_ptr<gtkui::WebBrowser>& page) {
    if (IsOpen() && page_.lock() == page) Search();
}

void FindInPage::Search() {
    auto page = page_.lock();
    count_ = 0;
    index_ = 0;
    if (!page || page->IsClosed() || text_.empty()) {
        if (page) page->FindFinish();
        host_.SetFindResult("");
        return;
    }
    fresh_ = true;
    page->FindResult = [this](unsigned matches) { Counted(matches); };
    page->FindText(text_);
}

void FindInPage::Counted(unsigned matches) {
    count_ = matches;
    // A new search, an unknown index, or an index past a smaller count starts at match 1, or at 0
    // when there are none. A later count for the same search keeps the position.
    if (fresh_ || index_ == 0 || index_ > count_) index_ = count_ ? 1 : 0;
    fresh_ = false;
    ShowResult();
}

void FindInPage::Step(bool forward) {
    auto page = page_.lock();
    if (!page || page->IsClosed() || count_ == 0) return;
    if (forward) {
        page->FindNext();
        // Both directions wrap within 1..count. With 5 matches, forward from 5 gives 5%5+1=1, and
        // back from 1 gives (1+5-2)%5+1=5.
        index_ = index_ % count_ + 1;
    } else {
        page->FindPrevious();
        index_ = (index_ + count_ - 2) % count_ + 1;
    }
    ShowResult();
}

void FindInPage::ShowResult() {
    if (count_ == 0) {
        host_.SetFindResult("未找到");
        return;
    }
    host_.SetFindResult("第 " + std::to_string(index_) + " 处，共 " + std::to_string(count_) + " 处");
}
