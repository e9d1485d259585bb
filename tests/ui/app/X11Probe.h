#pragma once

// Reads back what the X server knows of the call panels' windows, over the application's own
// connection, so that tests check the real windows rather than Qt's idea of them.

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace x11probe {

inline xcb_connection_t* connection() {
  auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return native ? native->connection() : nullptr;
}

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> own(Reply* reply) {
  return {reply, &std::free};
}

inline xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

inline xcb_window_t windowOf(const QWidget* widget) { return static_cast<xcb_window_t>(widget->winId()); }

inline bool isViewable(xcb_window_t window) {
  auto reply = own(xcb_get_window_attributes_reply(connection(),
                                                   xcb_get_window_attributes(connection(), window), nullptr));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

inline std::optional<bool> isOverrideRedirect(xcb_window_t window) {
  auto reply = own(xcb_get_window_attributes_reply(connection(),
                                                   xcb_get_window_attributes(connection(), window), nullptr));
  if (!reply) return std::nullopt;
  return reply->override_redirect != 0;
}

inline std::optional<int> depth(xcb_window_t window) {
  auto reply = own(xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr));
  if (!reply) return std::nullopt;
  return reply->depth;
}

inline std::optional<QPoint> positionOnRoot(xcb_window_t window) {
  auto reply = own(xcb_translate_coordinates_reply(
      connection(), xcb_translate_coordinates(connection(), window, root(), 0, 0), nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->dst_x, reply->dst_y);
}

inline xcb_window_t inputFocus() {
  auto reply = own(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
  return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

// Moves the keyboard focus as a window manager would; the current server time always wins over an
// earlier focus change.
inline void focus(xcb_window_t window) {
  xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  xcb_flush(connection());
}

inline void focusNothing() {
  xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_NONE, XCB_WINDOW_NONE, XCB_CURRENT_TIME);
  xcb_flush(connection());
}

// Mapped children of the root, bottom to top.
inline std::vector<xcb_window_t> stacking() {
  std::vector<xcb_window_t> result;
  auto tree = own(xcb_query_tree_reply(connection(), xcb_query_tree(connection(), root()), nullptr));
  if (!tree) return result;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (isViewable(children[i])) result.push_back(children[i]);
  }
  return result;
}

// Owns the compositing-manager selection of the default screen while it lives, on a connection of its
// own, as a compositor would; the selection returns to nobody when it is destroyed.
class CompositorSelection {
 public:
  CompositorSelection() {
    int screen = 0;
    connection_ = xcb_connect(nullptr, &screen);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    auto atom = own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    atom_ = atom->atom;
    xcb_set_selection_owner(connection_, window_, atom_, XCB_CURRENT_TIME);
    auto owner =
        own(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom_), nullptr));
    owned_ = owner && owner->owner == window_;
  }
  ~CompositorSelection() { xcb_disconnect(connection_); }
  CompositorSelection(const CompositorSelection&) = delete;
  CompositorSelection& operator=(const CompositorSelection&) = delete;

  bool owned() const { return owned_; }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
  bool owned_ = false;
};

// A plain window of another X client, mapped while it lives, as another application's window would be.
class ForeignWindow {
 public:
  ForeignWindow(int x, int y, int width, int height) {
    int screen = 0;
    connection_ = xcb_connect(nullptr, &screen);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    window_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {1};  // override nothing: a normal window, mapped where asked
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, it.data->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection_, window_);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // sync
  }
  ~ForeignWindow() { xcb_disconnect(connection_); }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  xcb_window_t window() const { return window_; }
  // Takes the keyboard focus from whoever has it.
  void focus() {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // sync
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

}  // namespace x11probe
