// The list that drops down under the address box while the user types:
// pages that match what is typed, best first. Up and Down move through it,
// Enter or a click opens the chosen page, Esc or leaving the box closes it.
// Only what the user types opens it; the program setting the box's text
// does not.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/gtk/one_shot.h"
#include "platform/gtk/signal.h"
#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class CompletionPopup {
  public:
    struct Row {
        std::string title;
        std::string address;
        bool favourite = false;
    };

    explicit CompletionPopup(GtkEntry* entry);
    ~CompletionPopup();
    CompletionPopup(const CompletionPopup&) = delete;
    CompletionPopup& operator=(const CompletionPopup&) = delete;

    // The rows for what is typed (at most kRows are shown).
    std::function<std::vector<Row>(const std::string& typed)> query;
    // A row was chosen: its address, to be opened as 跳转 opens a typed one.
    std::function<void(const std::string& address)> onChoose;

    static constexpr size_t kRows = 8;

    bool IsShown() const;
    void Hide();
    // The program puts an address into the box: nothing is offered for it.
    void SetText(const std::string& text);
    // The rows shown and the one selected (-1 for none), for the tests.
    const std::vector<Row>& Rows() const { return rows_; }
    int Selected() const { return selected_; }
    GtkWidget* Window() const { return window_; }
    GtkWidget* RowWidget(size_t i) const;

  private:
    void Changed();
    bool settingText_ = false;
    void Show(std::vector<Row> rows);
    void Select(int index);
    bool Key(unsigned keyval);
    void Choose(int index);

    GtkEntry* entry_;
    GtkWidget* window_ = nullptr;
    GtkWidget* list_ = nullptr;
    std::vector<Row> rows_;
    int selected_ = -1;
    Connection changed_, key_, focusOut_;
    OneShot hideLater_;
    static constexpr unsigned kHideDelayMs = 250;
};

}  // namespace gtkui
