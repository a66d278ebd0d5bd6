// The page shown in place of a page that could not be opened: in plain
// Chinese, what happened, the address, and a 刷新 button that asks again.
#pragma once

#include <string>

namespace errorpage {

enum class Problem {
    Refused,           // nobody answers at the site's address and port
    NameNotFound,      // no such host name
    Offline,           // no network to reach the site through
    TimedOut,          // the site took too long to answer
    Reset,             // the connection broke before the page was whole
    TooManyRedirects,  // the site keeps sending the page elsewhere
    ServerError,       // the site answered with an error and no page
    FileNotFound,      // a file address of a file that is not there
    Unsupported,       // an address of a kind the program cannot open
    RestrictedPort,    // a port kept for other services, which the engine never connects to
    DataDocument,      // a data: document a page asked to open in a window of its own (no button: it never opens)
    Other,
    Crashed,  // the page's web process ended (no button: 刷新 on the bar reopens it)
};

struct Failure {
    Problem problem = Problem::Other;
    std::string address;  // the page's address, as the engine has it
    int status = 0;       // the site's HTTP status, for ServerError
    std::string detail;   // the engine's own words, shown as a technical detail
};

// Whether the problem means the site could not be reached at all (no
// network, no such name, nobody answering, no answer), not that it
// answered wrongly.
bool Unreachable(Problem problem);

// The page, complete, for the engine's alternate-HTML loading. Everything
// from the failure is escaped. `sourceTree`: for the community's home in a
// program run from its source tree (not installed), that tree; when the site
// cannot be reached at all, the page adds that ./run --demo there shows the
// bundled sample site.
std::string Html(const Failure& failure, const std::string& sourceTree = {});

// The page's title: none for failed loads, whose tab shows the address as
// an untitled page's does.
std::string Title(Problem problem);

}  // namespace errorpage
