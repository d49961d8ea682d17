#include "graphics/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// After the standard headers: it uses FILE and size_t without declaring them.
#include <jpeglib.h>

#include "core/Exceptions.h"
#include "graphics/Canvas.h"

namespace ui {

namespace {

// Pictures beyond this many pixels are refused rather than risking memory on a bad header.
constexpr unsigned long long kMaxPixels = 1ull << 26;

// Everything the decoder hands back, in plain storage: the decoding frame below is left by
// longjmp, which must never skip a destructor.
struct Decoded {
  uint8_t* pixels = nullptr;  // new[]'ed BGRX rows, top first
  unsigned width = 0;
  unsigned height = 0;
  bool ok = false;
  bool tooLarge = false;
  char message[JMSG_LENGTH_MAX] = {};
};

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// A warning (level -1) means damaged data: a truncated file would otherwise decode with its
// missing part grey. Trace messages (levels 0 and up) are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) Fail(info);
}

// Returns true with out.pixels filled, or false with out.message set. C-style on purpose.
bool DecodeToBuffer(const unsigned char* data, unsigned long size, Decoded& out) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = Fail;
  errors.base.emit_message = OnMessage;
  if (setjmp(errors.jump) != 0) {
    (*info.err->format_message)(reinterpret_cast<j_common_ptr>(&info), out.message);
    jpeg_destroy_decompress(&info);
    delete[] out.pixels;
    out.pixels = nullptr;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  // Checked before decompression starts: a progressive picture is buffered whole from there on.
  if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
    out.tooLarge = true;
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * 4;
  out.pixels = new (std::nothrow) uint8_t[stride * info.output_height];
  if (out.pixels == nullptr) {
    std::snprintf(out.message, sizeof out.message, "out of memory");
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.pixels + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  out.width = info.output_width;
  out.height = info.output_height;
  jpeg_destroy_decompress(&info);
  return true;
}

Decoded Decode(const unsigned char* data, unsigned long size) {
  Decoded decoded;
  decoded.ok = DecodeToBuffer(data, size, decoded);
  return decoded;
}

// Pictures being decoded on threads of their own, each taken by the first DecodeJpeg of the
// same bytes.
class DecodedAhead {
 public:
  static DecodedAhead& Instance() {
    static DecodedAhead ahead;
    return ahead;
  }

  ~DecodedAhead() {
    for (Pending& p : pending_) delete[] p.result.get().pixels;
  }

  void Start(ResourceData data) {
    std::lock_guard guard(lock_);
    try {
      pending_.push_back({data, std::async(std::launch::async, Decode, data.data(), data.size())});
    } catch (const std::system_error&) {
      // No thread to spare: the picture is decoded where it is first read, as without this.
    }
  }

  std::optional<Decoded> Take(const Bytes& data) {
    std::lock_guard guard(lock_);
    auto same = [&](const Pending& p) {
      return p.data.size() == data.size() &&
             std::memcmp(p.data.data(), data.data(), data.size()) == 0;
    };
    auto it = std::find_if(pending_.begin(), pending_.end(), same);
    if (it == pending_.end()) return std::nullopt;
    Decoded decoded = it->result.get();
    pending_.erase(it);
    return decoded;
  }

 private:
  struct Pending {
    ResourceData data;
    std::future<Decoded> result;
  };
  std::mutex lock_;
  std::vector<Pending> pending_;
};

}  // namespace

void DecodeJpegAhead(ResourceData data) { DecodedAhead::Instance().Start(data); }

void DecodeJpeg(const Bytes& data, TBitmap& into) {
  if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) {
    throw EInvalidGraphic("not a JPEG picture: the data does not start with a JPEG marker");
  }
  std::optional<Decoded> ahead = DecodedAhead::Instance().Take(data);
  const Decoded decoded = ahead ? *ahead : Decode(data.data(), data.size());
  std::unique_ptr<uint8_t[]> pixels(decoded.pixels);
  if (decoded.tooLarge) throw EInvalidGraphic("JPEG picture is too large to show");
  if (!decoded.ok) {
    throw EInvalidGraphic(std::string("JPEG picture is damaged: ") + decoded.message);
  }
  into.Adopt(static_cast<int>(decoded.width), static_cast<int>(decoded.height),
             std::move(pixels));
}

UI_DEFINE_CLASS(TJPEGImage, TGraphic) {}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromBytes(const Bytes& data) {
  // Left as it was if the data does not decode.
  DecodeJpeg(data, bitmap_);
  encoded_ = data;
  denserSource_.reset();
  denser_.reset();
  denserFailed_ = false;
  enlarged_.SetSize(0, 0);
  Changed();
}

void TJPEGImage::SetDenserSource(ResourceData data) {
  denserSource_ = data;
  denser_.reset();
  denserFailed_ = false;
  enlarged_.SetSize(0, 0);
}

const TBitmap* TJPEGImage::Denser() const {
  if (denser_ || !denserSource_ || denserFailed_) return denser_.get();
  auto decoded = std::make_unique<TBitmap>();
  try {
    DecodeJpeg(Bytes(denserSource_->begin(), denserSource_->end()), *decoded);
  } catch (const EInvalidGraphic& error) {
    std::fprintf(stderr, "the picture's high-density version is not used: %s\n", error.what());
    denserFailed_ = true;
    return nullptr;
  }
  if (decoded->Width() != 2 * Width() || decoded->Height() != 2 * Height()) {
    std::fprintf(stderr,
                 "the picture's high-density version is not used: it is %dx%d pixels, not twice "
                 "the picture's %dx%d\n",
                 decoded->Width(), decoded->Height(), Width(), Height());
    denserFailed_ = true;
    return nullptr;
  }
  denser_ = std::move(decoded);
  return denser_.get();
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const {
  const int n = canvas.Scale();
  if (n == 1 || Empty()) {
    bitmap_.Draw(canvas, rect);
    return;
  }
  const TBitmap* denser = Denser();
  const TBitmap& source = denser != nullptr ? *denser : bitmap_;
  const TRect whole = Rect(0, 0, source.Width(), source.Height());
  const int width = rect.Width() * n;
  const int height = rect.Height() * n;
  if (width == source.Width() && height == source.Height()) {
    canvas.StretchBitmap(rect, source, whole);
    return;
  }
  if (enlarged_.Width() != width || enlarged_.Height() != height) {
    enlarged_.SetSize(width, height);
    enlarged_.Canvas().SmoothStretchBitmap(Rect(0, 0, width, height), source, whole);
  }
  canvas.StretchBitmap(rect, enlarged_, Rect(0, 0, width, height));
}

void TJPEGImage::Assign(const TPersistent& source) {
  const auto* jpeg = dynamic_cast<const TJPEGImage*>(&source);
  if (jpeg == nullptr) {
    inherited::Assign(source);
    return;
  }
  if (jpeg == this) return;
  bitmap_.Assign(jpeg->bitmap_);
  encoded_ = jpeg->encoded_;
  denserSource_ = jpeg->denserSource_;
  denser_.reset();
  denserFailed_ = false;
  enlarged_.SetSize(0, 0);
  Changed();
}

}  // namespace ui
