// The zoom level of each site (by host name), kept across runs in a small
// text file: one "host<TAB>percent" line per site that is not at 100 %.
// The file is replaced as a whole (a temporary file renamed over it), so a
// crash never leaves half of it. A damaged or unreadable file costs only the
// levels it held: the program warns on stderr and writes it afresh. A write
// that fails is handed on (the levels still hold for the run).
#pragma once

#include <functional>
#include <map>
#include <string>

class ZoomLevels {
  public:
    static constexpr int kDefault = 100;
    static constexpr int kSteps[] = {30, 50, 67, 80, 90, 100, 110, 120, 133, 150, 170, 200, 240, 300};

    // The next step up or down from a level (levels between steps go to the
    // nearest step in that direction); the ends stay where they are.
    static int StepUp(int percent);
    static int StepDown(int percent);

    // `onWriteFailed` hears each write that fails, with why.
    explicit ZoomLevels(std::string path, std::function<void(const std::string& why)> onWriteFailed = {});

    int PercentFor(const std::string& host) const;
    // Remembers a host's level and writes the file; false if it could not be written.
    bool Set(const std::string& host, int percent);
    // Every site back to 100 %; false if the file could not be written.
    bool Clear();

    const std::string& Path() const { return path_; }

  private:
    void Load();
    bool Save();

    std::string path_;
    std::map<std::string, int> levels_;
    std::function<void(const std::string&)> onWriteFailed_;
};
