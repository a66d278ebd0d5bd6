/*
 * Shows the clear-data dialog, at most one at a time, modal over the frame, and turns its check
 * boxes and time range into a ClearChoice. A file-level pointer records the open dialog: Show
 * brings that dialog forward instead of making a second one, and its destroy handler clears the
 * pointer. A form shared with the response handler holds the widgets and the callback. On 清除 the
 * handler reads the choice, destroys the dialog and then calls the callback; any other response
 * only destroys the dialog.
 */
#include "shell/gtk/clear_data_dialog.h"

#include <gtk/gtk.h>

#include <array>
#include <memory>

#include "platform/gtk/signal.h"

namespace gtkui {

namespace {
GtkWidget* g_dialog = nullptr;

struct Spans {
    const char* caption;
    int64_t span;
};
// One hour in microseconds (3600 × 1,000,000 = 3,600,000,000), the unit of ClearChoice::span; 0
// stands for all time. Four weeks come to 672 hours, which is 2,419,200,000,000 µs and well inside
// int64_t.
constexpr int64_t kHour = 3600LL * G_USEC_PER_SEC;
constexpr Spans kSpans[] = {{"全部时间", 0},
                            {"最近一小时", kHour},
                            {"最近一天", 24 * kHour},
                            {"最近一周", 7 * 24 * kHour},
                            {"最近四周", 28 * 24 * kHour}};

struct Form {
    std::function<void(const ClearChoice&)> onClear;
    GtkWidget* boxes[6] = {};
    GtkWidget* span = nullptr;

    // Box i maps to a field in the order Show makes the boxes, from 0 (history) to 5 (session). An
    // index outside kSpans, such as -1 when nothing is active, falls back to 0, which means all
    // time.
    ClearChoice Chosen() const {
        auto on = [&](int i) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(boxes[i])) != 0; };
        ClearChoice c;
        c.history = on(0);
        c.cookies = on(1);
        c.cache = on(2);
        c.downloads = on(3);
        c.zoom = on(4);
        c.session = on(5);
        const int at = gtk_combo_box_get_active(GTK_COMBO_BOX(span));
        c.span = at >= 0 && at < static_cast<int>(std::size(kSpans)) ? kSpans[at].span : 0;
        return c;
    }
};
}  // namespace

GtkWidget* ClearDataDialog::Current() { return g_dialog; }

void ClearDataDialog::Show(GtkWindow* owner, std::function<void(const ClearChoice&)> onClear) {
    if (g_dialog) {
        gtk_window_present(GTK_WINDOW(g_dialog));
        return;
    }
    GtkWidget* dlg =
        gtk_dialog_new_with_buttons(kTitle, owner, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                    "取消", GTK_RESPONSE_CANCEL, "清除", GTK_RESPONSE_ACCEPT, nullptr);
    g_dialog = dlg;
    auto form = std::make_shared<Form>(Form{std::move(onClear)});
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dlg));
    gtk_container_set_border_width(GTK_CONTAINER(area), 12);
    gtk_box_set_spacing(GTK_BOX(area), 6);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    GtkWidget* label = gtk_label_new("时间范围：");
    form->span = gtk_combo_box_text_new();
    // The spans are appended in kSpans order, so the combo's active index is the kSpans index that
    // Chosen reads.
    for (const Spans& s : kSpans) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(form->span), s.caption);
    gtk_combo_box_set_active(GTK_COMBO_BOX(form->span), 0);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), form->span);
    gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), form->span, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(area), row, FALSE, FALSE, 0);
    const ClearChoice defaults;
    const std::array<std::pair<const char*, bool>, 6> boxes = {{{"浏览历史记录", defaults.history},
                                                                {"Cookie 和网站数据（会退出登录）", defaults.cookies},
                                                                {"缓存的图片和文件", defaults.cache},
                                                                {"下载列表（不删除下载的文件）", defaults.downloads},
                                                                {"各网站的缩放比例", defaults.zoom},
                                                                {"可重新打开的网页和未发送的文字", defaults.session}}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        form->boxes[i] = gtk_check_button_new_with_label(boxes[i].first);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(form->boxes[i]), boxes[i].second);
        gtk_box_pack_start(GTK_BOX(area), form->boxes[i], FALSE, FALSE, 0);
    }
    // Enter answers 取消 by default, so a stray Enter clears nothing.
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), GTK_RESPONSE_CANCEL);
    Connect<void(GtkDialog*, int)>(dlg, "response", [form](GtkDialog* d, int response) {
        if (response == GTK_RESPONSE_ACCEPT && form->onClear) {
            const ClearChoice c = form->Chosen();
            // The dialog goes first: what clearing says is read over the frame.
            auto onClear = form->onClear;
            gtk_widget_destroy(GTK_WIDGET(d));
            onClear(c);
            return;
        }
        gtk_widget_destroy(GTK_WIDGET(d));
    });
    Connect<void(GtkWidget*)>(dlg, "destroy", [](GtkWidget* w) {
        // The pointer is cleared only if it still records this dialog.
        if (g_dialog == w) g_dialog = nullptr;
    });
    gtk_widget_show_all(dlg);
}

}  // namespace gtkui
