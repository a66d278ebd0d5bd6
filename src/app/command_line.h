// The program's command line as GApplication reads it: the options, the
// texts --help shows in the user's language (Chinese or English), and the
// words that are addresses or files to open.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace app {

// The exit status of a command line that cannot be read (an unknown option).
inline constexpr int kUsageError = 2;

// Whether the user reads Chinese: the first language the locale names
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext looks) is Chinese.
bool ChineseUser();

// Gives the application its options (--version) and the texts --help shows.
void AddOptions(GApplication* app);

// What --version prints: "<program> <version>".
std::string VersionLine(const char* program);

// The sentence that follows GLib's own message about a command line it
// could not read.
std::string UsageHint(const char* program);

// The addresses a command line asks to open, in its order: each word after
// the program's name (a first "--" only ends the options), relative paths
// taken from the folder the command was given in.
std::vector<std::string> AddressesOf(GApplicationCommandLine* commandLine);

}  // namespace app
