// The frame's address bar: a white strip with the page picture and the
// address box (with its favourite star and its list of matching pages), and
// the go button (跳转) at the right. The frame lays them out when its width
// changes; geometry is in pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "browser/base/address.h"
#include "platform/gtk/one_shot.h"
#include "platform/gtk/signal.h"
#include "shell/gtk/completion_popup.h"
#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class AddressBar {
  public:
    // `window` is the frame's window, whose focus widget tells whether the
    // user is typing in the box.
    explicit AddressBar(GtkWindow* window);
    ~AddressBar();
    AddressBar(const AddressBar&) = delete;
    AddressBar& operator=(const AddressBar&) = delete;

    GtkWidget* Widget() const { return layout_; }
    GtkWidget* Box() const { return box_; }
    GtkWidget* GoButton() const { return go_; }
    CompletionPopup& Completion() { return *completion_; }
    // The list lets go of the box: called before the box goes.
    void DropCompletion() { completion_.reset(); }

    // The box's text: the address the program put there whole even while a
    // shortened form of it is shown, or what the user typed.
    std::string Text() const;
    // The program's text in the box (no edit of the user's, nothing offered).
    // `host` is where its host stands: while the user is not editing, the
    // text is shortened to the box's width without ever hiding the host's
    // registrable domain, which is drawn in full strength, the rest dimmer.
    void SetText(const std::string& text, const address::HostSpan& host = {});
    // What the box shows now (shortened or not).
    std::string ShownText() const;
    // Focus with all the text selected.
    void Select();
    bool HasFocus() const { return focused_; }
    bool IsFocus() const;
    void SetStarred(bool starred);
    bool Starred() const { return starred_; }

    void PlaceGoButton(int left);
    int GoButtonLeft() const;
    void SetStripWidth(int width);
    int StripWidth() const;
    void SetBoxSize(int width, int height);
    int BoxWidth() const;

    static constexpr int kHeight = 37;
    static constexpr int kGoButtonWidth = 73;
    static constexpr int kGoButtonHeight = 25;
    static constexpr int kGoButtonTop = 6;
    static constexpr int kStripLeft = 8;
    static constexpr int kStripTop = 8;
    static constexpr int kStripHeight = 20;
    static constexpr int kBoxLeft = 17;

    std::function<void()> onGo;  // Enter in the box or a click on the go button
    std::function<void()> onEdited;
    std::function<void()> onStar;
    std::function<void(bool focused)> onFocus;
    std::function<void(int width)> onResize;

  private:
    void BuildStrip();
    void Connect(GtkWindow* window);
    void FocusChanged(bool focused);
    // The program's address as it fits the box now (the whole one while the
    // user edits), with its marks.
    void ShowAddress();
    void PutText(const std::string& text);
    GtkWidget* layout_ = nullptr;
    GtkWidget* strip_ = nullptr;
    GtkWidget* box_ = nullptr;
    GtkWidget* go_ = nullptr;
    std::unique_ptr<CompletionPopup> completion_;
    Connection focusWatch_;
    OneShot resize_;
    OneShot refit_;
    std::string address_;  // the program's text, whole
    address::HostSpan host_;
    bool shortened_ = false;  // the box shows a shortened address_
    bool edited_ = false;     // the user changed the text since the program set it
    int fittedWidth_ = -1;
    int lastWidth_ = -1;
    bool starred_ = false;
    bool focused_ = false;
    bool settingText_ = false;
};

}  // namespace gtkui
