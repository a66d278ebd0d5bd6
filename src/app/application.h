// The program as a GtkApplication: one running copy per user session (its
// ID on the session bus), which opens what a second start is given; the
// command line read by GApplication; the frame made and shown in the copy
// that runs.
#pragma once

#include <functional>
#include <string>

namespace app {

struct Setup {
    // The application's ID (reverse DNS of the community's domain): its name
    // on the session bus, the name of its desktop entry, its window class.
    const char* id;
    // The program's name as the user types it, for messages.
    const char* program;
    // Starts what the pages come from and answers the address of the site's
    // home; called once, in the copy that runs the frame. An empty answer
    // means it cannot start (it has said why).
    std::function<std::string()> start;
};

// Runs the program; answers its exit status.
int Run(int argc, char** argv, const Setup& setup);

}  // namespace app
