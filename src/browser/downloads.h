// Downloads: what WebKit cannot show is saved where the user chooses, with
// progress and the end reported in the status bar of the page that asked.
#pragma once

#include <functional>
#include <string>

namespace gtkui {

// Where to save a download is asked in the page's own save dialog
// (page_dialogs.h), one at a time for a page; the download waits for the
// answer. Tests may answer at once instead: the chooser gets the suggested
// name and returns the chosen path, or empty to refuse.
using DownloadChooser = std::function<std::string(const std::string& suggestedName)>;
void SetDownloadChooser(DownloadChooser chooser);

// Connects the program's download handling to the web engine (once).
void InstallDownloadHandling();

// Human-readable size, e.g. "1.5 MB".
std::string FormatSize(unsigned long long bytes);

}  // namespace gtkui
