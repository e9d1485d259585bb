#include "app/callpanels/X11Desktop.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct X11 {
  xcb_connection_t* connection = nullptr;
  int screen = 0;
};

X11 x11() {
  auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (native == nullptr || native->connection() == nullptr) return {};
  X11 result;
  result.connection = native->connection();
  if (Display* display = native->display()) result.screen = DefaultScreen(display);
  return result;
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; it.rem > 0 && i < screenNumber; ++i) xcb_screen_next(&it);
  return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

bool X11Desktop::compositorRunning() {
  const X11 x = x11();
  if (x.connection == nullptr) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(x.screen);
  auto atom = own(xcb_intern_atom_reply(
      x.connection, xcb_intern_atom(x.connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr));
  if (!atom) return false;
  auto owner = own(xcb_get_selection_owner_reply(x.connection,
                                                 xcb_get_selection_owner(x.connection, atom->atom), nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

std::optional<QRect> X11Desktop::focusedWindowGeometry() {
  const X11 x = x11();
  if (x.connection == nullptr) return std::nullopt;
  const xcb_window_t root = rootOf(x.connection, x.screen);
  auto focus = own(xcb_get_input_focus_reply(x.connection, xcb_get_input_focus(x.connection), nullptr));
  if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
      focus->focus == root) {
    return std::nullopt;
  }
  auto geometry =
      own(xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, focus->focus), nullptr));
  auto origin = own(xcb_translate_coordinates_reply(
      x.connection, xcb_translate_coordinates(x.connection, focus->focus, root, 0, 0), nullptr));
  if (!geometry || !origin) return std::nullopt;
  return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}
