#include "shell/gtk/about_box.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gtk/signal.h"
#include "platform/user32.h"
#include "shell/gtk/clip_box.h"

namespace gtkui {

namespace {
constexpr int kTwips = 15;
constexpr int kClientWidth = 5355, kClientHeight = 3540;
constexpr int kGap = 6 * kTwips;     // between the name and the version
constexpr int kMargin = 4 * kTwips;  // from a text to the dialog's right edge

void SetFont(GtkWidget* label, const char* font) {
    PangoAttrList* attrs = pango_attr_list_new();
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_attr_list_insert(attrs, pango_attr_font_desc_new(desc));
    pango_font_description_free(desc);
    gtk_label_set_attributes(GTK_LABEL(label), attrs);
    pango_attr_list_unref(attrs);
}

GtkWidget* Label(const std::string& text, const char* font, const char* name = nullptr, bool wrap = false) {
    GtkWidget* l = gtk_label_new(text.c_str());
    SetFont(l, font);
    gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(l), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(l), wrap);
    gtk_label_set_line_wrap_mode(GTK_LABEL(l), PANGO_WRAP_WORD_CHAR);
    if (name) gtk_widget_set_name(l, name);
    return l;
}

void Put(GtkWidget* fixed, GtkWidget* w, int left, int top, int width, int height) {
    gtk_widget_set_size_request(w, width / kTwips, height / kTwips);
    gtk_layout_put(GTK_LAYOUT(fixed), w, left / kTwips, top / kTwips);
}

// A size in twips: the design's, or the widget's natural one where that is larger.
struct Size {
    int width, height;
};

Size Natural(GtkWidget* w, int width, int height) {
    gtk_widget_show(w);  // a hidden widget measures nothing
    int naturalWidth = 0, naturalHeight = 0;
    gtk_widget_get_preferred_width(w, nullptr, &naturalWidth);
    gtk_widget_get_preferred_height_for_width(w, naturalWidth, nullptr, &naturalHeight);
    return Size{std::max(width, naturalWidth * kTwips), std::max(height, naturalHeight * kTwips)};
}

void Resize(GtkWidget* w, Size size) { gtk_widget_set_size_request(w, size.width / kTwips, size.height / kTwips); }

gboolean DrawEtchedLine(GtkWidget*, cairo_t* cr) {
    // A shadow-colored line with a white one a pixel below: the etched separator.
    const COLORREF shadow = user32::GetSysColor(COLOR_BTNSHADOW);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, GetRValue(shadow) / 255.0, GetGValue(shadow) / 255.0, GetBValue(shadow) / 255.0);
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, 7080.0 / kTwips, 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 0, 1.5);
    cairo_line_to(cr, 7080.0 / kTwips, 1.5);
    cairo_stroke(cr);
    return FALSE;
}

GtkWidget* NewWindow(GtkWindow* owner, const std::string& caption) {
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), caption.c_str());
    gtk_window_set_type_hint(GTK_WINDOW(win), GDK_WINDOW_TYPE_HINT_DIALOG);  // no minimize or maximize
    gtk_window_set_resizable(GTK_WINDOW(win), FALSE);
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    gtk_window_set_default_size(GTK_WINDOW(win), kClientWidth / kTwips, kClientHeight / kTwips);
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource("/cn/qinghefang/browser/art/app-icon.png", nullptr)) {
        gtk_window_set_icon(GTK_WINDOW(win), icon);
        g_object_unref(icon);
    }
    if (owner) {
        gtk_window_set_transient_for(GTK_WINDOW(win), owner);
        gtk_window_set_modal(GTK_WINDOW(win), TRUE);
    }
    return win;
}

GtkWidget* OkButton() {
    GtkWidget* ok = gtk_button_new_with_label("确定");
    gtk_widget_set_name(ok, "Command1");
    if (GtkWidget* caption = gtk_bin_get_child(GTK_BIN(ok)); caption && GTK_IS_LABEL(caption))
        SetFont(caption, "Verdana 8.25");
    return ok;
}

// The notice reads black on light grey whatever the theme: both colours
// are the dialog's own, above the theme's.
GtkWidget* NoticeBox(const std::string& text) {
    GtkWidget* notice = Label(text, "Tahoma 8.25", "lblDescription", true);
    static GtkCssProvider* const noticeCss = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, "#lblDescription { color: #000000; }", -1, nullptr);
        return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(notice), GTK_STYLE_PROVIDER(noticeCss),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GtkWidget* box = gtk_event_box_new();
    GdkRGBA grey{0xF0 / 255.0, 0xF0 / 255.0, 0xF0 / 255.0, 1};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_override_background_color(box, GTK_STATE_FLAG_NORMAL, &grey);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_container_add(GTK_CONTAINER(box), notice);
    return box;
}

// Lays the dialog's contents out on `fixed`, bottom of the z-order first.
void PutContents(GtkWidget* fixed, GtkWidget* ok, const AboutTexts& texts) {
    Put(fixed, ok, 3360, 2760, 1215, 375);
    GtkWidget* title = Label(texts.titleLine, "宋体 9");
    GtkWidget* titleBox = ClipBox(title, false);
    Put(fixed, titleBox, 120, 120, 4935, 255);
    Put(fixed, gtk_image_new_from_resource("/cn/qinghefang/browser/art/logo.png"), 120, 480, 3435, 1350);
    Put(fixed, ClipBox(Label(texts.site, "Tahoma 8.25", "Label5"), false), 120, 2160, 3135, 255);
    GtkWidget* line = gtk_drawing_area_new();
    Connect<gboolean(GtkWidget*, cairo_t*)>(line, "draw", &DrawEtchedLine);
    Put(fixed, line, 0, 2520, 5355, 30);
    // The product name and the version beside it are shown whole whatever
    // the fonts and the text scale make of them: the version moves right of
    // the name, and the dialog grows wider when the design's width is short.
    GtkWidget* product = Label(texts.product, "Segoe UI 14.25", "ProductName");
    GtkWidget* version = Label(texts.version, "Trebuchet MS 8.25", "ProductVersion");
    GtkWidget* versionBox = ClipBox(version, false);
    GtkWidget* productBox = ClipBox(product, false);
    Put(fixed, versionBox, 4440, 1080, 495, 255);
    Put(fixed, productBox, 3600, 960, 690, 390);
    Put(fixed, ClipBox(NoticeBox(texts.notice), false), 120, 2760, 2520, 495);
    // Measured where they are shown, with the screen's fonts and text scale.
    const Size titleSize = Natural(title, 4935, 255);
    const Size productSize = Natural(product, 690, 390);
    const Size versionSize = Natural(version, 495, 255);
    const int versionLeft = std::max(4440, 3600 + productSize.width + kGap);
    Resize(titleBox, titleSize);
    Resize(productBox, productSize);
    Resize(versionBox, versionSize);
    gtk_layout_move(GTK_LAYOUT(fixed), versionBox, versionLeft / kTwips, 1080 / kTwips);
    const int clientWidth =
        std::max({kClientWidth, versionLeft + versionSize.width + kMargin, 120 + titleSize.width + kMargin});
    gtk_widget_set_size_request(fixed, clientWidth / kTwips, kClientHeight / kTwips);
    gtk_widget_set_size_request(line, clientWidth / kTwips, 30 / kTwips);
}

// 确定 is both the default and the cancel button: Enter and Esc close.
void ConnectClose(GtkWidget* win, GtkWidget* ok, const std::function<void()>& onClose) {
    Connect<void(GtkButton*)>(ok, "clicked", [onClose](GtkButton*) { onClose(); });
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(win), ok);
    Connect<gboolean(GtkWidget*, GdkEventKey*)>(
        win, "key-press-event", [onClose](GtkWidget*, GdkEventKey* e) -> gboolean {
            if (e->keyval == GDK_KEY_Escape || e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter) {
                onClose();
                return TRUE;
            }
            return FALSE;
        });
    Connect<gboolean(GtkWidget*, GdkEvent*)>(win, "delete-event", [onClose](GtkWidget*, GdkEvent*) -> gboolean {
        onClose();
        return TRUE;
    });
}
}  // namespace

GtkWidget* ShowAboutBox(GtkWindow* owner, const AboutTexts& texts, std::function<void()> onClose) {
    GtkWidget* win = NewWindow(owner, texts.caption);
    // A layout does not grow with its children: the client size is the
    // design's, or wider where the texts need it.
    GtkWidget* fixed = gtk_layout_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(win), fixed);
    GtkWidget* ok = OkButton();
    PutContents(fixed, ok, texts);
    ConnectClose(win, ok, onClose);
    // Read whole when it opens, as a message box is: a screen reader reads
    // an alert's labels when it comes up (a description would be read after
    // them a second time).
    atk_object_set_role(gtk_widget_get_accessible(win), ATK_ROLE_ALERT);
    gtk_widget_show_all(win);
    gtk_widget_grab_focus(ok);
    return win;
}

void PresentAboutBox(GtkWidget* box) { gtk_window_present(GTK_WINDOW(box)); }

void DestroyAboutBox(GtkWidget* box) { gtk_widget_destroy(box); }

}  // namespace gtkui
