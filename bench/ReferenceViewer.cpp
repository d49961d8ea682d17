// The yardstick for start-up: the least a program can do to show a photograph on X, with Xlib
// and libjpeg-turbo alone. It decodes the JPEG file named on its command line, maps a window
// the photograph's size, puts the pixels in at the first exposure and writes the same mark as
// the platform's programs do in a measurement build ("boardaid: first complete frame"). Then it
// idles until its window is closed or it is ended. Given a size as well (WIDTHxHEIGHT), it maps
// a window of that size instead, with the photograph at its top-left on a grey ground, and puts
// all of the window's pixels: what any program costs that paints a window that large itself.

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

// The photograph at the top-left of a grey picture of the given size.
Photograph Enlarge(const Photograph& photo, unsigned width, unsigned height) {
  Photograph whole;
  whole.width = width;
  whole.height = height;
  whole.pixels.assign(static_cast<size_t>(width) * height * 4, 0xF0);
  const unsigned rows = std::min(photo.height, height);
  const size_t rowBytes = static_cast<size_t>(std::min(photo.width, width)) * 4;
  for (unsigned y = 0; y < rows; ++y) {
    std::memcpy(whole.pixels.data() + static_cast<size_t>(y) * width * 4,
                photo.pixels.data() + static_cast<size_t>(y) * photo.width * 4, rowBytes);
  }
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned width = 0, height = 0;
  if ((argc != 2 && argc != 3) ||
      (argc == 3 && (std::sscanf(argv[2], "%ux%u", &width, &height) != 2 || width == 0 ||
                     height == 0))) {
    std::fprintf(stderr, "usage: %s PHOTOGRAPH.jpg [WIDTHxHEIGHT]\n", argv[0]);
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
  if (width > 0) photo = Enlarge(photo, width, height);
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, photo.width,
                                      photo.height, 0, 0, BlackPixel(display, screen));
  XStoreName(display, window, "Reference viewer");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                               static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(photo.pixels.data()), photo.width,
                               photo.height, 32, static_cast<int>(photo.width * 4));
  bool marked = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage &&
        static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
    if (event.type != Expose || event.xexpose.count != 0) continue;
    XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, photo.width,
              photo.height);
    XSync(display, False);
    if (!marked) {
      marked = true;
      std::fputs("boardaid: first complete frame\n", stderr);
      std::fflush(stderr);
    }
  }
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
