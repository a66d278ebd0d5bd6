// Where the program runs from: its own build folder inside the source tree
// it was built from (./run), or anywhere else (an installed package).
#pragma once

#include <string>

namespace sourcetree {

// The source tree of the program at `programPath` when the program runs
// from the build folder of that tree: the program sits in the build folder's
// src/, next to which the build's CMakeCache.txt names the source tree, and
// the tree's ./run is there. Empty for a program anywhere else (installed,
// copied, or its tree gone).
std::string SourceTreeOf(const std::string& programPath);

// The same for the running program (/proc/self/exe).
std::string SourceTreeOfThisProgram();

}  // namespace sourcetree
