#pragma once
// A picture container holding one graphic (bitmap or JPEG); raises OnChange when it changes.

#include <memory>

#include "core/ClassInfo.h"
#include "core/Object.h"
#include "core/Strings.h"
#include "graphics/Graphic.h"

namespace ui {

class TPicture : public TPersistent {
  UI_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Takes a copy of graphic (nullptr empties the picture).
  void SetGraphic(const TGraphic* graphic);
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Decodes an encoded picture (JPEG, or a BMP file); throws EInvalidGraphic with a clear
  // message when the data is not a picture it can read. The picture is unchanged then.
  void LoadFromBytes(const Bytes& data);
  void LoadFromFile(const std::string& path);
  // The picture encoded as LoadFromBytes reads it: a JPEG's own bytes, a bitmap as a BMP file;
  // empty for an empty picture. Form descriptions store the picture through it.
  Bytes Data() const;

  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  // Takes graphic as the picture's own and passes on its changes.
  void Adopt(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace ui
