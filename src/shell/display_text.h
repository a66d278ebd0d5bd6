// Text from pages (addresses, link targets, status) shown in the frame's bars.
// Characters that change how the text around them is shown, or that show as
// nothing at all, are written out as their percent-escaped UTF-8 bytes, so
// that an address reads as what it is: a right-to-left override cannot turn
// ".../moc.elgoog" into "google.com/...", a zero-width space cannot hide.
#pragma once

#include <string>

// True for the characters that are escaped: bidirectional controls and
// marks, invisible formatting characters and fillers, and control characters.
bool IsDeceptiveCharacter(char32_t c);

// `text` (UTF-8; ill-formed bytes repaired as utf::ValidUtf8 repairs them,
// one U+FFFD per maximal subpart) with every such character escaped.
std::string DisplayText(const std::string& text);
