// A web view's scroll keys, watched for bursts (browser/base/scroll_burst.h):
// the view's scroll animation is off while a burst of them lasts and back
// once the keys are quiet. It is never on when the desktop has its
// animations off (the user asked for less motion). QHF_SCROLL_ANIMATION=always
// in the environment leaves every scroll animated, as the engine has it.
#pragma once

#include "browser/base/scroll_burst.h"
#include "platform/gtk/one_shot.h"
#include "platform/gtk/signal.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GdkEventKey GdkEventKey;

namespace gtkui {

class ScrollKeys {
  public:
    explicit ScrollKeys(WebKitWebView* view);
    ScrollKeys(const ScrollKeys&) = delete;
    ScrollKeys& operator=(const ScrollKeys&) = delete;

    // Whether the view animates its next scroll by a key.
    bool Animated() const;

  private:
    void Pressed(const GdkEventKey* key);
    void SetAnimated(bool on);
    WebKitWebView* view_;
    bool desktopAnimates_;
    ScrollBurst burst_;
    Connection press_;
    OneShot quiet_;
};

}  // namespace gtkui
