// Text from strangers (addresses, titles, file names, the engine's messages)
// put into a page of the program's own.
#pragma once

#include <string>

namespace html {

// `text` as HTML text or attribute value: made valid UTF-8 first (any bytes
// may come), then with the markup characters escaped.
std::string Text(const std::string& text);

}  // namespace html
