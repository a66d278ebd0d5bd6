// A javascript: address given to the control (typed into the address box,
// or a page's record). The engine runs one only over a document, and then
// never ends the load it began for it: the view would say for good that it
// loads, at the address "javascript:...". The control runs the script itself,
// as the engine would: in the page's document, a blank one for a page that
// has none yet; a text the script ends with becomes the document. The page
// then goes by the address of the document it shows.
#include <webkit2/webkit2.h>

#include <memory>

#include "browser/web_browser.h"

namespace gtkui {

namespace {
constexpr char kScheme[] = "javascript:";
}  // namespace

bool WebBrowser::IsScriptAddress(const std::string& uri) {
    return g_ascii_strncasecmp(uri.c_str(), kScheme, sizeof kScheme - 1) == 0;
}

void WebBrowser::RunAddressScript(const std::string& uri) {
    // The address's escapes stand for the script's characters; a stray "%"
    // is the script's own.
    const std::string escaped = uri.substr(sizeof kScheme - 1);
    gchar* code = g_uri_unescape_string(escaped.c_str(), nullptr);
    const std::string script = code ? code : escaped;
    g_free(code);
    if (script.empty()) return;
    if (committedUri_.empty()) {
        // Nothing shown yet: a blank document first, the script once it is in.
        pendingScript_ = script;
        Navigate("about:blank");
        return;
    }
    RunScriptInPage(script);
}

void WebBrowser::RunScriptInPage(const std::string& code) {
    if (!view_) return;
    std::weak_ptr<WebBrowser>* owner = new std::weak_ptr<WebBrowser>(weak_from_this());
    webkit_web_view_evaluate_javascript(
        view_, code.c_str(), -1, nullptr, nullptr, nullptr,
        +[](GObject* obj, GAsyncResult* res, gpointer data) {
            std::unique_ptr<std::weak_ptr<WebBrowser>> owner(static_cast<std::weak_ptr<WebBrowser>*>(data));
            JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(obj), res, nullptr);
            if (!v) return;  // it failed, or ended without a value: the page stays as it is
            gchar* text = jsc_value_is_string(v) ? jsc_value_to_string(v) : nullptr;
            g_object_unref(v);
            auto self = owner->lock();
            if (text && self && self->view_ == WEBKIT_WEB_VIEW(obj)) {
                // The text becomes the page's document, handed over as a
                // value (never put into the script's source).
                GVariantDict args;
                g_variant_dict_init(&args, nullptr);
                g_variant_dict_insert(&args, "html", "s", text);
                webkit_web_view_call_async_javascript_function(
                    self->view_, "document.open(); document.write(html); document.close();", -1,
                    g_variant_dict_end(&args), nullptr, nullptr, nullptr, nullptr, nullptr);
            }
            g_free(text);
        },
        owner);
}

}  // namespace gtkui
