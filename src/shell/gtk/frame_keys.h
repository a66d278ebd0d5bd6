// The frame's keys: what the platform gave every multiple-document window
// for free (switching and closing pages) and what every browser answers to.
// Each maps to a command that runs the same code as its button or menu item.
#pragma once

enum class FrameCommand {
    None,
    NextPage,
    PreviousPage,
    ClosePage,
    SelectPage,  // the page at `index` in the tab strip; 9 is the last one
    NewBlankPage,
    ReopenClosedPage,
    FocusAddress,
    NextPane,      // the keyboard to the next of the address box, the tab band and the page
    PreviousPane,  // and back
    Refresh,
    Stop,
    Back,
    Forward,
    Home,
    Print,
    FullScreen,
    Find,
    FindNext,
    FindPrevious,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    ToggleFavourite,  // the active page into the favourites, or out of them
    History,          // the history page
    Favourites,       // the favourites page
    ClearData,        // the dialog that clears browsing data
    Downloads,        // the downloads page
};

struct FrameKey {
    FrameCommand command = FrameCommand::None;
    int index = 0;  // for SelectPage
};

// The command of a key press (key value and modifier state as GDK reports
// them), or None for a key the frame leaves to the focused widget.
FrameKey FrameKeyCommand(unsigned keyval, unsigned state);
