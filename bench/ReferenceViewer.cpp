// The yardstick for start-up: a program of Xlib and libjpeg-turbo alone that does what the
// settings programs do to show their first frame fast, and nothing else. Once the display is
// open it decodes the JPEG file named on its command line on a thread, while it asks the window
// manager for a maximised window (the _NET_WM_STATE hint before mapping) and maps it. The
// server fills the window with white as it maps it. At the first exposure after the window has
// its maximised size it sends only the photograph, centred below the menu-bar strip, and the
// grey strip, and writes the strip's entries in the server's core font. Then it writes the same
// mark as the platform's programs do in a measurement build ("boardaid: first complete frame")
// and idles until its window is closed or it is ended.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "ReferencePicture.h"

namespace {

using reference::Centred;
using reference::Decode;
using reference::kBarGrey;
using reference::kMenuBarHeight;
using reference::Photograph;

XImage* ImageOf(Display* display, int screen, unsigned char* pixels, unsigned width,
                unsigned height) {
  return XCreateImage(display, DefaultVisual(display, screen),
                      static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                      reinterpret_cast<char*>(pixels), width, height, 32,
                      static_cast<int>(width * 4));
}

// The image's pixels belong to a vector, not to Xlib.
void Forget(XImage* image) {
  image->data = nullptr;
  XDestroyImage(image);
}

// The strip and the photograph, each sent once; the rest is the server's white.
void SendFrame(Display* display, int screen, Window window, GC gc, Photograph& photo,
               unsigned width, unsigned height) {
  std::vector<unsigned char> strip(static_cast<size_t>(width) * kMenuBarHeight * 4, kBarGrey);
  XImage* bar = ImageOf(display, screen, strip.data(), width, kMenuBarHeight);
  XPutImage(display, window, gc, bar, 0, 0, 0, 0, width, std::min(kMenuBarHeight, height));
  Forget(bar);
  const reference::Placement at = Centred(photo, width, height);
  XImage* picture = ImageOf(display, screen, photo.pixels.data(), photo.width, photo.height);
  XPutImage(display, window, gc, picture, 0, 0, static_cast<int>(at.left),
            static_cast<int>(at.top), photo.width, photo.height);
  Forget(picture);
  int x = 6;
  for (const char* entry : {"File", "Settings", "Help"}) {
    XDrawString(display, window, gc, x, 14, entry, static_cast<int>(std::strlen(entry)));
    x += 8 * static_cast<int>(std::strlen(entry)) + 14;
  }
}

void AskMaximised(Display* display, Window window) {
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom values[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                   XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), 2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned char> data;
  if (int status = reference::ReadPhotographArgument(argc, argv, data); status != 0) return status;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  Photograph photo;
  std::thread decoding([&] { photo = Decode(data); });
  int screen = DefaultScreen(display);
  // The window's first size does not matter: the window manager maximises it.
  unsigned width = 640, height = 480;
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height,
                                      0, 0, WhitePixel(display, screen));
  XStoreName(display, window, "Reference viewer");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  AskMaximised(display, window);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  XFlush(display);
  GC gc = DefaultGC(display, screen);
  XSetForeground(display, gc, BlackPixel(display, screen));
  decoding.join();
  bool marked = false;
  bool maximised = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage &&
        static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
    if (event.type == ConfigureNotify) {
      unsigned w = static_cast<unsigned>(event.xconfigure.width);
      unsigned h = static_cast<unsigned>(event.xconfigure.height);
      maximised = maximised || w != 640 || h != 480;
      width = w;
      height = h;
      continue;
    }
    // The window manager's maximising comes as a configure before or soon after the mapping;
    // a frame for the first size would be thrown away.
    if (event.type != Expose || event.xexpose.count != 0 || !maximised) continue;
    SendFrame(display, screen, window, gc, photo, width, height);
    XSync(display, False);
    if (!marked) {
      marked = true;
      std::fputs("boardaid: first complete frame\n", stderr);
      std::fflush(stderr);
    }
  }
  XCloseDisplay(display);
  return 0;
}
