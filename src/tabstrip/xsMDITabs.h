// The MDI tab strip control: attaches to the frame's MDI client window,
// reserves a band above the page windows and draws one tab per page window
// in it, with scroll and close buttons, in one of five styles.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/CMemoryDC.h"
#include "gfx/StdFont.h"
#include "platform/accessible.h"
#include "platform/control_host.h"
#include "tabstrip/keyed_list.h"
#include "tabstrip/painters/look.h"
#include "tabstrip/painters/row.h"
#include "tabstrip/strip_layout.h"
#include "tabstrip/strip_state.h"
#include "winsvc/CEasySubclass_v1.h"
#include "winsvc/CTimer.h"
#include "winsvc/ISubclassingSink.h"

namespace user32 {
struct TIPQUERY;
}

class xsMDITabs : public ISubclassingSink, public std::enable_shared_from_this<xsMDITabs> {
  public:
    static std::shared_ptr<xsMDITabs> Create(host::ControlHost host);
    ~xsMDITabs() override;
    xsMDITabs(const xsMDITabs&) = delete;
    xsMDITabs& operator=(const xsMDITabs&) = delete;

    // ---- Properties ----
    int32_t Style() const { return m_lStyle; }
    void Style(int32_t Value);
    std::shared_ptr<StdFont> Font() const { return m_oFont; }
    void Font(const std::shared_ptr<StdFont>& Value);
    bool ShowFocusRect() const { return m_bShowFocusRect; }
    void ShowFocusRect(bool Value);
    bool DrawIcons() const { return m_bDrawIcons; }
    void DrawIcons(bool Value);
    static const char* Description(const std::string& property);

    // Shows the About dialog, modeless (the host supplies it).
    void About();
    std::function<void()> aboutHandler;

    // ---- Events ----
    std::function<void(int16_t& Button, int32_t& x, int32_t& y)> TabBarClick;
    std::function<void(HWND& TabHwnd, int16_t& Button, int32_t& x, int32_t& y)> TabClick;
    std::function<void(int32_t& NewColor)> ColorChanged;

    // ---- Host-side life ----
    void ReadProperties(const host::PropertyBag& bag);
    void WriteProperties(host::PropertyBag& bag) const;
    void UserControl_Resize(int32_t& width, int32_t& height) const;
    // Takes both subclasses out and gives the client edge back; the frame
    // calls it when it closes (destruction does it too).
    void Terminate();

    // ---- Operations of the strip ----
    // The MDI client the strip draws on, 0 while it is not attached.
    HWND Client() const { return m_hWndClient; }
    void DrawTabs(HWND hWnd);
    // The keyboard's way to what the mouse does: the page windows in tab
    // order, activating a page as a press on its tab does, and closing the
    // active page as the close button does (or any page, in the same way).
    std::vector<HWND> Tabs();
    void SelectTab(HWND hWnd);
    void CloseActiveTab();
    void CloseTab(HWND page);
    void SetStyleColors();
    void RefreshTabList();
    void AddFoundWindow(HWND hWnd);
    static bool KeyExists(const KeyedList<HWND>& list, const std::string& key);
    static bool KeyExists(const KeyedList<int32_t>& list, const std::string& key);
    static std::string KeyOf(HWND hWnd);
    std::shared_ptr<oleaut::Picture> GetTabIcon(HWND hWnd);
    // Moves tab `from` to place `to` (1..n) and waits, as a drag does, for
    // the pointer to cross the moved tab's half width before the next move.
    void MoveTab(int32_t from, int32_t to);
    bool CanScrollLeft() const;
    bool CanScrollRight() const;

    // The keyboard on the band (keyboard.cpp). The band takes it only while
    // it has tabs; the active page's tab has it first. Then Left and Right
    // move it from tab to tab, Home and End to the first and last, Enter and
    // Space show that tab's page, Delete closes it, and Ctrl+Left and
    // Ctrl+Right move the tab one place. FocusBand answers whether the band
    // took the keyboard.
    bool FocusBand();
    bool BandHasKeyboard() const;
    // The page whose tab has the keyboard while the band has it, else 0.
    HWND KeyboardTab() const;
    void ScrollLeft();
    void ScrollRight();
    void ClampScroll();
    // What the cursor is over, and what a point of the client window is over.
    strip_layout::StripHit HitTest() const;
    strip_layout::StripHit HitTestAt(POINT inClient) const;

    // The strip as a paint pass would see it now: properties, colours, the
    // tabs with their captions and the rectangles the last pass left, the
    // scroll offset, the buttons and the pointer.
    StripState State() const;
    // Whether a held scroll arrow is repeating.
    bool ScrollRepeating() const;
    // Off, every pass draws the tab row and the frame lines whatever is
    // already drawn: a strip that does is what the memo's tests compare with.
    void PaintMemo(bool on) { m_bPaintMemo = on; }
    // The surface that holds the whole tab row, null while not attached.
    const CMemoryDC* TabRowSurface() const { return m_oTabDC.get(); }

    // ISubclassingSink
    void After(LRESULT& lReturn, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Before(bool& bHandled, LRESULT& lReturn, HWND& hWnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) override;

    const host::ControlHost& Host() const { return host_; }

  private:
    explicit xsMDITabs(host::ControlHost host);
    void Attach();
    void m_oTimer_Timer();

    // Raise an event to its handler and to the host. ColorChanged passes the
    // colour slot itself, which the handler may change.
    void RaiseColorChanged(int32_t& NewColor);
    void RaiseTabClick(HWND TabHwnd, int16_t Button, int32_t x, int32_t y);
    void RaiseTabBarClick(int16_t Button, int32_t x, int32_t y);
    // ColorChanged after a click on tab t, with the colour the style reports.
    void RaiseTabColor(int32_t t);
    // The palette entry of tab t.
    int32_t& TabPaletteEntry(int32_t t);

    // The numbers of the style's band.
    const strip_layout::StripMetrics& Metrics() const { return strip_layout::MetricsOf(m_lStyle); }
    // The paint pass, step by step.
    StripState StateOf(HWND hWnd) const;
    void PaintClientFrame(painters::LookContext& ctx, painters::StyleLook& look, HWND hWnd);
    void LayOutTabs(StripState& s, const strip_layout::StripMetrics& m);
    void ScrollActiveIntoView(StripState& s, const strip_layout::StripMetrics& m);
    void PaintTabRow(painters::LookContext& ctx, painters::StyleLook& look, StripState& s);
    void PaintButtons(painters::LookContext& ctx, painters::StyleLook& look);
    // The rectangles of the tabs as laid out; none while the list has tabs
    // that no pass has laid out yet.
    std::span<const RECT> LaidOutTabs() const;
    // What assistive technology sees of the strip, and its presses.
    void OfferAccessibleItems();
    std::vector<user32::AccessibleItem> DescribeItems() const;
    bool PressItem(size_t i, user32::AccessibleAction action);

    // The mouse, piece by piece.
    void OnSetCursor(LPARAM lParam);
    void Hover();
    void PressInBand();
    void ReleaseInBand(int16_t button);
    void OnMouseMove();
    void DragStep();
    void OnButtonDown();
    void OnButtonUp(int16_t button);
    void EndDrag(int16_t button);
    void ReleaseButton();
    void OnCaptureChanged(HWND newOwner);
    // The wheel over the band scrolls the row as the arrows do, a step a notch.
    void OnWheel(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The tip at a point of the band: a tab's whole title, a button's name.
    LRESULT AnswerTip(user32::TIPQUERY& query) const;
    void PressButton(int32_t button);
    void TakeCapture();
    void GiveBackCapture();
    void ActivateTab(HWND hWnd);
    // Activates the page as a press on its tab does, keyboard aside.
    void ShowPage(HWND hWnd);
    // Changes the tab order only; false for a move that changes nothing.
    bool ReorderTabs(int32_t from, int32_t to);
    POINT CursorInClient() const;

    // The keyboard, piece by piece.
    void OnFocusChanged();
    LRESULT KeysTaken(int vk) const;
    void OnKeyDown(int vk);
    int32_t KeyboardTabNumber() const;
    void KeyboardTo(int32_t n);
    void MoveKeyboardTab(int32_t to);
    void CloseKeyboardTab();
    void ShowKeyboardTab();

    host::ControlHost host_;
    std::shared_ptr<StdFont> ownFont_;

    // Properties.
    int32_t m_lStyle = 0;
    std::shared_ptr<StdFont> m_oFont;
    bool m_bShowFocusRect = false;
    bool m_bDrawIcons = true;

    // Where the strip lives and what it draws with.
    HWND m_hWndClient = 0;
    std::unique_ptr<CEasySubclass_v1> m_oClientSubclass;
    std::unique_ptr<CEasySubclass_v1> m_oFrameSubclass;
    bool m_bFrameActive = false;
    int32_t m_lStripHeight = 25;
    std::unique_ptr<CMemoryDC> m_oStripDC;
    std::unique_ptr<CMemoryDC> m_oTabDC;
    std::shared_ptr<CTimer> m_oTimer;
    // The default tab icon, a 15 x 13 document glyph.
    std::shared_ptr<oleaut::Picture> picDefault;

    // The tabs in the user's order, their palette numbers, and the windows
    // the last enumeration found.
    KeyedList<HWND> m_colTabs;
    KeyedList<int32_t> m_colTabColor;
    KeyedList<HWND> m_colFound;
    int32_t m_lLastColor = 0;
    std::array<int32_t, 8> m_aTabColors{};

    // What the last pass left: the tabs' rectangles (tab n at n - 1), the
    // buttons, the scroll offset and the page it last saw active.
    std::vector<RECT> m_aTabRect;
    StripButtons m_buttons;
    int32_t m_lScrollX = 0;
    HWND m_hWndLastActive = 0;

    // The pointer.
    int32_t m_lHotButton = kNoButton;
    int32_t m_lPressedButton = kNoButton;
    int32_t m_lDragTab = 0;
    bool m_bDragWait = false;
    POINT m_ptDragStart{};
    bool m_bReleasingCapture = false;  // the strip gives its capture back itself
    // A press on a tab or a button whose capture another window took: the
    // release of that press is no click on the bar.
    bool m_bLostPressPending = false;
    // Wheel turns short of a notch, towards later tabs when positive.
    int32_t m_lWheelRest = 0;

    // The keyboard: whether the band had it when last told, and the page
    // whose tab has it.
    bool m_bBandFocus = false;
    HWND m_hWndKeyTab = 0;
    // A page window on its way out (between the client's notice of its
    // destruction and the end of that notice): no longer a tab.
    HWND m_hWndLeaving = 0;

    // The colour slots, as the styles set so far have assigned them.
    StripColors m_colors;

    // The row the tab surface holds: its key and the rectangles the pass that
    // drew it left behind.
    struct TabRowMemo {
        std::string key;
        std::vector<RECT> rects;
    } m_tabRowMemo;
    // The frame lines' key as the last pass left the client window: while
    // nothing else draws on it, the lines are still there.
    std::string m_frameMemo;
    bool m_bPaintMemo = true;
    painters::CaptionSizes m_captionSizes;
};

// Finding the page windows of the client and their captions.
namespace tab_list {
BOOL EnumMDIChildProc(HWND hWnd, LPARAM control);
// The page window's whole title, and the part of it its tab shows.
std::u16string GetWindowTitle(HWND hWnd);
// The whole title a page goes by in tips and for assistive technology: the
// one it names itself by (WM_QUERYTITLE), else its window text.
std::u16string GetPageTitle(HWND hWnd);
std::u16string GetTabCaption(HWND hWnd);
}  // namespace tab_list
