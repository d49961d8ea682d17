#include "ReferencePicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// After the standard headers: it uses FILE and size_t without declaring them.
#include <jpeglib.h>

namespace reference {

int ReadPhotographArgument(int argc, char** argv, std::vector<unsigned char>& data) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PHOTOGRAPH.jpg\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (data.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  return 0;
}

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

Placement Centred(const Photograph& photo, unsigned width, unsigned height) {
  const unsigned client = height > kMenuBarHeight ? height - kMenuBarHeight : 0;
  Placement at;
  at.left = width > photo.width ? (width - photo.width) / 2 : 0;
  at.top = kMenuBarHeight + (client > photo.height ? (client - photo.height) / 2 : 0);
  return at;
}

Photograph Compose(const Photograph& photo, unsigned width, unsigned height) {
  Photograph whole;
  whole.width = width;
  whole.height = height;
  whole.pixels.assign(static_cast<size_t>(width) * height * 4, 0xFF);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::memset(whole.pixels.data(), kBarGrey, rowBytes * std::min(kMenuBarHeight, height));
  const auto [left, top] = Centred(photo, width, height);
  const unsigned rows = std::min(photo.height, height - std::min(top, height));
  const size_t copy = static_cast<size_t>(std::min(photo.width, width - left)) * 4;
  for (unsigned y = 0; y < rows; ++y) {
    std::memcpy(whole.pixels.data() + static_cast<size_t>(top + y) * rowBytes + left * 4,
                photo.pixels.data() + static_cast<size_t>(y) * photo.width * 4, copy);
  }
  return whole;
}

}  // namespace reference
