// The frame's size, position and maximized state, kept between runs in a
// small file of the data folder: read when the frame is first shown, written
// whole shortly after each change and when the frame goes.
#pragma once

#include <functional>
#include <string>

#include "platform/gtk/one_shot.h"
#include "shell/gtk/frame_host.h"

class FramePlace {
  public:
    FramePlace(gtkui::FrameHost& host, std::string file);
    ~FramePlace();
    FramePlace(const FramePlace&) = delete;
    FramePlace& operator=(const FramePlace&) = delete;

    // Shows the frame where the last run left it, fitted onto the screens
    // there are now; maximized when nothing usable is kept (a first start,
    // a damaged file).
    void ShowFrame();
    // Writes a change that is still waiting.
    void Flush();
    // Hears each write that fails, with why.
    std::function<void(const std::string& why)> onWriteFailed;

    static constexpr unsigned kWriteDelayMs = 300;

  private:
    void Write();
    gtkui::FrameHost& host_;
    std::string file_;
    gtkui::OneShot pending_;  // the write of a change
};
