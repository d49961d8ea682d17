#pragma once
// Memory for bitmap pixels. A window-sized bitmap is megabytes that are written whole at once;
// taking it in 4 KiB pages costs a fault for each, which shows in how fast a large window first
// appears. Blocks that large get a mapping of their own that starts on a huge-page boundary,
// which the kernel may then fill in 2 MiB pages. Small blocks come from the ordinary heap.
// A window's pixels can instead live in a shared memory segment, which the window system reads
// where they are, without a copy of its own.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

struct PixelRelease {
  size_t mappedBytes = 0;  // the length of a mapping or shared segment; 0: from new[]
  int sharedId = -1;       // the shared memory segment the block is, or -1
  void operator()(uint8_t* block) const;
};

using PixelBlock = std::unique_ptr<uint8_t[], PixelRelease>;

// An uninitialised block of bytes; throws std::bad_alloc when there is no memory for it.
PixelBlock AllocatePixels(size_t bytes);

// An uninitialised block in a shared memory segment of its own, whose id other processes on
// this machine can attach, when it is large; an ordinary block, as AllocatePixels gives it,
// when it is small or the system has no segment to give.
PixelBlock AllocateSharedPixels(size_t bytes);

// Takes over a block that came from new[].
PixelBlock AdoptPixels(std::unique_ptr<uint8_t[]> block);

}  // namespace ui
