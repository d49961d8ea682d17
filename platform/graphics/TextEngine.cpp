#include "graphics/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "core/Exceptions.h"
#include "core/Sanitizers.h"
#include "core/Types.h"
#include "graphics/Font.h"
#include "graphics/FontMatchCache.h"
#include "graphics/FontSetUp.h"
#include "graphics/FontSubstitutes.h"
#include "graphics/Utf8.h"

namespace ui {

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Beyond this em size each glyph's image takes megabytes and rendering a line takes seconds;
// no window shows text that large.
constexpr int kMaxEmPixels = 2048;

int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

FontMatch AskFontconfig(const std::string& name, bool bold, bool italic) {
  PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
  const std::string family = SubstituteFamily(name);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    throw EFontError("no installed font for '" + name +
                     "': fontconfig found no font file to use instead");
  }
  FontMatch found;
  found.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
  FcChar8* familyName = nullptr;
  for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &familyName) == FcResultMatch; ++i) {
    found.families.emplace_back(reinterpret_cast<const char*>(familyName));
  }
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  found.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
  found.oblique = italic && slant == FC_SLANT_ROMAN;
  return found;
}

// Whether FreeType can draw with a kept answer: the face at that index opens, and its first
// and last glyphs load, which a font file cut short fails. The file may have changed since the
// answer was kept, or the file of answers may be damaged; an answer that fails is not taken.
bool FaceDraws(const FontMatch& match) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool draws = FT_New_Face(library, match.file.c_str(), match.index, &face) == 0;
  if (draws) {
    const FT_Long last = std::max<FT_Long>(face->num_glyphs - 1, 0);
    for (FT_Long glyph : {FT_Long{0}, last}) {
      draws = draws && FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE) == 0;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return draws;
}

using MatchKey = std::tuple<std::string, bool, bool>;

// A look-up the set-up makes, and where its answer or error goes.
struct AskedAhead {
  FontRequest request;
  std::promise<FontMatch> answer;
};

// What a set-up thread does: ask fontconfig, and keep its answers for the next start when they
// differ from those the cache gave.
struct SetUpWork {
  std::vector<AskedAhead> asked;
  std::optional<FontMatchCache> cache;
  std::vector<FontMatch> kept;  // the cache's answers this start used, if it used any
};

std::vector<FontRequest> RequestsOf(const SetUpWork& work) {
  std::vector<FontRequest> requests;
  for (const AskedAhead& a : work.asked) requests.push_back(a.request);
  return requests;
}

void KeepForNextStart(const SetUpWork& work, const std::vector<FontMatch>& found) {
  if (!work.cache || found.size() != work.asked.size() || found == work.kept) return;
  work.cache->Write(RequestsOf(work), found);
}

// The set-up thread: the only one that calls fontconfig until done is set. Each answer is
// handed over as soon as it is found, so the first text waits for its own font only.
void SetUpFontconfig(SetUpWork work, std::promise<void> done) {
  try {
    if (FcInit() != FcTrue) {
      throw EFontError("the font configuration could not be loaded: no text can be shown");
    }
    std::vector<FontMatch> found;
    for (AskedAhead& a : work.asked) {
      try {
        found.push_back(AskFontconfig(a.request.name, a.request.bold, a.request.italic));
        a.answer.set_value(found.back());
      } catch (...) {
        a.answer.set_exception(std::current_exception());
      }
    }
    KeepForNextStart(work, found);
    done.set_value();
  } catch (...) {
    for (AskedAhead& a : work.asked) a.answer.set_exception(std::current_exception());
    done.set_exception(std::current_exception());
  }
}

// Apart from the engine, so that starting the set-up cannot fail: the engine's own start
// reports its errors when text is first measured.
class PendingSetUp {
 public:
  static PendingSetUp& Instance() {
    static PendingSetUp setUp;
    return setUp;
  }

  // The thread looks names up in the table of stand-ins. Made before the set-up, the table is
  // destroyed after it, when a program that ends early has waited for the thread.
  PendingSetUp() { FontSubstitutes(); }

  void Start(std::vector<FontRequest> requests) {
    std::lock_guard guard(lock_);
    if (started_) return;
    started_ = true;
    SetUpWork work;
    work.cache = FontMatchCache::ForUser();
    for (FontRequest& r : requests) {
      MatchKey key{r.name, r.bold, r.italic};
      if (answers_.count(key) != 0) continue;
      work.asked.push_back({std::move(r), {}});
      answers_.emplace(std::move(key), work.asked.back().answer.get_future());
    }
    if (TakeKeptAnswers(work)) return;
    StartThread(std::move(work));
  }

  // fontconfig is asked what the cache answered at the start, now that nothing waits for it.
  void Check() {
    std::lock_guard guard(lock_);
    if (!unchecked_) return;
    SetUpWork work = std::move(*unchecked_);
    unchecked_.reset();
    StartThread(std::move(work));
  }

  // The set-up's answer for key, once it is there, or its error. For a key it was not asked,
  // nothing, once it has made its last fontconfig call; a set-up that failed throws instead.
  std::optional<FontMatch> Take(const MatchKey& key) {
    std::lock_guard guard(lock_);
    auto asked = answers_.extract(key);
    if (!asked.empty()) return asked.mapped().get();
    if (done_.valid()) done_.get();
    return std::nullopt;
  }

 private:
  // The cache's answers, handed over at once, when it holds one for every request and FreeType
  // draws with each; otherwise fontconfig is asked them all, and its answers mend the file.
  bool TakeKeptAnswers(SetUpWork& work) {
    auto kept = work.cache ? work.cache->Read(RequestsOf(work)) : std::nullopt;
    if (!kept || !std::all_of(kept->begin(), kept->end(), FaceDraws)) return false;
    for (size_t i = 0; i < kept->size(); ++i) {
      work.asked[i].answer.set_value((*kept)[i]);
      // The check's own answers go to the file only.
      work.asked[i].answer = {};
    }
    work.kept = std::move(*kept);
    unchecked_ = std::move(work);
    return true;
  }

  void StartThread(SetUpWork work) {
    const bool answered = !work.kept.empty();
    std::promise<void> done;
    done_ = done.get_future();
    try {
      thread_ = std::jthread(SetUpFontconfig, std::move(work), std::move(done));
    } catch (const std::system_error&) {
      // No thread to spare: fontconfig starts when text is first measured, as without a set-up,
      // and the answers the cache gave stand unchecked.
      done_ = {};
      if (!answered) answers_.clear();
    }
  }

  std::mutex lock_;
  bool started_ = false;
  std::map<MatchKey, std::future<FontMatch>> answers_;
  std::optional<SetUpWork> unchecked_;
  std::future<void> done_;
  std::jthread thread_;  // destroyed first: the process waits for a set-up still running
};

GlyphImage CopyCoverage(const FT_Bitmap& bitmap) {
  GlyphImage image;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  image.coverage.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.rows));
  for (int row = 0; row < image.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* dest = &image.coverage[static_cast<size_t>(row * image.width)];
    for (int column = 0; column < image.width; ++column) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        const bool set = (source[column / 8] & (0x80 >> (column % 8))) != 0;
        dest[column] = set ? 255 : 0;
      } else {
        dest[column] = source[column];
      }
    }
  }
  return image;
}

// One face at one em size, with the glyphs rendered at that size so far.
struct SizedFace {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  bool embolden = false;
  bool oblique = false;
  int ascent = 0;
  int descent = 0;
  std::unordered_map<FT_UInt, GlyphImage> glyphs;  // elements never move once inserted
};

// FreeType starts on first use and lives as long as the process; the lock keeps the caches
// whole should a second thread ever measure text.
class Engine {
 public:
  static Engine& Instance() {
    static Engine engine;
    return engine;
  }

  std::mutex& Lock() { return lock_; }

  const FontMatch& Match(const std::string& name, bool bold, bool italic) {
    MatchKey key{name, bold, italic};
    auto it = matches_.find(key);
    if (it == matches_.end()) {
      std::optional<FontMatch> early = PendingSetUp::Instance().Take(key);
      it = matches_.emplace(key, early ? std::move(*early) : AskFontconfig(name, bold, italic))
               .first;
    }
    return it->second;
  }

  FT_Face Face(const FontMatch& match) {
    auto key = std::make_pair(match.file, match.index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, match.file.c_str(), match.index, &face) != 0) {
      throw EFontError("cannot load the font file '" + match.file + "'");
    }
    faces_.emplace(key, face);
    return face;
  }

  SizedFace& Sized(const FontMatch& match, int emPixels) {
    if (emPixels > kMaxEmPixels) {
      throw EFontError("a font of " + std::to_string(emPixels) + " pixels is larger than the " +
                       std::to_string(kMaxEmPixels) + " pixels text can be drawn at");
    }
    auto key = std::make_tuple(match.file, match.index, emPixels, match.embolden, match.oblique);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) {
      FT_Activate_Size(it->second.size);
      return it->second;
    }
    SizedFace sized;
    sized.face = Face(match);
    sized.embolden = match.embolden;
    sized.oblique = match.oblique;
    if (FT_New_Size(sized.face, &sized.size) != 0 || FT_Activate_Size(sized.size) != 0 ||
        FT_Set_Pixel_Sizes(sized.face, 0, static_cast<FT_UInt>(emPixels)) != 0) {
      throw EFontError("the font file '" + match.file + "' has no size of " +
                       std::to_string(emPixels) + " pixels");
    }
    sized.ascent = CeilPixels(sized.size->metrics.ascender);
    sized.descent = CeilPixels(-sized.size->metrics.descender);
    return sizes_.emplace(key, std::move(sized)).first->second;
  }

  // The glyph at the active size of sized.
  const GlyphImage& Glyph(SizedFace& sized, FT_UInt index) {
    auto it = sized.glyphs.find(index);
    if (it == sized.glyphs.end()) it = sized.glyphs.emplace(index, Render(sized, index)).first;
    return it->second;
  }

 private:
  Engine() {
    if (FT_Init_FreeType(&library_) != 0) throw EFontError("the font engine failed to start");
  }
  ~Engine() {
    for (auto& [key, face] : faces_) FT_Done_Face(face);  // frees the sizes too
    FT_Done_FreeType(library_);
  }

  // A glyph that cannot be loaded or rendered is left out rather than failing the whole text.
  static GlyphImage Render(const SizedFace& sized, FT_UInt index) {
    if (FT_Load_Glyph(sized.face, index, FT_LOAD_DEFAULT) != 0) return {};
    FT_GlyphSlot slot = sized.face->glyph;
    if (sized.oblique) FT_GlyphSlot_Oblique(slot);
    if (sized.embolden) FT_GlyphSlot_Embolden(slot);
    GlyphImage image;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) image = CopyCoverage(slot->bitmap);
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.advance = slot->advance.x;
    return image;
  }

  FT_Library library_ = nullptr;
  std::mutex lock_;
  std::map<MatchKey, FontMatch> matches_;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::tuple<std::string, int, int, bool, bool>, SizedFace> sizes_;
};

const FontMatch& MatchOf(Engine& engine, const TFont& font) {
  return engine.Match(font.Name(), font.Style().Has(fsBold), font.Style().Has(fsItalic));
}

}  // namespace

void StartFontSetUp(std::vector<FontRequest> requests) {
  PendingSetUp::Instance().Start(std::move(requests));
}

void CheckFontSetUp() { PendingSetUp::Instance().Check(); }

FontMatch MatchFont(const std::string& name, bool bold, bool italic) {
  Engine& engine = Engine::Instance();
  std::lock_guard guard(engine.Lock());
  return engine.Match(name, bold, italic);
}

TextLayout LayOutText(const TFont& font, std::string_view text, int scale) {
  const int emPixels = font.PixelSize() * std::max(scale, 1);
  Engine& engine = Engine::Instance();
  std::lock_guard guard(engine.Lock());
  SizedFace& sized = engine.Sized(MatchOf(engine, font), emPixels);
  TextLayout layout;
  layout.ascent = sized.ascent;
  layout.descent = sized.descent;
  const bool kerning = FT_HAS_KERNING(sized.face);
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  for (char32_t c : DecodeUtf8(text)) {
    const FT_UInt index = FT_Get_Char_Index(sized.face, c);
    FT_Vector delta{0, 0};
    if (kerning && previous != 0 && index != 0 &&
        FT_Get_Kerning(sized.face, previous, index, FT_KERNING_DEFAULT, &delta) == 0) {
      pen += delta.x;
    }
    const GlyphImage& glyph = engine.Glyph(sized, index);
    layout.glyphs.push_back({RoundPixels(pen) + glyph.left, sized.ascent - glyph.top, &glyph});
    pen += glyph.advance;
    previous = index;
  }
  layout.width = std::max(0, RoundPixels(pen));
  return layout;
}

int EmSizeForCellHeight(const TFont& font, int cellHeight) {
  Engine& engine = Engine::Instance();
  std::lock_guard guard(engine.Lock());
  FT_Face face = engine.Face(MatchOf(engine, font));
  const long cellUnits = face->ascender - face->descender;
  if (!FT_IS_SCALABLE(face) || cellUnits <= 0) return cellHeight;
  return std::max(1, Round(static_cast<double>(cellHeight) * face->units_per_EM /
                           static_cast<double>(cellUnits)));
}

}  // namespace ui

#ifdef UI_ADDRESS_SANITIZER
// Fontconfig 2.14 loses a few bytes while it parses its configuration, once per process. The
// leak checker would otherwise fail every program that shows text; it asks for this function.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
