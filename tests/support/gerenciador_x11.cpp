/*
 * Closes a window the way a window manager does: a WM_DELETE_WINDOW client message goes over a
 * separate xcb connection, using atoms interned by atom. A round trip follows the send, and only
 * then does the connection close.
 */
#include "gerenciador_x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testtools {

namespace {

// The reply is allocated by xcb and freed here. A failed lookup gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return found;
}

}  // namespace

bool onX11() { return QGuiApplication::platformName() == u"xcb"; }

bool closeAsWindowManager(QWidget* window) {
  if (!window || !onX11()) return false;
  // The window manager is another client of the X server.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even when it fails, so it is still disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 makes the server read data as 32-bit values.
  message.format = 32;
  // window() is the top-level widget, and its winId is the X window that gets the message.
  message.window = static_cast<xcb_window_t>(window->window()->winId());
  message.type = atom(connection, "WM_PROTOCOLS");
  message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask, the server delivers the event to the client that created the window.
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // Sent once the server has it: a round trip after the send.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return true;
}

}  // namespace testtools
