#include "graphics/Picture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/Exceptions.h"
#include "core/Resources.h"
#include "graphics/Bitmap.h"
#include "graphics/Bmp.h"
#include "graphics/Jpeg.h"

namespace ui {

namespace {

bool LooksLikeJpeg(const Bytes& data) {
  return data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

template <class G>
std::unique_ptr<TGraphic> CopyAs(const G& graphic) {
  auto copy = std::make_unique<G>();
  copy->Assign(graphic);
  return copy;
}

std::unique_ptr<TGraphic> CopyOf(const TGraphic& graphic) {
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&graphic)) return CopyAs(*jpeg);
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) return CopyAs(*bitmap);
  throw EInvalidGraphic("a picture cannot hold a " + std::string(graphic.ClassName()));
}

// A photograph compiled in as X.jpg may come with X@2x.jpg, the same picture with twice the
// pixels each way, for high-density screens.
std::optional<ResourceData> DenserResource(const Bytes& data) {
  const std::optional<std::string> name = ResourceNameOf(ResourceData(data.data(), data.size()));
  if (!name) return std::nullopt;
  const size_t dot = name->rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return FindResource(name->substr(0, dot) + "@2x" + name->substr(dot));
}

}  // namespace

UI_DEFINE_CLASS(TPicture, TPersistent) {
  c.Property("Data", &TPicture::Data, &TPicture::LoadFromBytes, Bytes{});
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  if (graphic) graphic->OnChange = [this](TObject*) { Changed(); };
  graphic_ = std::move(graphic);
  Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  Adopt(graphic != nullptr ? CopyOf(*graphic) : nullptr);
}

void TPicture::LoadFromBytes(const Bytes& data) {
  if (LooksLikeJpeg(data)) {
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromBytes(data);
    if (std::optional<ResourceData> denser = DenserResource(data)) jpeg->SetDenserSource(*denser);
    Adopt(std::move(jpeg));
  } else if (LooksLikeBmp(data)) {
    auto bitmap = std::make_unique<TBitmap>();
    DecodeBmp(data, *bitmap);
    Adopt(std::move(bitmap));
  } else {
    throw EInvalidGraphic(
        "not a picture this program can read: only JPEG and BMP pictures are understood");
  }
}

void TPicture::LoadFromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw EInvalidGraphic("cannot open the picture file '" + path + "': " +
                          std::strerror(errno));
  }
  Bytes data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw EInvalidGraphic("cannot read the picture file '" + path + "'");
  LoadFromBytes(data);
}

Bytes TPicture::Data() const {
  if (!graphic_ || graphic_->Empty()) return {};
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(graphic_.get())) return jpeg->Encoded();
  return EncodeBmp(static_cast<const TBitmap&>(*graphic_));
}

void TPicture::Assign(const TPersistent& source) {
  if (const auto* picture = dynamic_cast<const TPicture*>(&source)) {
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) {
    SetGraphic(graphic);
  } else {
    inherited::Assign(source);
  }
}

}  // namespace ui
