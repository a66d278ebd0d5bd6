/*
 * Keeps at most one About box, in g_dialog. Show brings up the open one or builds a new one, and
 * the box's close callback calls Unload, which forgets the box before destroying it.
 */
#include "shell/frmAbout.h"

#include "shell/gtk/about_box.h"

namespace {
GtkWidget* g_dialog = nullptr;

constexpr const char* kTitleLine = "青禾坊教育社区浏览器 设计开发：远山";
constexpr const char* kProduct = "qinghef";
constexpr const char* kVersion = "v1.0.0";
}  // namespace

GtkWidget* frmAbout::Current() { return g_dialog; }

void frmAbout::Unload() {
    if (!g_dialog) return;
    GtkWidget* d = g_dialog;
    // g_dialog is cleared before destroying, so an Unload reached from the close callback during
    // the destruction finds null and returns.
    g_dialog = nullptr;
    gtkui::DestroyAboutBox(d);
}

void frmAbout::Show(GtkWindow* owner, const std::string& siteRoot) {
    if (g_dialog) {
        gtkui::PresentAboutBox(g_dialog);
        return;
    }
    const gtkui::AboutTexts texts{kCaption, kTitleLine, kProduct, kVersion, siteRoot, kNotice};
    g_dialog = gtkui::ShowAboutBox(owner, texts, [] { frmAbout::Unload(); });
}
