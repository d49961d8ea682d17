// The yardstick for start-up on Wayland: the least a program can do to show what the settings
// programs show at their start, with libwayland-client, xdg-shell and libjpeg-turbo alone. It
// decodes the JPEG file named on its command line, asks for a maximised window, maps it with a
// buffer of one pixel where the compositor leaves the size to it (a tiling compositor sizes a
// window only once it is mapped), and at the first configure that gives it a size, sends the
// whole window: a menu-bar strip (without its entries: there is no server font to draw them
// with), the photograph centred on white below. Once the compositor has it, it writes the same
// mark as the platform's programs do in a measurement build ("boardaid: first complete frame")
// and idles until its window is closed or it is ended.

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ReferencePicture.h"
#include "xdg-shell-client-protocol.h"

namespace {

struct Viewer {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  int width = 0;  // as the last configure gave them; 0: ours to choose
  int height = 0;
  bool configured = false;
  bool closed = false;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* v = static_cast<Viewer*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    v->compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    v->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    v->wmBase = static_cast<xdg_wm_base*>(
        wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}

// A buffer holding pixels (BGRX rows, which is XRGB8888).
wl_buffer* Buffer(wl_shm* shm, const reference::Photograph& picture) {
  const size_t bytes = picture.pixels.size();
  const int fd = memfd_create("reference", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return nullptr;
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  std::memcpy(data, picture.pixels.data(), bytes);
  munmap(data, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(
      pool, 0, static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height),
      static_cast<int32_t>(picture.width * 4), WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned char> data;
  if (int status = reference::ReadPhotographArgument(argc, argv, data); status != 0) return status;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot connect to the Wayland compositor\n");
    return 1;
  }
  Viewer v;
  static const wl_registry_listener registryListener = {
      .global = Global, .global_remove = [](void*, wl_registry*, uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &v);
  wl_display_roundtrip(display);
  if (v.compositor == nullptr || v.shm == nullptr || v.wmBase == nullptr) {
    std::fprintf(stderr, "the compositor lacks what the viewer needs\n");
    return 1;
  }
  static const xdg_wm_base_listener baseListener = {
      .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
  xdg_wm_base_add_listener(v.wmBase, &baseListener, &v);
  const reference::Photograph photo = reference::Decode(data);

  wl_surface* surface = wl_compositor_create_surface(v.compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(v.wmBase, surface);
  static const xdg_surface_listener surfaceListener = {
      .configure = [](void* viewer, xdg_surface* s, uint32_t serial) {
        xdg_surface_ack_configure(s, serial);
        static_cast<Viewer*>(viewer)->configured = true;
      }};
  xdg_surface_add_listener(xdgSurface, &surfaceListener, &v);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  static const xdg_toplevel_listener toplevelListener = {
      .configure = [](void* viewer, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
        static_cast<Viewer*>(viewer)->width = width;
        static_cast<Viewer*>(viewer)->height = height;
      },
      .close = [](void* viewer, xdg_toplevel*) { static_cast<Viewer*>(viewer)->closed = true; },
      .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
      .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {}};
  xdg_toplevel_add_listener(toplevel, &toplevelListener, &v);
  xdg_toplevel_set_title(toplevel, "Reference viewer");
  xdg_toplevel_set_maximized(toplevel);
  wl_surface_commit(surface);

  bool mapped = false;
  bool marked = false;
  std::vector<wl_buffer*> buffers;
  while (!v.closed && wl_display_dispatch(display) >= 0) {
    if (!v.configured) continue;
    v.configured = false;
    if (v.width <= 0 || v.height <= 0) {
      if (mapped) continue;
      // The compositor leaves the size to us until the window is mapped: one pixel maps it.
      reference::Photograph pixel{{0xFF, 0xFF, 0xFF, 0}, 1, 1};
      buffers.push_back(Buffer(v.shm, pixel));
    } else {
      buffers.push_back(Buffer(v.shm, reference::Compose(photo, static_cast<unsigned>(v.width),
                                                         static_cast<unsigned>(v.height))));
    }
    wl_surface_attach(surface, buffers.back(), 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface);
    mapped = true;
    if (v.width > 0 && !marked) {
      // The compositor has the frame once it answers.
      wl_display_roundtrip(display);
      marked = true;
      std::fputs("boardaid: first complete frame\n", stderr);
      std::fflush(stderr);
    }
  }
  for (wl_buffer* buffer : buffers) wl_buffer_destroy(buffer);
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(xdgSurface);
  wl_surface_destroy(surface);
  wl_display_disconnect(display);
  return 0;
}
