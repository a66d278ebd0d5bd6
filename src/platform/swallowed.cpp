/*
 * Reports errors that a catch handler let go. Every call is counted atomically. The first
 * kMaxSwallowedTold calls each write one line to stderr, the next call writes one notice that
 * further errors are not told, and later calls write nothing. The words come from rethrowing the
 * exception currently being handled.
 */
#include "platform/swallowed.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/component_error.h"

namespace diag {

namespace {
std::atomic<int> g_caught{0};

// The words of the exception being handled, on one line.
std::string WordsOfCurrent() {
    std::string words = "an error of unknown type";
    try {
        // Rethrowing the exception being handled reveals its type; this only works inside a catch.
        throw;
    } catch (const ComponentError& e) {
        words = e.description() + " (" + std::to_string(e.number()) + ", " + e.source() + ")";
    } catch (const std::exception& e) {
        words = e.what();
    } catch (...) {
    }
    // Line breaks become spaces, so each error stays on one log line.
    std::replace_if(
        words.begin(), words.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return words;
}
}  // namespace

void TellSwallowed(const char* where) noexcept {
    // Every call is counted, including those that are not told; n starts at 1.
    const int n = g_caught.fetch_add(1) + 1;
    if (n > kMaxSwallowedTold + 1) return;
    if (n == kMaxSwallowedTold + 1) {
        std::fprintf(stderr, "qinghefang-browser: further errors that were let go are not told\n");
        return;
    }
    try {
        const std::string words = WordsOfCurrent();
        std::fprintf(stderr, "qinghefang-browser: %s let an error go: %s\n", where, words.c_str());
    } catch (...) {
        // No memory for the words: the place alone.
        std::fprintf(stderr, "qinghefang-browser: %s let an error go\n", where);
    }
}

// Calls past the limit count but were not told, so the number is capped.
int SwallowedTold() noexcept { return std::min(g_caught.load(), kMaxSwallowedTold); }

}  // namespace diag
