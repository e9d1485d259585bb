#include "platform/linux/X11ClientSync.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <atomic>

namespace platform::x11 {

namespace {

bool takesPings(Display* display, Window window) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const bool found = std::find(protocols, protocols + count, ping) != protocols + count;
  XFree(protocols);
  return found;
}

bool hasProtocols(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const bool found = XGetWindowProperty(display, window, protocols, 0, 0, False, AnyPropertyType, &type,
                                        &format, &items, &after, &data) == Success &&
                     type != 0;
  if (data != nullptr) XFree(data);
  return found;
}

bool isPingAnswer(const XEvent& event, Atom protocols, Atom ping, long stamp, Window client) {
  return event.type == ClientMessage && event.xclient.message_type == protocols && event.xclient.format == 32 &&
         static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp &&
         static_cast<Window>(event.xclient.data.l[2]) == client;
}

// Carries out a request that the root's redirection brought to us instead of the server: a window
// being mapped, moved, resized or restacked while we listen for a ping's answer.
void passOn(Display* display, const XEvent& event) {
  switch (event.type) {
    case MapRequest:
      XMapWindow(display, event.xmaprequest.window);
      break;
    case ConfigureRequest: {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      XWindowChanges changes{};
      changes.x = request.x;
      changes.y = request.y;
      changes.width = request.width;
      changes.height = request.height;
      changes.border_width = request.border_width;
      changes.sibling = request.above;
      changes.stack_mode = request.detail;
      XConfigureWindow(display, request.window, static_cast<unsigned int>(request.value_mask), &changes);
      break;
    }
    case CirculateRequest:
      XCirculateSubwindows(display, event.xcirculaterequest.parent,
                           event.xcirculaterequest.place == PlaceOnTop ? RaiseLowest : LowerHighest);
      break;
    default:
      break;
  }
}

}  // namespace

Window X11ClientSync::inputFocus(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

Window X11ClientSync::clientOf(Display* display, Window focus) {
  const Window root = DefaultRootWindow(display);
  // None and PointerRoot name no window.
  for (Window window = focus; window != 0 && window != PointerRoot && window != root;) {
    if (hasProtocols(display, window)) return window;
    Window windowRoot = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &windowRoot, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    window = parent;
  }
  return 0;
}

bool X11ClientSync::waitUntilRead(Display* display, Window client, std::chrono::milliseconds timeout) {
  if (client == 0 || !takesPings(display, client)) return false;

  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const Window root = DefaultRootWindow(display);
  static std::atomic<long> lastStamp = 0;  // each typing thread has a connection of its own
  const long stamp = ++lastStamp;

  // The client answers to the root window with SubstructureRedirectMask, which the server delivers
  // only to the client that redirects the root's substructure: the window manager where one runs.
  // Where none does we take that part for the time of the ping, passing on what is redirected to us.
  XSelectInput(display, root, SubstructureRedirectMask);
  XSync(display, False);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, root, &attributes) == 0 ||
      (attributes.your_event_mask & SubstructureRedirectMask) == 0) {
    return false;  // a window manager runs (our selection failed with BadAccess): it gets the answers
  }

  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = client;
  message.xclient.message_type = protocols;
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(ping);
  message.xclient.data.l[1] = stamp;
  message.xclient.data.l[2] = static_cast<long>(client);
  XSendEvent(display, client, False, NoEventMask, &message);
  XFlush(display);

  bool answered = false;
  const auto take = [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      answered = answered || isPingAnswer(event, protocols, ping, stamp, client);
      passOn(display, event);
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (take(); !answered; take()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) break;
  }
  XSelectInput(display, root, NoEventMask);
  XSync(display, False);
  take();  // requests that came before we let go
  XFlush(display);
  return answered;
}

}  // namespace platform::x11
