#include "browser/base/scroll_burst.h"

bool ScrollBurst::Animate(int64_t ms) {
    const int64_t since = ms - last_;
    // A clock that went back (another source of times) starts afresh.
    const bool follows = pressedBefore_ && since >= 0;
    inBurst_ = follows && (since < kGapMs || (inBurst_ && since < kQuietMs));
    pressedBefore_ = true;
    last_ = ms;
    return !inBurst_;
}
