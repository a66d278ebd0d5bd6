/*
 * Turns any bytes into HTML-safe text: invalid UTF-8 is repaired first, then markup characters are
 * escaped.
 */
#include "browser/base/html_text.h"

#include <glib.h>

namespace html {

std::string Text(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    gchar* e = g_markup_escape_text(valid, -1);
    std::string out(e);
    g_free(e);
    g_free(valid);
    return out;
}

}  // namespace html
