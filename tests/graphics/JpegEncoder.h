#pragma once
// Makes JPEG data for the tests with libjpeg's own compressor.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "graphics/Color.h"

namespace ui::testing {

// samples: rows top first, 3 bytes (R, G, B) per pixel or 1 (grey) when grey is set.
inline Bytes EncodeJpeg(int width, int height, const std::vector<uint8_t>& samples,
                        bool grey = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&samples[info.next_scanline * stride]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes data(buffer, buffer + size);
  std::free(buffer);
  return data;
}

// Blocks of 8 x 8 pixels side by side, one per colour.
inline Bytes ColourBlocksJpeg(const std::vector<TColor>& colours) {
  const int width = static_cast<int>(colours.size()) * 8;
  std::vector<uint8_t> samples;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = ColorToRGB(colours[static_cast<size_t>(x / 8)]);
      samples.insert(samples.end(), {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)});
    }
  }
  return EncodeJpeg(width, 8, samples);
}

}  // namespace ui::testing
