// The dialog that clears browsing data (Ctrl+Shift+Delete): what to clear,
// each by a check box, and for how long back. Modal over the frame; 清除
// hands the choice over, 取消 and Esc close it without a change.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

struct ClearChoice {
    bool history = true;
    bool cookies = true;  // cookies and site data: logins end
    bool cache = true;
    bool downloads = false;  // the downloads list, not the files
    bool zoom = false;
    bool session = false;  // the kept pages to reopen and unsent typed text
    int64_t span = 0;      // µs back from now; 0 for all time
};

class ClearDataDialog {
  public:
    static constexpr const char* kTitle = "清除浏览数据";
    // Shows the dialog over `owner`; `onClear` gets what the user chose.
    static void Show(GtkWindow* owner, std::function<void(const ClearChoice&)> onClear);
    static GtkWidget* Current();  // null while not shown
};

}  // namespace gtkui
