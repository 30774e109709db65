#pragma once
// Closes a window as an X window manager does: a WM_DELETE_WINDOW message sent through the X
// server to the window, from a connection of its own, the way the close button of a window's
// frame arrives. Qt takes it as the window system's close, which it refuses itself to a window
// that a modal window blocks; QWindow::close() is not that path.

class QWidget;

namespace testtools {

// Whether the program runs on an X display, where the window manager's close can be sent.
bool onX11();
// Sends the window manager's close to the top-level window of `window`; false where there is no
// X display. The program sees it once its event loop runs.
bool closeAsWindowManager(QWidget* window);

}  // namespace testtools
