// The GTK side of the main frame: the top-level window with its menu bar,
// the button bar, the address bar, the find bar, the download and loss
// notices, the area that shows the MDI client, and the status bar, each bar
// a class of its own. The frame's logic (src/shell) drives it through this class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/one_shot.h"
#include "platform/wintypes.h"
#include "shell/gtk/address_bar.h"
#include "shell/gtk/button_bar.h"
#include "shell/gtk/download_notice.h"
#include "shell/gtk/find_bar.h"
#include "shell/gtk/loss_notice.h"
#include "shell/gtk/status_bar.h"
#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class OverflowMenuBar;
class FullScreenHint;

// A rectangle of the screen, in pixels.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FrameRect&) const = default;
};

class FrameHost {
  public:
    // Makes the top-level window and the frame and MDI client windows of the layer.
    explicit FrameHost(const std::string& caption);
    ~FrameHost();
    FrameHost(const FrameHost&) = delete;
    FrameHost& operator=(const FrameHost&) = delete;

    HWND Frame() const { return frame_; }
    HWND MdiClient() const { return client_; }
    GtkWindow* Window() const { return window_; }

    // Menus: a top-level menu, then items and separators under a menu
    // (submenus by giving a parent that is itself an item).
    GtkWidget* AddTopMenu(const std::string& caption);
    // The bar the top menus are in; those that do not fit are behind its "»".
    OverflowMenuBar& MenuBar() { return *menus_; }
    GtkWidget* AddMenuItem(GtkWidget* menu, const std::string& caption, std::function<void()> onClick);
    GtkWidget* AddSubmenu(GtkWidget* menu, const std::string& caption);
    void AddMenuSeparator(GtkWidget* menu);
    // A menu that pops up at the pointer (fill it with AddMenuItem, then
    // PopUp); it goes away by itself once closed. The one shown, if any.
    GtkWidget* NewPopupMenu();
    void PopUp(GtkWidget* menu);
    GtkWidget* ShownPopupMenu() const { return popup_; }

    // The bars.
    ButtonBar& Buttons() { return buttons_; }
    AddressBar& Address() { return *address_; }
    FindBar& Find() { return find_; }
    StatusBar& Status() { return status_; }
    // The bar that tells of a finished or failed download.
    DownloadNotice& Downloads() { return downloads_; }
    // The bar that tells what the program cannot keep.
    LossNotice& Losses() { return losses_; }

    // The button bar: a button with its 24 × 24 image (a resource path) and
    // its caption below it (answered, to be enabled and disabled), or a separator.
    GtkWidget* AddToolButton(const std::string& caption, const std::string& imageResource,
                             std::function<void()> onClick) {
        return buttons_.AddButton(caption, imageResource, std::move(onClick));
    }
    void AddToolSeparator() { buttons_.AddSeparator(); }

    // The address bar (see address_bar.h).
    std::string AddressText() const { return address_->Text(); }
    void SetAddressText(const std::string& text, const address::HostSpan& host = {}) { address_->SetText(text, host); }
    GtkWidget* AddressBox() const { return address_->Box(); }
    // The list of pages that drops down while the user types an address.
    CompletionPopup& Completion() { return address_->Completion(); }
    // The star inside the address box: filled when the active page is a favourite.
    void SetStarred(bool starred) { address_->SetStarred(starred); }
    bool Starred() const { return address_->Starred(); }
    std::function<void()> onStar;
    GtkWidget* GoButton() const { return address_->GoButton(); }
    std::function<void()> onGo;  // Enter in the box or a click on the go button
    // The address box became the window's focus widget (true) or stopped
    // being it. A menu opened over the box or another window in front leaves
    // it the focus widget: the user is still typing there.
    std::function<void(bool)> onAddressFocus;
    bool AddressHasFocus() const { return address_->HasFocus(); }
    // The user changed the address box's text (typing, pasting, deleting),
    // not the program.
    std::function<void()> onAddressEdited;
    // An explicit "go to the address box": focus with all its text selected.
    void SelectAddress() { address_->Select(); }
    // A key press anywhere in the frame, before the focused widget sees it
    // (GDK's key value and modifier state); true when the frame took it.
    std::function<bool(unsigned keyval, unsigned state)> onKey;

    // The find bar under the address bar.
    void ShowFindBar(bool show) { find_.Show(show); }
    bool FindBarShown() const { return find_.Shown(); }
    GtkWidget* FindEntry() const { return find_.Entry(); }
    std::string FindText() const { return find_.Text(); }
    void SetFindResult(const std::string& text) { find_.SetResult(text); }
    std::string FindResult() const { return find_.Result(); }
    std::function<void(const std::string& text)> onFindChanged;
    std::function<void(bool forward)> onFindStep;
    std::function<void()> onFindClose;

    // Full screen: the window covers the monitor and only the pages with
    // their tab band remain; the bars come back when it ends.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen_; }
    // "按 F11 退出全屏", shown for a moment when full screen begins.
    FullScreenHint& FullScreenNotice() { return *fullScreenHint_; }
    std::function<void(int innerWidth)> onResize;  // the frame's client width changed
    void PlaceGoButton(int left) { address_->PlaceGoButton(left); }
    void SetAddressStripWidth(int width) { address_->SetStripWidth(width); }
    void SetAddressBoxSize(int width, int height) { address_->SetBoxSize(width, height); }
    int GoButtonLeft() const { return address_->GoButtonLeft(); }
    int GoButtonWidth() const { return AddressBar::kGoButtonWidth; }
    int AddressStripLeft() const { return AddressBar::kStripLeft; }
    int AddressStripWidth() const { return address_->StripWidth(); }
    int AddressStripHeight() const { return AddressBar::kStripHeight; }
    int AddressBoxLeft() const { return AddressBar::kBoxLeft; }
    int AddressBoxWidth() const { return address_->BoxWidth(); }

    // The status bar's simple text.
    void SetStatusText(const std::string& text) { status_.SetText(text); }
    // A short notice that stays in the status bar whatever the pages say.
    void SetStandingNotice(const std::string& text) { status_.SetStandingNotice(text); }
    std::string StandingNotice() const { return status_.StandingNotice(); }
    std::string StatusText() const { return status_.Text(); }
    // The active page's load in the status bar: a fraction from 0 to 1 shows
    // the bar, below 0 hides it.
    void SetProgress(double fraction) { status_.SetProgress(fraction); }
    double Progress() const { return status_.Progress(); }
    GtkWidget* ProgressBar() const { return status_.ProgressBar(); }

    void SetIcon(const std::string& resource);
    // The title the desktop and assistive technology show for the window.
    void SetTitle(const std::string& title);
    // The system colours follow the desktop's theme (once shown).
    void ApplyThemeColors();
    void ShowMaximized();
    void FocusWidget(GtkWidget* widget);
    // Brings the window to the front and gives it the keyboard.
    void Present();
    // The user asked to close the window (its close button, Alt+F4); by
    // default that ends GTK's main loop.
    std::function<void()> onCloseRequest;

    // Where the window is and how: its size and position the last time it
    // was neither maximized nor full screen (what it comes back to), and
    // whether it is maximized.
    struct Placement {
        FrameRect normal{};
        bool maximized = false;
    };
    const Placement& CurrentPlacement() const { return placement_; }
    // Shows the window moved and sized to the normal rectangle, then
    // maximized if the placement says so.
    void ShowPlaced(const Placement& placement);
    // The placement changed: the window was moved, sized, maximized or
    // restored (told once things have settled, not from inside GTK's event).
    std::function<void()> onPlacementChanged;
    // The work areas of the monitors there are now, the primary one first.
    static std::vector<FrameRect> WorkAreas();

  private:
    void BuildWindow(const std::string& caption);
    void BuildMenuBar(GtkWidget* column);
    void ConnectBars();
    void ConnectWindow();
    void WatchPlacement();
    void NotePlacement();
    void Place(const FrameRect& r);

    GtkWindow* window_ = nullptr;
    HWND frame_ = 0;
    HWND client_ = 0;
    std::unique_ptr<OverflowMenuBar> menus_;
    GtkWidget* menuClip_ = nullptr;
    int menuWidth_ = -1;
    OneShot menuFit_;  // the fit of the menus after a width change
    ButtonBar buttons_;
    std::unique_ptr<AddressBar> address_;
    FindBar find_;
    DownloadNotice downloads_;
    LossNotice losses_;
    StatusBar status_;
    std::unique_ptr<FullScreenHint> fullScreenHint_;
    GtkWidget* popup_ = nullptr;
    bool fullScreen_ = false;
    FrameRect restored_{};
    Placement placement_;
    OneShot placementCheck_;  // the placement read on the turn after a window event
};

}  // namespace gtkui
