// The yardstick for start-up: the least a program can do to show what the settings programs
// show at their start, with Xlib and libjpeg-turbo alone. It decodes the JPEG file named on its
// command line, asks the window manager for a maximised window as a real program does (the
// _NET_WM_STATE hint before mapping), and at the first exposure after the window has its
// maximised size puts the whole window: a menu-bar strip with its entries at the top, the
// photograph centred on white below. Then it writes the same mark as the platform's programs do
// in a measurement build ("boardaid: first complete frame") and idles until its window is
// closed or it is ended.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// After the standard headers: it uses FILE and size_t without declaring them.
#include <jpeglib.h>

namespace {

struct Photograph {
  std::vector<unsigned char> pixels;  // BGRX rows, top first
  unsigned width = 0;
  unsigned height = 0;
};

// libjpeg's own error handling ends the process on bad data, which is all a yardstick needs.
Photograph Decode(const std::vector<unsigned char>& data) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), data.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  Photograph photo;
  photo.width = info.output_width;
  photo.height = info.output_height;
  photo.pixels.resize(static_cast<size_t>(photo.width) * photo.height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = photo.pixels.data() + static_cast<size_t>(info.output_scanline) * photo.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return photo;
}

constexpr unsigned kMenuBarHeight = 20;
constexpr unsigned char kBarGrey = 0xF0;

// The window's picture: a grey menu-bar strip, then white with the photograph in its middle.
Photograph Compose(const Photograph& photo, unsigned width, unsigned height) {
  Photograph whole;
  whole.width = width;
  whole.height = height;
  whole.pixels.assign(static_cast<size_t>(width) * height * 4, 0xFF);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::memset(whole.pixels.data(), kBarGrey, rowBytes * std::min(kMenuBarHeight, height));
  const unsigned client = height > kMenuBarHeight ? height - kMenuBarHeight : 0;
  const unsigned left = width > photo.width ? (width - photo.width) / 2 : 0;
  const unsigned top = kMenuBarHeight + (client > photo.height ? (client - photo.height) / 2 : 0);
  const unsigned rows = std::min(photo.height, height - std::min(top, height));
  const size_t copy = static_cast<size_t>(std::min(photo.width, width - left)) * 4;
  for (unsigned y = 0; y < rows; ++y) {
    std::memcpy(whole.pixels.data() + static_cast<size_t>(top + y) * rowBytes + left * 4,
                photo.pixels.data() + static_cast<size_t>(y) * photo.width * 4, copy);
  }
  return whole;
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PHOTOGRAPH.jpg\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  if (data.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  Photograph photo = Decode(data);
  int screen = DefaultScreen(display);
  unsigned width = photo.width, height = photo.height + kMenuBarHeight;
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height,
                                      0, 0, BlackPixel(display, screen));
  XStoreName(display, window, "Reference viewer");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  AskMaximised(display, window);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  GC gc = DefaultGC(display, screen);
  XSetForeground(display, gc, BlackPixel(display, screen));
  Photograph frame;
  XImage* image = nullptr;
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
      maximised = maximised || w != photo.width || h != photo.height + kMenuBarHeight;
      if (w != width || h != height) {
        width = w;
        height = h;
        if (image != nullptr) {
          image->data = nullptr;
          XDestroyImage(image);
          image = nullptr;
        }
      }
      continue;
    }
    // The window manager's maximising comes as a configure before or soon after the mapping;
    // a frame for the first size would be thrown away.
    if (event.type != Expose || event.xexpose.count != 0 || !maximised) continue;
    if (image == nullptr) {
      frame = Compose(photo, width, height);
      image = XCreateImage(display, DefaultVisual(display, screen),
                           static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                           reinterpret_cast<char*>(frame.pixels.data()), width, height, 32,
                           static_cast<int>(width * 4));
    }
    XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
    // The menu bar's entries, in the server's own font.
    int x = 6;
    for (const char* entry : {"File", "Settings", "Help"}) {
      XDrawString(display, window, gc, x, 14, entry, static_cast<int>(std::strlen(entry)));
      x += 8 * static_cast<int>(std::strlen(entry)) + 14;
    }
    XSync(display, False);
    if (!marked) {
      marked = true;
      std::fputs("boardaid: first complete frame\n", stderr);
      std::fflush(stderr);
    }
  }
  if (image != nullptr) {
    image->data = nullptr;  // the vector owns the pixels
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return 0;
}
