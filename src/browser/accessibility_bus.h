// The accessibility bus the program is told of in its environment.
#pragma once

namespace gtkui {

// An accessibility bus named in AT_SPI_BUS_ADDRESS that cannot be reached
// (the session that started it has ended, its folder is gone) is forgotten
// for this run, with a line on stderr: the toolkit's accessibility bridge
// cannot use it anyway, and the web engine's sandbox would end the program
// on it (it makes the bus's folder visible to the pages' processes, and
// fails where there is none). A bus that answers is kept. To be called
// before GTK starts and before the web engine does.
void ForgetUnreachableAccessibilityBus();

}  // namespace gtkui
