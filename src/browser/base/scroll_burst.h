// Keys that scroll a page come one at a time while the user reads, and in a
// burst when she flicks through a long page: held (the keyboard repeats
// them) or pressed fast. The engine animates every scroll made by a key; a
// page drawn without the graphics hardware's compositing paints each frame
// of each animation in full, and with forty keys queued the screen ended
// seconds behind the last one. So a key that belongs to a burst scrolls in
// one step; one pressed alone is animated as before.
#pragma once

#include <cstdint>

class ScrollBurst {
  public:
    // A scroll key this soon after the one before belongs to its burst
    // (a held key repeats every 25 to 50 ms; a reader waits longer).
    static constexpr int64_t kGapMs = 200;
    // A burst is over once no scroll key came for this long.
    static constexpr int64_t kQuietMs = 400;

    // A key that scrolls, pressed at `ms` (any clock in milliseconds that
    // does not go back): whether its scroll is animated.
    bool Animate(int64_t ms);

  private:
    bool pressedBefore_ = false;
    bool inBurst_ = false;
    int64_t last_ = 0;
};
