// Errors that a catch lets go without failing: a timer's handler, a subclass's
// sink, a destructor. The program goes on where the error came from, as the
// design wants, but the error is not lost: it is told on stderr with the place
// that caught it.
#pragma once

namespace diag {

// How many swallowed errors a run tells; then one line says that further ones
// are not told, so an error raised on every message cannot flood the log.
constexpr int kMaxSwallowedTold = 100;

// Call only inside a catch block. Writes "qinghefang-browser: <where> let an
// error go: <its words>" to stderr (a ComponentError's description, an
// exception's what(), or that its type is unknown). Never throws.
void TellSwallowed(const char* where) noexcept;

// How many swallowed errors this run has told so far.
int SwallowedTold() noexcept;

}  // namespace diag
