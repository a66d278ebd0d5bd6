// The GTK side of the main frame: the top-level window with its menu bar, the
// button bar, the address bar, the area that shows the MDI client, and the
// status bar. The frame's logic (src/shell) drives it through this class.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "shell/gtk/completion_popup.h"
#include "shell/gtk/download_notice.h"
#include "shell/gtk/fullscreen_hint.h"
#include "shell/gtk/menu_overflow.h"

namespace gtkui {

class FrameHost {
  public:
    // Makes the top-level window and the frame and MDI client windows of the layer.
    explicit FrameHost(const std::string& caption);
    ~FrameHost();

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

    // The button bar: a button with its 24 × 24 image (a resource path) and
    // its caption below it (answered, to be enabled and disabled), or a separator.
    GtkWidget* AddToolButton(const std::string& caption, const std::string& imageResource,
                             std::function<void()> onClick);
    void AddToolSeparator();

    // The address bar. Geometry in pixels, as the frame lays it out.
    std::string AddressText() const;
    void SetAddressText(const std::string& text);
    GtkWidget* AddressBox() const { return text1_; }
    // The bar that tells of a finished or failed download.
    DownloadNotice& Downloads() { return *downloadNotice_; }
    // The list of pages that drops down while the user types an address.
    CompletionPopup& Completion() { return *completion_; }
    // The star inside the address box: filled when the active page is a favourite.
    void SetStarred(bool starred);
    bool Starred() const { return starred_; }
    std::function<void()> onStar;
    GtkWidget* GoButton() const { return command1_; }
    std::function<void()> onGo;  // Enter in the box or a click on the go button
    // The address box became the window's focus widget (true) or stopped
    // being it. A menu opened over the box or another window in front leaves
    // it the focus widget: the user is still typing there.
    std::function<void(bool)> onAddressFocus;
    bool AddressHasFocus() const;
    // The user changed the address box's text (typing, pasting, deleting),
    // not the program.
    std::function<void()> onAddressEdited;
    // An explicit "go to the address box": focus with all its text selected.
    void SelectAddress();
    // A key press anywhere in the frame, before the focused widget sees it;
    // true when the frame took it.
    std::function<bool(guint keyval, GdkModifierType state)> onKey;

    // The find bar under the address bar.
    void ShowFindBar(bool show);
    bool FindBarShown() const;
    GtkWidget* FindEntry() const { return findEntry_; }
    std::string FindText() const;
    void SetFindResult(const std::string& text);
    std::string FindResult() const;
    std::function<void(const std::string& text)> onFindChanged;
    std::function<void(bool forward)> onFindStep;
    std::function<void()> onFindClose;

    // Full screen: the window covers the monitor and only the pages with
    // their tab band remain; the bars come back when it ends.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen_; }
    // "按 F11 退出全屏", shown for a moment when full screen begins.
    FullScreenHint& FullScreenNotice() { return fullScreenHint_; }
    std::function<void(int innerWidth)> onResize;  // the frame's client width changed
    void PlaceGoButton(int left);
    void SetAddressStripWidth(int width);
    void SetAddressBoxSize(int width, int height);
    int GoButtonLeft() const;
    int GoButtonWidth() const { return 73; }
    int AddressStripLeft() const { return 8; }
    int AddressStripWidth() const;
    int AddressStripHeight() const { return 20; }
    int AddressBoxLeft() const { return 17; }

    // The status bar's simple text.
    void SetStatusText(const std::string& text);
    // A short notice that stays in the status bar whatever the pages say.
    void SetStandingNotice(const std::string& text);
    std::string StandingNotice() const;
    std::string StatusText() const;
    // The active page's load in the status bar: a fraction from 0 to 1 shows
    // the bar, below 0 hides it.
    void SetProgress(double fraction);
    double Progress() const;
    GtkWidget* ProgressBar() const { return progress_; }

    void SetIcon(const std::string& resource);
    // The title the desktop and assistive technology show for the window.
    void SetTitle(const std::string& title);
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
        GdkRectangle normal{};
        bool maximized = false;
    };
    const Placement& CurrentPlacement() const { return placement_; }
    // Shows the window moved and sized to the normal rectangle, then
    // maximized if the placement says so.
    void ShowPlaced(const Placement& placement);
    // The placement changed: the window was moved, sized, maximized or
    // restored (told once things have settled, not from inside GTK's event).
    std::function<void()> onPlacementChanged;

  private:
    void WatchPlacement();
    void NotePlacement();
    Placement placement_;
    guint placementSource_ = 0;
    static void OnAllocate(GtkWidget*, GdkRectangle*, gpointer);
    GtkWidget* BuildFindBar();
    void Place(const GdkRectangle& r);
    GtkWidget* menuClip_ = nullptr;
    GtkWidget* toolbar1Clip_ = nullptr;

    GtkWindow* window_ = nullptr;
    std::unique_ptr<OverflowMenuBar> menus_;
    int menuWidth_ = -1;
    guint menuFitSource_ = 0;  // the pending fit of the menus after a width change
    FullScreenHint fullScreenHint_;
    GtkWidget* progress_ = nullptr;
    GtkWidget* toolbar1_ = nullptr;
    GtkWidget* toolbar2_ = nullptr;
    GtkWidget* picture1_ = nullptr;
    GtkWidget* text1_ = nullptr;
    std::unique_ptr<CompletionPopup> completion_;
    std::unique_ptr<DownloadNotice> downloadNotice_;
    bool starred_ = false;
    GtkWidget* popup_ = nullptr;
    GtkWidget* command1_ = nullptr;
    GtkWidget* status_ = nullptr;
    GtkWidget* statusBar_ = nullptr;
    GtkWidget* storageNotice_ = nullptr;
    GtkWidget* findBar_ = nullptr;
    GtkWidget* findEntry_ = nullptr;
    GtkWidget* findLabel_ = nullptr;
    bool addressFocused_ = false;
    bool settingAddress_ = false;
    bool fullScreen_ = false;
    GdkRectangle restored_{};
    int lastWidth_ = -1;
    guint resizeSource_ = 0;  // the pending layout after a width change
    HWND frame_ = 0;
    HWND client_ = 0;
};

}  // namespace gtkui
