// The font engine's faces and fonts: name resolution, size mapping, metrics and the glyph cache.
//
// Sections: the engine (FreeType, fontconfig, owned objects) - finding faces - strikes and glyph sets -
// the glyph cache and glyph loading - fonts and metrics - the public entry points.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "vcl/detail/fontengine_impl.h"
#include "vcl/sysutils.h"

namespace vcl::detail {

namespace fontengine {
namespace {

// Negative, so by the rule in MakeFont it is read as an em height of 11 pixels rather than a cell
// height.
constexpr int kDefaultHeight = -11;
// Bounds ppem (pixels per em) in MakeFont, both the clamp of Height and Width and the upward
// search.
constexpr int kMaxPixels = 2000;
// 8u << 20 is 8388608 bytes.
constexpr std::size_t kDefaultCacheLimit = 8u << 20;

// A face file together with the styles that LoadGlyph must fake because the file itself lacks
// them.
struct StyledFace {
  FaceFile* File = nullptr;
  bool SynthBold = false;
  bool SynthItalic = false;
};

struct Alias {
  std::string_view Name;  // lower case
  std::string_view Family;
};

// Resolve matches these lower-case names against the lowered request, so "Arial" and "ARIAL" both
// map to Liberation Sans.
constexpr Alias kAliases[] = {
    {"tahoma", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"verdana", "Liberation Sans"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"consolas", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
};

// Where Debian-like systems keep the families the engine relies on; fontconfig finds them elsewhere.
struct KnownFamily {
  std::string_view Family;
  std::string_view Dirs[3];
  std::string_view Files[4];  // regular, bold, italic, bold italic
};

constexpr KnownFamily kKnownFamilies[] = {
    {"Liberation Sans",
     {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
      "/usr/share/fonts/liberation-sans"},
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"Liberation Mono",
     {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
      "/usr/share/fonts/liberation-mono"},
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {"Liberation Serif",
     {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
      "/usr/share/fonts/liberation-serif"},
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"DejaVu Sans",
     {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/dejavu-sans-fonts"},
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
};

// Lowers ASCII letters only; any other byte passes through unchanged.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Meant for non-negative a and positive b: CeilDiv(10, 4) is 3.
long CeilDiv(long long a, long long b) { return static_cast<long>((a + b - 1) / b); }
// Rounds halves away from zero: RoundDiv(5, 2) is 3 and RoundDiv(-5, 2) is -3.
long RoundDiv(long long a, long long b) {
  return static_cast<long>(a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)));
}

// A least-recently-used map from packed keys to glyphs, bounded in bytes.
class GlyphCache {
 public:
  // Nodes live in FMap through unique_ptr and are threaded on a circular list through FHead; the
  // front is the most recent, the back the next to evict.
  struct Node {
    uint64_t Key = 0;
    Glyph G;
    std::size_t Bytes = 0;
    Node* Prev = nullptr;
    Node* Next = nullptr;
  };

  // An empty list is FHead linked to itself, which Trim checks for.
  GlyphCache() { FHead.Prev = FHead.Next = &FHead; }

  // Each lookup counts as a hit or a miss. A hit moves the node to the front, so Trim evicts it
  // last.
  Node* Find(uint64_t key) {
    auto it = FMap.find(key);
    if (it == FMap.end()) {
      ++FMisses;
      return nullptr;
    }
    ++FHits;
    Node* n = it->second.get();
    if (FHead.Next != n) {
      Unlink(n);
      PushFront(n);
    }
    return n;
  }

  // The key is assumed absent; LookupGlyph calls this only after Find missed. emplace would keep
  // the old entry for a repeated key.
  Node* Insert(uint64_t key, Glyph&& g) {
    auto node = std::make_unique<Node>();
    node->Key = key;
    node->G = std::move(g);
    Node* n = node.get();
    FMap.emplace(key, std::move(node));
    PushFront(n);
    Account(n);
    return n;
  }

  // Recounts n after its bitmap changed, then trims the cache without evicting n.
  void Account(Node* n) {
    // Charges a fixed overhead plus one byte per coverage pixel. For example, a 7 by 9 bitmap adds
    // 63 bytes to sizeof(Node) + 32. The difference from the old n->Bytes keeps FBytes exact when
    // a node is recounted.
    std::size_t bytes =
        sizeof(Node) + 32 + (n->G.Coverage ? static_cast<std::size_t>(n->G.Width) * n->G.Height : 0);
    FBytes += bytes - n->Bytes;
    n->Bytes = bytes;
    Trim(n);
  }

  // Trim gets no node to keep, so a lowered limit can evict every entry.
  void SetLimit(std::size_t bytes) {
    FLimit = bytes;
    Trim(nullptr);
  }

  // Only the bytes and entries are reset; the hit and miss counters keep counting.
  void Clear() {
    FMap.clear();
    FHead.Prev = FHead.Next = &FHead;
    FBytes = 0;
  }

  GlyphCacheStats Stats() const { return {FBytes, FMap.size(), FLimit, FHits, FMisses}; }

 private:
  void Unlink(Node* n) {
    n->Prev->Next = n->Next;
    n->Next->Prev = n->Prev;
  }
  void PushFront(Node* n) {
    n->Next = FHead.Next;
    n->Prev = &FHead;
    FHead.Next->Prev = n;
    FHead.Next = n;
  }
  // Evicts from the back until the total fits. It stops at keep, so a node just inserted or
  // recounted survives even when it alone exceeds the limit.
  void Trim(Node* keep) {
    // Erasing from FMap destroys the node, so victim must not be used after this line.
    while (FBytes > FLimit && FHead.Prev != &FHead && FHead.Prev != keep) {
      Node* victim = FHead.Prev;
      Unlink(victim);
      FBytes -= victim->Bytes;
      FMap.erase(victim->Key);
    }
  }

  std::unordered_map<uint64_t, std::unique_ptr<Node>> FMap;
  Node FHead;
  std::size_t FBytes = 0;
  std::size_t FLimit = kDefaultCacheLimit;
  uint64_t FHits = 0;
  uint64_t FMisses = 0;
};

// Mixes the name and every numeric field, matching the defaulted operator== that FFonts also uses.
struct RequestHash {
  std::size_t operator()(const FontRequest& r) const {
    std::size_t h = std::hash<std::string>()(r.Name);
    for (long long v : {(long long)r.Height, (long long)r.Width, (long long)r.Weight, (long long)r.Italic,
                        (long long)r.Underline, (long long)r.StrikeOut, (long long)r.Escapement,
                        (long long)r.Orientation, (long long)r.Quality})
      h = h * 1000003u ^ std::hash<long long>()(v);
    return h;
  }
};

// Owns every FreeType object; built on first use and torn down at exit, after which FreeType and
// fontconfig hold nothing.
class Engine {
 public:
  // A function-local static is built on the first call; its destructor runs at process exit.
  static Engine& Get() {
    static Engine engine;
    return engine;
  }

  Engine() {
    if (FT_Init_FreeType(&FLibrary) != 0) throw Exception("The font engine could not start FreeType");
  }

  // Fonts, sets and cached glyphs go first. FT_Done_Face then releases each face with the sizes
  // that strikes point to, so strikes are never freed one by one.
  ~Engine() {
    FFonts.clear();
    FSets.clear();
    FCache.Clear();
    for (auto& [key, file] : FFiles)
      if (file) FT_Done_Face(file->Face);  // frees its sizes too
    FT_Done_FreeType(FLibrary);
    if (FFcConfig) {
      FcConfigDestroy(FFcConfig);
      FcFini();
    }
  }

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  GlyphCache& Cache() { return FCache; }
  const Font& GetFont(const FontRequest& request);

 private:
  FaceFile* OpenFace(const std::string& path, int index);
  FcConfig* Fontconfig();
  StyledFace FromFontconfig(std::string_view family, bool bold, bool italic, bool exactFamily);
  StyledFace FindFamily(std::string_view family, bool bold, bool italic);
  StyledFace Resolve(const std::string& name, bool bold, bool italic);
  Strike* GetStrike(FaceFile* file, long xSize, long ySize);
  GlyphSet* GetGlyphSet(StyledStrike primary, StyledStrike fallback, RenderMode mode);
  std::unique_ptr<Font> MakeFont(const FontRequest& r);

  FT_Library FLibrary = nullptr;
  FcConfig* FFcConfig = nullptr;
  bool FFcTried = false;
  // Keyed by path plus "#" plus face index; a failed open is cached as null, so it is not retried.
  std::map<std::string, std::unique_ptr<FaceFile>> FFiles;  // null: the file did not open
  // Keyed by lowered name and style, so every later request for the same name skips the alias and
  // fontconfig search.
  std::map<std::tuple<std::string, bool, bool>, StyledFace> FResolved;
  // Sizes are in 26.6 fixed point; each key owns its own FT_Size on the shared face.
  std::map<std::tuple<FaceFile*, long, long>, std::unique_ptr<Strike>> FStrikes;
  // The Strike pointers and synthesis flags of both faces plus the mode identify a set; a null
  // fallback strike is part of the key.
  std::map<std::tuple<Strike*, bool, bool, Strike*, bool, bool, RenderMode>, std::unique_ptr<GlyphSet>> FSets;
  // Font objects are held by pointer, so references returned by GetFont survive rehashing.
  std::unordered_map<FontRequest, std::unique_ptr<Font>, RequestHash> FFonts;
  GlyphCache FCache;
};

// ---- Finding faces ----

FaceFile* Engine::OpenFace(const std::string& path, int index) {
  // For example, face 0 of "/a/b.ttf" is cached under "/a/b.ttf#0".
  std::string key = path + '#' + std::to_string(index);
  auto it = FFiles.find(key);
  if (it != FFiles.end()) return it->second.get();
  std::unique_ptr<FaceFile> file;
  FT_Face face = nullptr;
  if (FT_New_Face(FLibrary, path.c_str(), index, &face) == 0) {
    // Bitmap-only faces and faces with a zero em are closed again and recorded as null.
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
      // The result is ignored; without a Unicode cmap the face keeps whatever charmap FreeType
      // chose.
      FT_Select_Charmap(face, FT_ENCODING_UNICODE);
      file = std::make_unique<FaceFile>();
      file->Path = path;
      file->Face = face;
      file->UnitsPerEm = face->units_per_EM;
      file->HheaAscent = face->ascender;
      // FreeType's descender is negative below the baseline; this stores it as a positive depth.
      file->HheaDescent = -face->descender;
      // height minus ascender and depth. With ascender 1854, descender -434 and height 2355, the
      // gap is 67 units, and never below 0.
      file->LineGap = std::max(0, face->height - face->ascender + face->descender);
      file->UnderlinePosition = face->underline_position;
      file->UnderlineThickness = face->underline_thickness;
      file->Bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      file->Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      // A table whose version is 0xFFFF, or whose Windows extents sum to 0, is ignored and the
      // hhea values stand in.
      if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        file->WinAscent = os2->usWinAscent;
        file->WinDescent = os2->usWinDescent;
        file->XAvgCharWidth = std::max<int>(0, os2->xAvgCharWidth);
        file->StrikeoutPosition = os2->yStrikeoutPosition;
        file->StrikeoutSize = os2->yStrikeoutSize;
        // A weight class of 600 or more counts as bold even without the style flag, matching
        // MakeFont's Weight >= 600.
        file->Bold = file->Bold || os2->usWeightClass >= 600;
      } else {
        file->WinAscent = file->HheaAscent;
        file->WinDescent = file->HheaDescent;
      }
      // This is the last resort for a cell. With 2048 units per em it gives 1638 above and 409
      // below.
      if (file->WinAscent + file->WinDescent <= 0) {
        file->WinAscent = file->UnitsPerEm * 4 / 5;
        file->WinDescent = file->UnitsPerEm / 5;
      }
      // With 2048 units per em the defaults are a size of 102 and a position of 512 + 102 = 614.
      if (file->StrikeoutSize <= 0) {
        file->StrikeoutSize = std::max(1, file->UnitsPerEm / 20);
        file->StrikeoutPosition = file->UnitsPerEm / 4 + file->StrikeoutSize;
      }
      if (file->UnderlineThickness <= 0) {
        file->UnderlineThickness = std::max(1, file->UnitsPerEm / 20);
        file->UnderlinePosition = -file->UnitsPerEm / 10;
      }
    } else {
      FT_Done_Face(face);
    }
  }
  // Stores successes and failures alike; the caller gets null for a failure.
  return FFiles.emplace(key, std::move(file)).first->second.get();
}

// Loading is tried once; a null configuration is remembered, so FromFontconfig returns nothing
// without retrying.
FcConfig* Engine::Fontconfig() {
  if (!FFcTried) {
    FFcTried = true;
    FFcConfig = FcInitLoadConfigAndFonts();
  }
  return FFcConfig;
}

// Asks fontconfig; with exactFamily, only a face of the named family counts.
StyledFace Engine::FromFontconfig(std::string_view family, bool bold, bool italic, bool exactFamily) {
  FcConfig* config = Fontconfig();
  if (!config) return {};
  std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Config and default substitution must run before FcFontMatch, which otherwise matches an
  // incomplete pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};

  StyledFace found;
  // FcFontMatch returns its best guess even for another family. Each family listed in the match is
  // compared case-insensitively against the request.
  bool familyOk = !exactFamily;
  FcChar8* value = nullptr;
  for (int i = 0; !familyOk && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    familyOk = Lower(reinterpret_cast<const char*>(value)) == Lower(name);
  FcBool scalable = FcFalse;
  FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
  FcChar8* path = nullptr;
  if (familyOk && scalable && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The face itself says what it is: fontconfig's own rules may already pretend a synthetic style.
    if ((found.File = OpenFace(reinterpret_cast<const char*>(path), index))) {
      found.SynthBold = bold && !found.File->Bold;
      found.SynthItalic = italic && !found.File->Italic;
    }
  }
  FcPatternDestroy(match);
  // A match whose file fails OpenFace, lacks a path, isn't scalable or is of another family all
  // end here as an empty StyledFace.
  return found.File ? found : StyledFace{};
}

// One of the families the alias table and the fallbacks name: the styled file where Debian keeps it,
// else fontconfig, else the regular file with synthesis.
StyledFace Engine::FindFamily(std::string_view family, bool bold, bool italic) {
  // If the family is not in kKnownFamilies, fromFile yields nothing and only fontconfig is asked.
  const KnownFamily* known = nullptr;
  for (const KnownFamily& k : kKnownFamilies)
    if (k.Family == family) known = &k;
  auto fromFile = [&](int style) -> FaceFile* {
    if (!known) return nullptr;
    for (std::string_view dir : known->Dirs) {
      std::string path = std::string(dir) + "/" + std::string(known->Files[style]);
      std::error_code ec;
      if (std::filesystem::is_regular_file(path, ec))
        if (FaceFile* f = OpenFace(path, 0)) return f;
    }
    return nullptr;
  };
  // Style index 0 to 3 follows the Files order: bold italic is 1 + 2 = 3.
  if (FaceFile* f = fromFile((bold ? 1 : 0) + (italic ? 2 : 0)))
    return {f, bold && !f->Bold, italic && !f->Italic};
  // Fontconfig is asked for the full style before falling back to the regular file, so a styled
  // face elsewhere beats synthesis.
  if (StyledFace f = FromFontconfig(family, bold, italic, true); f.File) return f;
  if (FaceFile* f = fromFile(0)) return {f, bold && !f->Bold, italic && !f->Italic};
  return {};
}

StyledFace Engine::Resolve(const std::string& fullName, bool bold, bool italic) {
  const std::string name = fullName.substr(0, fullName.find('\0'));  // a face name ends at NUL
  std::string lower = Lower(name);
  // An empty or all-NUL name resolves as the alias "tahoma".
  if (lower.empty()) lower = "tahoma";
  // The cache key is the lowered name, but fontconfig below receives the original spelling.
  auto key = std::make_tuple(lower, bold, italic);
  if (auto it = FResolved.find(key); it != FResolved.end()) return it->second;

  StyledFace found;
  const Alias* alias = nullptr;
  for (const Alias& a : kAliases)
    if (a.Name == lower) alias = &a;
  if (alias)
    found = FindFamily(alias->Family, bold, italic);
  else
    found = FromFontconfig(name, bold, italic, true);
  // Both fallback families are tried with the requested style; only then does "sans-serif" accept
  // any family fontconfig offers.
  if (!found.File) found = FindFamily("DejaVu Sans", bold, italic);
  if (!found.File) found = FindFamily("Liberation Sans", bold, italic);
  if (!found.File) found = FromFontconfig("sans-serif", bold, italic, false);
  if (!found.File)
    throw Exception("No usable font file was found (install fonts-dejavu-core and fonts-liberation2)");
  // Only successes are cached; a throw leaves FResolved unchanged, so the search repeats on the
  // next request.
  FResolved.emplace(key, found);
  return found;
}

// ---- Strikes and glyph sets ----

Strike* Engine::GetStrike(FaceFile* file, long xSize, long ySize) {
  // Sizes are 26.6 values: 11 ppem is 704.
  auto key = std::make_tuple(file, xSize, ySize);
  auto it = FStrikes.find(key);
  if (it != FStrikes.end()) return it->second.get();
  auto strike = std::make_unique<Strike>();
  strike->File = file;
  strike->XSize = xSize;
  strike->YSize = ySize;
  if (FT_New_Size(file->Face, &strike->Size) != 0) throw Exception("FreeType could not make a font size");
  // FT_Set_Char_Size acts on the face's active size, so the new size must be activated first.
  // ActiveSize records which strike is active for LoadGlyph.
  FT_Activate_Size(strike->Size);
  file->ActiveSize = strike->Size;
  // At 72 dpi a 26.6 point size equals the same number of pixels.
  if (FT_Set_Char_Size(file->Face, xSize, ySize, 72, 72) != 0) {
    FT_Done_Size(strike->Size);
    file->ActiveSize = nullptr;
    throw Exception("FreeType could not scale " + file->Path);
  }
  return FStrikes.emplace(key, std::move(strike)).first->second.get();
}

GlyphSet* Engine::GetGlyphSet(StyledStrike primary, StyledStrike fallback, RenderMode mode) {
  auto key = std::make_tuple(primary.S, primary.SynthBold, primary.SynthItalic, fallback.S,
                             fallback.SynthBold, fallback.SynthItalic, mode);
  auto it = FSets.find(key);
  if (it != FSets.end()) return it->second.get();
  auto set = std::make_unique<GlyphSet>();
  // Ids start at 1 and grow with each new set; they feed GlyphKey, so no two live sets share cache
  // entries.
  set->Id = static_cast<uint32_t>(FSets.size() + 1);
  set->Primary = primary;
  set->Fallback = fallback;
  set->Mode = mode;
  set->AsciiAdvance.fill(-1);
  // The union of all glyph boxes bounds the ink; hinting, emboldening and slanting add a little.
  for (const StyledStrike* styled : {&primary, &fallback}) {
    if (!styled->S) continue;
    const FT_BBox& b = styled->S->File->Face->bbox;
    // The largest extent of the face's bounding box in font units, at least 1.
    long units = std::max({std::abs(b.xMin), std::abs(b.xMax), std::abs(b.yMin), std::abs(b.yMax), 1L});
    long size = std::max(styled->S->XSize, styled->S->YSize);
    // With 2048 units, 2048 units per em and size 704: ceil(2 × 2048 × 704 / (64 × 2048)) = 11,
    // plus 704 / 32 = 22, plus 4, gives 37. The larger result of the two faces is kept.
    long radius = CeilDiv(2LL * units * size, 64LL * styled->S->File->UnitsPerEm) + size / 32 + 4;
    set->InkRadius = static_cast<int>(std::max<long>(set->InkRadius, radius));
  }
  return FSets.emplace(key, std::move(set)).first->second.get();
}

// ---- Glyph loading ----

uint64_t GlyphKey(const GlyphSet& set, int rotation, char32_t cp) {
  // The character takes bits 0–20, rotation 0–3599 takes bits 21–32 and the set id the rest. For
  // example, set 1, rotation 900 and 'A' give (1 << 33) | (900 << 21) | 0x41.
  return (static_cast<uint64_t>(set.Id) << 33) | (static_cast<uint64_t>(rotation) << 21) | cp;
}

// Rotation is in tenths of a degree; the result is a 16.16 counterclockwise matrix laid out as xx,
// xy, yx, yy.
FT_Matrix RotationMatrix(int rotation) {
  double a = rotation * M_PI / 1800.0;
  double c = std::cos(a), s = std::sin(a);
  // Quarter turns get exact values, since cos and sin of those angles are not exactly 0 or ±1 in
  // double.
  switch (rotation) {
    case 900:
      c = 0, s = 1;
      break;
    case 1800:
      c = -1, s = 0;
      break;
    case 2700:
      c = 0, s = -1;
      break;
    default:
      break;
  }
  auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
  return {fixed(c), fixed(-s), fixed(s), fixed(c)};
}

// Loads cp from the set's faces; with render, also its bitmap at the rotation.
Glyph LoadGlyph(GlyphSet& set, int rotation, char32_t cp, bool render) {
  // The primary face is tried first; a character it lacks comes from the fallback when the
  // fallback has it.
  const StyledStrike* styled = &set.Primary;
  FT_UInt index = FT_Get_Char_Index(set.Primary.S->File->Face, cp);
  if (index == 0 && set.Fallback.S) {
    if (FT_UInt other = FT_Get_Char_Index(set.Fallback.S->File->Face, cp)) {
      styled = &set.Fallback;
      index = other;
    }
  }
  // U+FFFD missing from both faces falls back to the primary face's '?'. Other missing characters
  // keep index 0, the missing-glyph box.
  if (index == 0 && cp == 0xFFFD) index = FT_Get_Char_Index(set.Primary.S->File->Face, '?');

  Strike& strike = *styled->S;
  FaceFile& file = *strike.File;
  FT_Face face = file.Face;
  // The advance is the design advance at this size rounded to whole pixels, the same in every
  // rendering mode; the autohinter's own advances run about a tenth wider than the Windows metrics
  // these faces were made to match.
  const long bold = styled->SynthBold ? std::max(64L, (strike.YSize / 24 + 32) & ~63L) : 0;
  Glyph g;
  FT_Fixed units = 0;
  if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) == 0)
    g.Advance = static_cast<int>(RoundDiv(1LL * units * strike.XSize, 64LL * file.UnitsPerEm) + bold / 64);
  // An advance-only glyph leaves Rendered false, so LookupGlyph reloads it when a bitmap is later
  // needed.
  if (!render) return g;
  // Set before loading, so a glyph that fails to load or render is cached as rendered with no
  // bitmap and is not reloaded.
  g.Rendered = true;

  // Strikes share one FT_Face, which scales with whichever size is active; switching here makes
  // the load use this strike's size.
  if (file.ActiveSize != strike.Size) {
    FT_Activate_Size(strike.Size);
    file.ActiveSize = strike.Size;
  }
  // The autohinter shapes the glyphs: Liberation's own instructions give uneven stems in monochrome.
  const bool mono = set.Mode == RenderMode::Mono;
  const FT_Int32 flags =
      FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT : FT_LOAD_TARGET_LIGHT);
  // If the glyph fails to load, glyph 0 is tried; if both fail, the glyph has an advance but no
  // bitmap.
  if (FT_Load_Glyph(face, index, flags) != 0 && FT_Load_Glyph(face, 0, flags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
  // Widens horizontally only, by the whole pixels computed as bold above: 1 pixel at 11 ppem, 2 at
  // 48.
  if (bold) FT_Outline_EmboldenXY(&slot->outline, bold, 0);
  if (styled->SynthItalic) {
    FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // tan 12 degrees
    FT_Outline_Transform(&slot->outline, &shear);
  }
  // Rotation comes after emboldening and shearing, so a synthetic style follows the glyph's own
  // axes before the whole outline turns.
  if (rotation != 0) {
    FT_Matrix m = RotationMatrix(rotation);
    FT_Outline_Transform(&slot->outline, &m);
  }
  // Coverage is copied out of the glyph slot at once, because the next FT_Load_Glyph on this face
  // overwrites the slot.
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.Left = slot->bitmap_left;
  g.Top = slot->bitmap_top;
  g.Width = static_cast<int>(bm.width);
  g.Height = static_cast<int>(bm.rows);
  if (g.Width <= 0 || g.Height <= 0) {
    g.Width = g.Height = 0;
    return g;
  }
  g.Coverage = std::make_unique<uint8_t[]>(static_cast<std::size_t>(g.Width) * g.Height);
  for (int row = 0; row < g.Height; ++row) {
    // Pitch may be negative, so the row offset is computed as a signed ptrdiff_t.
    const uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
    uint8_t* dst = g.Coverage.get() + static_cast<std::size_t>(row) * g.Width;
    // Monochrome rows pack 8 pixels per byte, most significant bit first; set bits become full
    // coverage 255.
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int col = 0; col < g.Width; ++col) dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays == 256) {
      std::memcpy(dst, src, static_cast<std::size_t>(g.Width));
    } else {
      // Other grey depths are scaled to 0–255. With 16 levels, 15 becomes 255; a one-level bitmap
      // divides by 1.
      int top = std::max(1, bm.num_grays - 1);
      for (int col = 0; col < g.Width; ++col) dst[col] = static_cast<uint8_t>(src[col] * 255 / top);
    }
  }
  return g;
}

// ---- Fonts and metrics ----

int CellHeight(const FaceFile& f, int ppem) {
  // Each part rounds up separately. With Windows extents of 1854 and 434 units, 2048 units per em
  // and 16 ppem, the cell is 15 + 4 = 19.
  return static_cast<int>(CeilDiv(1LL * f.WinAscent * ppem, f.UnitsPerEm) +
                          CeilDiv(1LL * f.WinDescent * ppem, f.UnitsPerEm));
}

// Builds one Font from a request: resolves the face, derives ppem and the horizontal scale, gets
// the shared strikes and glyph set, then computes metrics and bar positions.
std::unique_ptr<Font> Engine::MakeFont(const FontRequest& r) {
  const bool bold = r.Weight >= 600;
  StyledFace styled = Resolve(r.Name, bold, r.Italic);
  FaceFile& file = *styled.File;

  // Height 0 takes the default; other heights are clamped to ±2000.
  int height = r.Height == 0 ? kDefaultHeight : std::clamp(r.Height, -kMaxPixels, kMaxPixels);
  int ppem;
  if (height < 0) {
    ppem = -height;
  } else {
    // The first estimate scales the height by the em-to-cell ratio, and the loops correct its
    // rounding. With the metrics above and height 19: 19 × 2048 / 2288 gives 17, whose cell is 16
    // + 4 = 20; that is too tall, so ppem drops to 16, whose cell of 19 fits.
    ppem = std::max(1, static_cast<int>(1LL * height * file.UnitsPerEm / (file.WinAscent + file.WinDescent)));
    while (ppem > 1 && CellHeight(file, ppem) > height) --ppem;
    while (ppem < kMaxPixels && CellHeight(file, ppem + 1) <= height) ++ppem;
  }

  // Both sizes are in 26.6 units; without a width, x scales like y.
  long ySize = 64L * ppem, xSize = ySize;
  // abs(INT_MIN) overflows an int, so that value maps straight to the maximum.
  int width = r.Width == INT_MIN ? kMaxPixels : std::min(std::abs(r.Width), kMaxPixels);
  if (width > 0) {
    long units = 0;
    FT_UInt x = FT_Get_Char_Index(file.Face, 'x');
    FT_Fixed adv = 0;
    if (x && FT_Get_Advance(file.Face, x, FT_LOAD_NO_SCALE, &adv) == 0) units = adv;
    if (units <= 0) units = file.XAvgCharWidth;
    if (units <= 0) units = file.UnitsPerEm / 2;
    // Chosen so that 'x' spans width pixels. For example, width 7 with an 'x' of 1024 units and
    // 2048 units per em gives 64 × 7 × 2048 / 1024 = 896, or 14 pixels.
    xSize = std::clamp<long>(RoundDiv(64LL * width * file.UnitsPerEm, units), 64, 64L * 4 * kMaxPixels);
  }

  auto font = std::make_unique<Font>();
  font->Request = r;
  font->PixelsPerEm = ppem;
  // Qualities 4, 5 and 6 draw grey levels; every other value draws monochrome.
  RenderMode mode = (r.Quality >= 4 && r.Quality <= 6) ? RenderMode::Gray : RenderMode::Mono;
  StyledStrike primary{GetStrike(&file, xSize, ySize), styled.SynthBold, styled.SynthItalic};
  StyledStrike fallback;
  StyledFace fb = FindFamily("DejaVu Sans", bold, r.Italic);
  // When the resolved face is DejaVu Sans itself, the fallback strike stays empty.
  if (fb.File && fb.File->Face != file.Face)
    fallback = {GetStrike(fb.File, xSize, ySize), fb.SynthBold, fb.SynthItalic};
  font->Glyphs = GetGlyphSet(primary, fallback, mode);

  FontMetrics& m = font->Metrics;
  const long long upem = file.UnitsPerEm;
  m.Ascent = static_cast<int>(CeilDiv(1LL * file.WinAscent * ppem, upem));
  m.Descent = static_cast<int>(CeilDiv(1LL * file.WinDescent * ppem, upem));
  // With a positive height, Ascent takes whatever the rounding left over, so Ascent + Descent is
  // exactly the requested height.
  if (height > 0) m.Ascent = height - m.Descent;
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = m.Height - ppem;
  // Subtracts the room the Windows cell already adds beyond the hhea extents; a negative result
  // becomes 0 below.
  long long extra =
      1LL * file.LineGap - ((file.WinAscent + file.WinDescent) - (file.HheaAscent + file.HheaDescent));
  m.ExternalLeading = static_cast<int>(std::max(0L, RoundDiv(extra * ppem, upem)));
  if (FT_Get_Char_Index(file.Face, 'x'))
    m.AveCharWidth = Advance(*font->Glyphs, 'x');
  else
    m.AveCharWidth = static_cast<int>(RoundDiv(1LL * file.XAvgCharWidth * xSize, upem * 64));
  // Scaled horizontally, rounded up, and never below AveCharWidth.
  m.MaxCharWidth = static_cast<int>(CeilDiv(1LL * file.Face->max_advance_width * xSize, upem * 64));
  m.MaxCharWidth = std::max(m.MaxCharWidth, m.AveCharWidth);

  font->UnderlineThickness =
      std::max(1, static_cast<int>(RoundDiv(1LL * file.UnderlineThickness * ppem, upem)));
  // Pixels below the baseline, since the post-table underline position is negative below it.
  double centre = -1.0 * file.UnderlinePosition * ppem / upem;
  int top = static_cast<int>(std::floor(centre - font->UnderlineThickness / 2.0 + 0.5));
  // The bar is pulled up so it ends within the descent, then kept at or below the baseline.
  top = std::min(top, m.Descent - font->UnderlineThickness);
  font->UnderlineTop = std::max(top, 0);
  font->StrikeThickness = std::max(1, static_cast<int>(RoundDiv(1LL * file.StrikeoutSize * ppem, upem)));
  // Negative means above the baseline. A position of 530 units at 16 ppem with 2048 units per em
  // gives -4.
  font->StrikeTop = -static_cast<int>(RoundDiv(1LL * file.StrikeoutPosition * ppem, upem));

  // Normalises into [0, 3600): an Escapement of -900 becomes 2700.
  font->Rotation = ((r.Escapement % 3600) + 3600) % 3600;
  FT_Matrix rot = RotationMatrix(font->Rotation);
  font->Cos = rot.xx / 65536.0;
  font->Sin = rot.yx / 65536.0;
  // Other angles take full double precision instead of the 16.16 matrix values.
  if (font->Rotation % 900 != 0) {
    double a = font->Rotation * M_PI / 1800.0;
    font->Cos = std::cos(a);
    font->Sin = std::sin(a);
  }
  return font;
}

// Requests differing only in Underline, StrikeOut or Orientation make separate Font objects that
// still share strikes and glyph sets.
const Font& Engine::GetFont(const FontRequest& request) {
  auto it = FFonts.find(request);
  if (it != FFonts.end()) return *it->second;
  auto font = MakeFont(request);
  return *FFonts.emplace(request, std::move(font)).first->second;
}

}  // namespace

// The returned reference stays valid only until a later cache insertion, recount or limit change
// evicts its node.
const Glyph& LookupGlyph(GlyphSet& set, int rotation, char32_t cp, bool needBitmap) {
  GlyphCache& cache = Engine::Get().Cache();
  uint64_t key = GlyphKey(set, rotation, cp);
  GlyphCache::Node* node = cache.Find(key);
  if (!node) return cache.Insert(key, LoadGlyph(set, rotation, cp, needBitmap))->G;
  // A cached advance-only glyph is replaced in place by a rendered one, then recounted; Account
  // never evicts this node.
  if (needBitmap && !node->G.Rendered) {
    node->G = LoadGlyph(set, rotation, cp, true);
    cache.Account(node);
  }
  return node->G;
}

}  // namespace fontengine

// The first call starts FreeType; fontconfig starts only when a lookup needs it.
const Font& GetFont(const FontRequest& request) { return fontengine::Engine::Get().GetFont(request); }

const FontMetrics& Metrics(const Font& font) { return font.Metrics; }

// Reports the primary face only, even for characters drawn from the fallback.
FontFaceInfo FaceInfo(const Font& font) {
  const fontengine::StyledStrike& p = font.Glyphs->Primary;
  FT_Face face = p.S->File->Face;
  FontFaceInfo info;
  info.Family = face->family_name ? face->family_name : "";
  info.Style = face->style_name ? face->style_name : "";
  info.File = p.S->File->Path;
  info.SyntheticBold = p.SynthBold;
  info.SyntheticItalic = p.SynthItalic;
  info.PixelsPerEm = font.PixelsPerEm;
  return info;
}

GlyphCacheStats GetGlyphCacheStats() { return fontengine::Engine::Get().Cache().Stats(); }
void SetGlyphCacheLimit(std::size_t bytes) { fontengine::Engine::Get().Cache().SetLimit(bytes); }
// Cached glyphs are dropped, but fonts, strikes and glyph sets stay; the next lookups reload
// glyphs on demand.
void ClearGlyphCache() { fontengine::Engine::Get().Cache().Clear(); }

}  // namespace vcl::detail
