// The private temporary folders the program runs on when the user's own
// folders cannot be used. Each is named after the process that made it
// ("qinghefang-browser-<process id>-<its start time>-XXXXXX" in the system's
// temporary folder), so that a later start can tell the folders of runs that
// were killed before they could remove their own, and remove them.
#pragma once

#include <string>

namespace gtkui {

// Makes a new temporary folder (mode 0700) for this process; empty when
// none can be made.
std::string MakeTemporaryFolder();
// Removes `path` with everything in it; symbolic links are removed, never
// followed.
void RemoveFolderTree(const std::string& path);
// Ends the web engine's processes that this process started (its network
// process, the sandbox of its web processes) and waits for their end, so
// that none of them writes into a folder about to be removed. Only for the
// program's end.
void EndEngineHelpers();
// Removes, from the system's temporary folder, the temporary folders of this
// user whose process has ended. Answers how many were removed.
int RemoveLeftTemporaryFolders();

}  // namespace gtkui
