#pragma once
// Memory for bitmap pixels. A window-sized bitmap is megabytes that are written whole at once;
// taking it in 4 KiB pages costs a fault for each, which shows in how fast a large window first
// appears. Blocks that large get a mapping of their own that starts on a huge-page boundary,
// which the kernel may then fill in 2 MiB pages. Small blocks come from the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

struct PixelRelease {
  size_t mappedBytes = 0;  // 0: the block came from new[]
  void operator()(uint8_t* block) const;
};

using PixelBlock = std::unique_ptr<uint8_t[], PixelRelease>;

// An uninitialised block of bytes; throws std::bad_alloc when there is no memory for it.
PixelBlock AllocatePixels(size_t bytes);

// Takes over a block that came from new[].
PixelBlock AdoptPixels(std::unique_ptr<uint8_t[]> block);

}  // namespace ui
