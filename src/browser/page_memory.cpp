/*
 * Injects a script into each top-level document, in a script world of its own, that reports three
 * kinds of message on the channel: a field's whole text after typing, the keys of a form's fields
 * when it is sent, and the scroll position. Typing is batched for 150 ms and flushed early on
 * submit and pagehide; scrolling is reported at most once per 250 ms. Fields are keyed by id, else
 * by name and index, else by index among their kind. The C++ side checks each report against size
 * limits and builds scripts that call the injected putBack or scroll the page, so those scripts
 * must run in the same world.
 */
#include "browser/page_memory.h"

#include <webkit2/webkit2.h>

#include <cmath>
#include <limits>

namespace gtkui {

namespace {

// Runs at the start of every top-level document, in the program's own
// world: the page's scripts do not see its functions or its channel, and
// cannot post to it. It reports only what the user did (trusted events).
constexpr const char* kScript = R"JS(
(function () {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.qhfMemory;
  if (!channel || window.__qhfMemory) return;
  // A report the program can no longer take (the view is going) is let go on
  // purpose: thrown, it would only stop the listener that reported.
  const post = (m) => { try { channel.postMessage(m); } catch (e) {} };
  const textTypes = new Set(['', 'text', 'search', 'email', 'url', 'tel', 'number']);

  // The field an element belongs to: a text area, a text input, or the
  // outermost element of an editable region.
  function fieldOf(el) {
    if (!el || el.nodeType !== 1) return null;
    if (el.isContentEditable) {
      let host = el;
      while (host.parentElement && host.parentElement.isContentEditable) host = host.parentElement;
      return host;
    }
    if (el.localName === 'textarea') return el;
    if (el.localName === 'input' && textTypes.has((el.getAttribute('type') || '').trim().toLowerCase())) return el;
    return null;
  }
  // Never kept: passwords, and fields the page asks browsers not to remember.
  function refused(el) {
    if (el.localName === 'input' && el.type === 'password') return true;
    const off = (n) => !!n && (n.getAttribute('autocomplete') || '').trim().toLowerCase() === 'off';
    return off(el) || off(el.form || el.closest('form'));
  }
  function fields() {
    const out = [];
    for (const el of document.querySelectorAll('textarea, input, [contenteditable]')) {
      const f = fieldOf(el);
      if (f && out.indexOf(f) < 0) out.push(f);
    }
    return out;
  }
  // How the field is found again in the same document loaded anew: its id,
  // else its name and place among the fields of that name, else its place
  // among the fields of its kind.
  function keyOf(el, list) {
    const kind = el.isContentEditable ? 'editable' : el.localName;
    if (el.id) return kind + '#' + el.id;
    const same = (e) => (e.isContentEditable ? 'editable' : e.localName) === kind;
    const name = el.getAttribute('name');
    if (name) return kind + '[' + name + ']' + list.filter((e) => same(e) && e.getAttribute('name') === name).indexOf(el);
    return kind + '@' + list.filter(same).indexOf(el);
  }
  const valueOf = (el) => el.isContentEditable ? el.innerText : el.value;

  const dirty = new Set();
  let timer = 0;
  function flush() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (!dirty.size) return;
    const list = fields();
    for (const el of dirty) {
      if (!el.isConnected || refused(el)) continue;
      post({kind: 'typed', address: location.href, key: keyOf(el, list), value: valueOf(el)});
    }
    dirty.clear();
  }
  document.addEventListener('input', (e) => {
    if (!e.isTrusted) return;
    const f = fieldOf(e.target);
    if (!f || refused(f)) return;
    dirty.add(f);
    if (!timer) timer = setTimeout(flush, 150);
  }, true);
  document.addEventListener('submit', (e) => {
    const form = e.target;
    if (!(form instanceof HTMLFormElement)) return;
    flush();
    const list = fields();
    const keys = list.filter((el) => form.contains(el) || el.form === form).map((el) => keyOf(el, list));
    post({kind: 'sent', address: location.href, keys: keys});
  }, true);
  window.addEventListener('pagehide', flush, true);

  let scrollTimer = 0;
  window.addEventListener('scroll', () => {
    if (scrollTimer) return;
    scrollTimer = setTimeout(() => {
      scrollTimer = 0;
      post({kind: 'scroll', address: location.href, x: Math.round(window.scrollX), y: Math.round(window.scrollY)});
    }, 250);
  }, {capture: true, passive: true});

  // Puts kept text back into the fields found again that are still empty
  // (the engine may have put it back itself, from the page's history);
  // answers how many fields hold their kept text now.
  function putBack(kept) {
    const list = fields();
    let back = 0;
    for (const el of list) {
      if (refused(el)) continue;
      const key = keyOf(el, list);
      const entry = kept.find((k) => k[0] === key);
      if (!entry) continue;
      if (valueOf(el).trim() === '') {
        if (el.isContentEditable) el.innerText = entry[1]; else el.value = entry[1];
        el.dispatchEvent(new Event('input', {bubbles: true}));
      }
      if (valueOf(el) === entry[1]) back++;
    }
    return back;
  }
  window.__qhfMemory = {putBack: putBack};
})();
)JS";

// A JavaScript string literal of UTF-8 text: quotes, backslashes, controls
// and the two line separators JavaScript ends lines at are escaped.
std::string JsString(const std::string& text) {
    std::string out = "\"";
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        // Both error results (invalid sequence, or one cut short by the end) give one U+FFFD and a
        // step of one byte, so the loop always moves forward and resynchronises at the next byte.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out += "\\ufffd";
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0x7F) {
            char buf[8];
            g_snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.append(p, next);
        }
        p = next;
    }
    return out + "\"";
}

// Limits on what a report may carry.
constexpr size_t kMaxAddress = 16 * 1024;
// Scroll values are not bounded here beyond fitting in an int (see IntProperty).
constexpr size_t kMaxKey = 1024;
constexpr size_t kMaxValue = 4u << 20;
// The most keys a Sent report may list; a longer array makes the whole report invalid rather than
// cut short.
constexpr int kMaxKeys = 512;

// The result type is deprecated in newer WebKitGTK, so only this accessor is compiled with
// deprecation warnings silenced.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
JSCValue* ValueOf(WebKitJavascriptResult* message) { return webkit_javascript_result_get_js_value(message); }
G_GNUC_END_IGNORE_DEPRECATIONS

// A string property no longer than `limit`.
std::optional<std::string> StringProperty(JSCValue* object, const char* name, size_t limit) {
    JSCValue* v = jsc_value_object_get_property(object, name);
    std::optional<std::string> out;
    if (v && jsc_value_is_string(v)) {
        gchar* s = jsc_value_to_string(v);
        // A missing, non-string or overlong property gives nullopt; the caller then rejects the
        // whole report.
        if (s && strlen(s) <= limit) out = std::string(s);
        g_free(s);
    }
    if (v) g_object_unref(v);
    return out;
}

std::optional<int> IntProperty(JSCValue* object, const char* name) {
    JSCValue* v = jsc_value_object_get_property(object, name);
    std::optional<int> out;
    if (v && jsc_value_is_number(v)) {
        const double d = jsc_value_to_double(v);
        // Rejects NaN, infinities, negatives and anything above INT_MAX; fractions are truncated,
        // so 12.7 becomes 12.
        if (std::isfinite(d) && d >= 0 && d <= std::numeric_limits<int>::max()) out = static_cast<int>(d);
    }
    if (v) g_object_unref(v);
    return out;
}

std::optional<std::vector<std::string>> StringList(JSCValue* object, const char* name) {
    JSCValue* v = jsc_value_object_get_property(object, name);
    std::optional<std::vector<std::string>> out;
    if (v && jsc_value_is_array(v)) {
        const std::optional<int> n = IntProperty(v, "length");
        // A length that is missing, negative or above kMaxKeys gives nullopt for the whole list.
        if (n && *n <= kMaxKeys) {
            std::vector<std::string> keys;
            for (int i = 0; i < *n; ++i) {
                JSCValue* item = jsc_value_object_get_property_at_index(v, static_cast<guint>(i));
                // Items that are not strings, or longer than kMaxKey, are skipped, so the list may
                // hold fewer keys than the array; an empty array gives an empty list, not nullopt.
                if (item && jsc_value_is_string(item)) {
                    gchar* s = jsc_value_to_string(item);
                    if (s && strlen(s) <= kMaxKey) keys.emplace_back(s);
                    g_free(s);
                }
                if (item) g_object_unref(item);
            }
            out = std::move(keys);
        }
    }
    if (v) g_object_unref(v);
    return out;
}

}  // namespace

void InstallPageMemory(WebKitUserContentManager* manager) {
    // Top frame only and at document start, so window.__qhfMemory exists before the page's own
    // scripts run; subframes get no listener.
    WebKitUserScript* script =
        webkit_user_script_new_for_world(kScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMemoryWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager keeps its own reference to the script, so the local one is released.
    webkit_user_script_unref(script);
    // The handler is registered in the same world as the script; otherwise the script would find
    // no channel and return at once.
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kMemoryChannel, kMemoryWorld);
}

std::optional<PageMemoryReport> DecodePageMemoryReport(WebKitJavascriptResult* message) {
    JSCValue* v = message ? ValueOf(message) : nullptr;
    if (!v || !jsc_value_is_object(v)) return std::nullopt;
    // Every report needs a kind of at most 16 bytes and an address of at most 16 KiB; an unknown
    // kind gives nullopt.
    const auto kind = StringProperty(v, "kind", 16);
    const auto address = StringProperty(v, "address", kMaxAddress);
    if (!kind || !address) return std::nullopt;
    PageMemoryReport r;
    r.address = *address;
    if (*kind == "typed") {
        const auto key = StringProperty(v, "key", kMaxKey);
        const auto value = StringProperty(v, "value", kMaxValue);
        // An empty key is refused, but an empty value is allowed because it records a field the
        // user cleared.
        if (!key || !value || key->empty()) return std::nullopt;
        r.kind = PageMemoryReport::Kind::Typed;
        r.key = *key;
        r.value = *value;
        return r;
    }
    if (*kind == "sent") {
        auto keys = StringList(v, "keys");
        // A Sent report with no keys is still valid.
        if (!keys) return std::nullopt;
        r.kind = PageMemoryReport::Kind::Sent;
        r.keys = std::move(*keys);
        return r;
    }
    if (*kind == "scroll") {
        const auto x = IntProperty(v, "x");
        const auto y = IntProperty(v, "y");
        // Both coordinates must be non-negative integers that fit in an int.
        if (!x || !y) return std::nullopt;
        r.kind = PageMemoryReport::Kind::Scrolled;
        r.x = *x;
        r.y = *y;
        return r;
    }
    return std::nullopt;
}

// Builds a nested array of key/value pairs, for example {("input#q","hi")} gives
// [["input#q","hi"]], and calls putBack only if the injected script defined it; otherwise the
// result is 0.
std::string PutBackScript(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string list = "[";
    for (const auto& [key, value] : fields) {
        // Only the opening bracket is in the string before the first pair, so a comma goes before
        // every pair except the first.
        if (list.size() > 1) list += ",";
        list += "[" + JsString(key) + "," + JsString(value) + "]";
    }
    list += "]";
    return "window.__qhfMemory ? window.__qhfMemory.putBack(" + list + ") : 0";
}

std::string ScrollScript(int x, int y) {
    // The trailing 1 makes the script's result a number instead of the undefined that scrollTo
    // returns.
    return "window.scrollTo(" + std::to_string(x) + "," + std::to_string(y) + "); 1";
}

}  // namespace gtkui
