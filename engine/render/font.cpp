/*
 * Turns a TrueType file into a glyph atlas with metrics, and lays rich text out as textured quads.
 * Load fixes each glyph's place through PlaceGlyphs without drawing, then gives the atlas a
 * painter that calls RenderGlyphs later; both must use the same ranges, sizes and order, or the
 * texture coordinates miss their glyphs. Layout and StripTags both read text through ParseRuns, so
 * they share one reading of tags and UTF-8. Layout works with y pointing up, starting from 0 at
 * the top of the box and going negative.
 */
#include "engine/render/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence; invalid bytes read as '?'.
char32_t NextCodepoint(const std::string& s, size_t& i) {
  // The caller must ensure i < s.size(). At least one byte is consumed on each call, so a loop
  // over the text always advances.
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte tells how many bytes follow; a continuation byte in this place gives -1 and
  // reads as '?'.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'?';
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  // E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC, the euro sign.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so it is read next as a character of its
    // own, or as the start of a tag.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

struct Run {
  std::u32string text;
  float scale;
  Color color;
};

bool ParseColor(const std::string& v, Color& out) {
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  char* end = nullptr;
  unsigned long n = std::strtoul(v.c_str() + 1, &end, 16);
  if (*end != '\0') return false;
  // Six digits get an opaque alpha appended, so both forms unpack alike: #FF8000 becomes FF8000FF.
  if (v.size() == 7) n = (n << 8) | 0xFF;
  out = {((n >> 24) & 0xFF) / 255.0f, ((n >> 16) & 0xFF) / 255.0f, ((n >> 8) & 0xFF) / 255.0f, (n & 0xFF) / 255.0f};
  return true;
}

// Splits rich text into runs of one size and colour. Unknown tags stay as text.
std::vector<Run> ParseRuns(const std::string& text, const TextLayoutSettings& s) {
  // The list is never empty, so back() is valid throughout. The first entries of scales and colors
  // are the defaults, and a stray closing tag never pops them.
  std::vector<Run> runs{{U"", 1.0f, s.color}};
  std::vector<float> scales{1.0f};
  std::vector<Color> colors{s.color};
  size_t i = 0;
  auto push = [&] {
    // A run without text is overwritten, so adjacent tags such as a size followed by a colour
    // leave no empty run between them.
    if (!runs.back().text.empty()) runs.push_back({U"", scales.back(), colors.back()});
    else runs.back() = {U"", scales.back(), colors.back()};
  };
  while (i < text.size()) {
    if (s.richText && text[i] == '<') {
      size_t close = text.find('>', i);
      // Without a closing '>' the '<' is ordinary text.
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("size=", 0) == 0) {
          std::string v = tag.substr(5);
          char* end = nullptr;
          float n = std::strtof(v.c_str(), &end);
          // Percentages refer to the base scale, not the enclosing tag: 50% inside 50% is still
          // 0.5. A plain number is an absolute size, so 36 in a text of size 72 also gives 0.5.
          if (end && *end == '%') scales.push_back(scales.front() * n / 100.0f);
          else if (end && *end == '\0' && n > 0) scales.push_back(n / s.fontSize);
          else handled = false;
        } else if (tag == "/size") {
          if (scales.size() > 1) scales.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          if (ParseColor(tag.substr(6), c)) colors.push_back(c);
          else handled = false;
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
          handled = false;
        }
        // Bold and italic tags count as handled but change no style; they just vanish from the
        // text.
        if (handled) {
          push();
          i = close + 1;
          continue;
        }
      }
    }
    runs.back().text.push_back(NextCodepoint(text, i));
  }
  return runs;
}

// Latin, Latin-1, Latin Extended-A, Cyrillic and a few symbols the screens use.
struct GlyphRange {
  int first, count;
};
// Each pair covers first up to first + count - 1, so {8216, 16} ends at 8231 and takes in curly
// quotes and the ellipsis. Placing, drawing and loading all walk this table with one running
// index, so they must share its order.
constexpr GlyphRange GlyphRanges[] = {{32, 95}, {160, 96}, {256, 128}, {1024, 256}, {8211, 2}, {8216, 16}, {8364, 1}};
constexpr int AtlasSize = 1024;
constexpr int GlyphPadding = 1;

// Where stb_truetype puts each glyph of the ranges and how it is drawn, without rendering it: the
// same gathering and packing as stbtt_PackFontRange, one range at a time, and the same placement
// its rendering step records. A glyph the atlas had no room for stays all zero.
std::vector<stbtt_packedchar> PlaceGlyphs(const stbtt_fontinfo& info, float bakeSize) {
  std::vector<stbtt_packedchar> placed;
  stbtt_pack_context pc;
  // Packing only needs the atlas dimensions, so there is no pixel buffer here.
  stbtt_PackBegin(&pc, nullptr, AtlasSize, AtlasSize, 0, GlyphPadding, nullptr);
  stbtt_PackSetOversampling(&pc, 1, 1);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
  for (const auto& r : GlyphRanges) {
    // The entries start zeroed, which is how Load later recognises a glyph that got no room.
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
    stbtt_pack_range range{bakeSize, r.first, nullptr, r.count, chars.data(), 0, 0};
    std::vector<stbrp_rect> rects(static_cast<size_t>(r.count));
    const int n = stbtt_PackFontRangesGatherRects(&pc, &info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
    // Reset for each range because stb_truetype shares its box for missing characters within one
    // range call, not across calls.
    int missing = -1;
    for (int k = 0; k < r.count; ++k) {
      const stbrp_rect& rect = rects[static_cast<size_t>(k)];
      stbtt_packedchar& pcd = chars[static_cast<size_t>(k)];
      if (rect.was_packed && rect.w != 0 && rect.h != 0) {
        const int glyph = stbtt_FindGlyphIndex(&info, r.first + k);
        int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        // The packed rectangle includes padding on its left and top side: a width of 21 holds a
        // glyph 20 wide, starting one pixel in.
        const int x = rect.x + GlyphPadding, y = rect.y + GlyphPadding;
        const int w = rect.w - GlyphPadding, h = rect.h - GlyphPadding;
        pcd.x0 = static_cast<unsigned short>(x);
        pcd.y0 = static_cast<unsigned short>(y);
        pcd.x1 = static_cast<unsigned short>(x + w);
        pcd.y1 = static_cast<unsigned short>(y + h);
        pcd.xadvance = scale * static_cast<float>(advance);
        // Offsets are relative to the pen position on the baseline with y pointing down, so a
        // glyph's top usually has a negative yoff.
        pcd.xoff = static_cast<float>(x0);
        pcd.yoff = static_cast<float>(y0);
        pcd.xoff2 = static_cast<float>(x0 + w);
        pcd.yoff2 = static_cast<float>(y0 + h);
        if (glyph == 0) missing = k;
      } else if (rect.was_packed && rect.w == 0 && rect.h == 0 && missing >= 0) {
        pcd = chars[static_cast<size_t>(missing)];  // every missing character shares one box
      }
    }
    // Every range adds exactly r.count entries, placed or not, which keeps the running index in
    // step with the characters.
    placed.insert(placed.end(), chars.begin(), chars.end());
  }
  stbtt_PackEnd(&pc);
  return placed;
}

// Renders the glyphs where PlaceGlyphs put them, into the atlas's alpha; a placement that does not
// match what stb_truetype drew is an error, since text laid out already would point at the wrong
// pixels.
void RenderGlyphs(const std::vector<unsigned char>& data, float bakeSize, const std::vector<stbtt_packedchar>& placed,
                  const std::string& name, Texture2D& atlas) {
  // One byte of coverage per pixel, with the top row first.
  std::vector<unsigned char> pixels(static_cast<size_t>(AtlasSize) * AtlasSize);
  stbtt_pack_context pc;
  stbtt_PackBegin(&pc, pixels.data(), AtlasSize, AtlasSize, 0, GlyphPadding, nullptr);
  stbtt_PackSetOversampling(&pc, 1, 1);
  size_t next = 0;
  bool matches = true;
  for (const auto& r : GlyphRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
    stbtt_PackFontRange(&pc, data.data(), 0, bakeSize, r.first, r.count, chars.data());
    for (const stbtt_packedchar& drawn : chars) {
      const stbtt_packedchar& p = placed[next++];
      // Exact float comparison is right here, since both sides come from the same arithmetic on
      // the same font data.
      matches = matches && drawn.x0 == p.x0 && drawn.y0 == p.y0 && drawn.x1 == p.x1 && drawn.y1 == p.y1 &&
                drawn.xoff == p.xoff && drawn.yoff == p.yoff && drawn.xoff2 == p.xoff2 && drawn.yoff2 == p.yoff2 &&
                drawn.xadvance == p.xadvance;
    }
  }
  stbtt_PackEnd(&pc);
  if (!matches) Debug::LogError("Glyphs of font " + name + " were drawn away from their laid-out places");
  auto& raw = atlas.rawData();
  for (int y = 0; y < AtlasSize; ++y) {
    for (int x = 0; x < AtlasSize; ++x) {
      // Rows are flipped, so row 0 goes to row 1023, to match the flipped v coordinates from Load.
      // Only the fourth byte, alpha, is written; the colour stays as the texture was created.
      raw[(static_cast<size_t>(AtlasSize - 1 - y) * AtlasSize + static_cast<size_t>(x)) * 4 + 3] =
          pixels[static_cast<size_t>(y) * AtlasSize + static_cast<size_t>(x)];
    }
  }
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Get(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Font>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto font = Load(std::string(GOLF_FONT_DIR) + "/" + name + ".ttf");
  if (font) font->name_ = name;
  // A failed load is cached as null too, so a missing font is reported once and not tried again.
  // Cached fonts stay alive until the program ends.
  cache[name] = font;
  return font;
}

// The glyphs' places and metrics are known at once, so text can be laid out and measured; their
// pixels are rendered when the atlas is first drawn, which a headless run never does.
std::shared_ptr<Font> Font::Load(const std::string& path, float bakeSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Cannot open font " + path);
    return nullptr;
  }
  // Held by shared pointer because the atlas painter needs the file's bytes after this function
  // has returned; info also points into them.
  auto data = std::make_shared<std::vector<unsigned char>>((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0))) {
    Debug::LogError("Not a font: " + path);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->name_ = path;
  font->bakeSize_ = bakeSize;
  float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  font->ascent_ = static_cast<float>(asc) * scale;
  font->descent_ = static_cast<float>(-desc) * scale;
  font->lineGap_ = static_cast<float>(gap) * scale;

  auto placed = std::make_shared<std::vector<stbtt_packedchar>>(PlaceGlyphs(info, bakeSize));
  size_t next = 0;
  for (const auto& r : GlyphRanges) {
    for (int k = 0; k < r.count; ++k) {
      const stbtt_packedchar& pcd = (*placed)[next++];
      // Glyphs without room are left out, and Find answers '?' for them. Characters the font lacks
      // do get an entry, showing its missing-character box.
      if (pcd.x1 == 0 && pcd.xadvance == 0) continue;
      Glyph g;
      // Atlas rows are stored bottom-up, so v flips.
      g.uvMin = {pcd.x0 / float(AtlasSize), 1.0f - pcd.y1 / float(AtlasSize)};
      g.uvMax = {pcd.x1 / float(AtlasSize), 1.0f - pcd.y0 / float(AtlasSize)};
      // These keep stb_truetype's downward y, so offsetMin is the upper edge; Layout turns them
      // over.
      g.offsetMin = {pcd.xoff, pcd.yoff};
      g.offsetMax = {pcd.xoff2, pcd.yoff2};
      g.advance = pcd.xadvance;
      font->glyphs_[static_cast<char32_t>(r.first + k)] = g;
    }
  }
  // The painter holds its own references to the bytes and places, so it does not depend on the
  // Font object.
  font->atlas_ = Texture2D::CreatePainted(AtlasSize, AtlasSize, Color(1, 1, 1, 0),
                                          [data, bakeSize, placed, path](Texture2D& atlas) {
                                            RenderGlyphs(*data, bakeSize, *placed, path, atlas);
                                          });
  font->atlas_->name = "font:" + path;
  return font;
}

const Font::Glyph* Font::Find(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return &it->second;
  // Null comes back only if the font has no usable '?' either; Layout then gives the character
  // neither width nor quad.
  it = glyphs_.find(U'?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Parses with default layout settings and encodes the remaining characters as UTF-8 again: 0xE9
// becomes C3 A9. Bytes that were invalid come out as '?'.
std::string Font::StripTags(const std::string& text) {
  TextLayoutSettings s;
  std::string out;
  for (const auto& run : ParseRuns(text, s)) {
    for (char32_t c : run.text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
  }
  return out;
}

TextLayoutResult Font::Layout(const std::string& text, const TextLayoutSettings& s) const {
  // Flatten runs into characters carrying their scale and colour.
  struct Ch {
    char32_t c;
    float scale;
    Color color;
  };
  std::vector<Ch> chars;
  for (const auto& run : ParseRuns(text, s)) {
    for (char32_t c : run.text) chars.push_back({c, run.scale, run.color});
  }
  // A font baked at 64 and laid out at 32 has a unit of 0.5, which halves every metric.
  float unit = s.fontSize / bakeSize_;  // layout units per bake pixel at scale 1
  auto advanceOf = [&](const Ch& ch) {
    const Glyph* g = Find(ch.c);
    return g ? g->advance * unit * ch.scale : 0.0f;
  };

  // Break into lines: explicit newlines, then word wrapping inside the box.
  struct Line {
    size_t begin, end;
    float width;
    float scale;  // largest scale on the line
  };
  std::vector<Line> lines;
  bool wrap = s.wrap && s.boxWidth > 0;
  size_t lineStart = 0;
  float width = 0, maxScale = 0;
  size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  // The loop runs one step past the end so that the last line is closed by the same branch as a
  // newline. Empty text therefore yields one empty line, and a trailing newline adds another.
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i].c == U'\n') {
      lines.push_back({lineStart, i, width, maxScale > 0 ? maxScale : 1.0f});
      lineStart = i + 1;
      width = 0;
      maxScale = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float adv = advanceOf(chars[i]);
    if (chars[i].c == U' ') {
      lastSpace = i;
      // Taken before the space is added, so a line broken here does not count it in its width,
      // which matters for centred and right-aligned text.
      widthAtSpace = width;
    }
    // Requiring i > lineStart leaves at least one character on each line, so a box narrower than a
    // glyph cannot stall the loop. Spaces may overhang and never cause a break.
    if (wrap && width + adv > s.boxWidth && i > lineStart && chars[i].c != U' ') {
      if (lastSpace != std::string::npos && lastSpace > lineStart) {
        lines.push_back({lineStart, lastSpace, widthAtSpace, maxScale > 0 ? maxScale : 1.0f});
        lineStart = lastSpace + 1;
      } else {
        // A word longer than the box has no space to break at and is split before this character.
        lines.push_back({lineStart, i, width, maxScale > 0 ? maxScale : 1.0f});
        lineStart = i;
      }
      // Recompute the carried-over part of the line.
      width = 0;
      maxScale = 0;
      // With 25-wide characters in a box of 100, "ab cde" overflows at d. The first line becomes
      // "ab" with width 50, c is measured again as 25, and d then brings the new line to 50.
      for (size_t k = lineStart; k < i; ++k) {
        width += advanceOf(chars[k]);
        maxScale = std::max(maxScale, chars[k].scale);
      }
      lastSpace = std::string::npos;
    }
    width += adv;
    maxScale = std::max(maxScale, chars[i].scale);
  }

  TextLayoutResult result;
  result.lineCount = static_cast<int>(lines.size());
  float lineHeight = (ascent_ + descent_ + lineGap_) * unit * s.lineSpacing;
  float totalHeight = 0;
  for (const auto& l : lines) totalHeight += lineHeight * l.scale;
  float maxWidth = 0;
  for (const auto& l : lines) maxWidth = std::max(maxWidth, l.width);
  result.size = {maxWidth, totalHeight};

  // Relies on TextAnchor listing its values row by row, three to a row: 5 gives column 2 and row
  // 1, the right edge at middle height.
  int col = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  // Without a box the text's own size stands in, so alignment only shifts shorter lines against
  // the widest one.
  float boxW = s.boxWidth > 0 ? s.boxWidth : maxWidth;
  float boxH = s.boxHeight > 0 ? s.boxHeight : totalHeight;
  // For a box 100 high and text 40 high, the middle row starts at -30 and the bottom row at -60.
  float top = row == 0 ? 0.0f : row == 1 ? -(boxH - totalHeight) * 0.5f : -(boxH - totalHeight);
  float y = top;
  for (const auto& l : lines) {
    float x = col == 0 ? 0.0f : col == 1 ? (boxW - l.width) * 0.5f : boxW - l.width;
    float baseline = y - ascent_ * unit * l.scale;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Glyph* g = Find(chars[i].c);
      if (!g) continue;
      float k = unit * chars[i].scale;
      // A space moves the pen but produces no quad.
      if (chars[i].c != U' ') {
        GlyphQuad q;
        // Subtracting turns the downward offsets over, so the lower edge comes from offsetMax:
        // offsets -30 and 5 at k = 1 span from 5 below the baseline to 30 above it.
        q.min = {x + g->offsetMin.x * k, baseline - g->offsetMax.y * k};
        q.max = {x + g->offsetMax.x * k, baseline - g->offsetMin.y * k};
        q.uvMin = g->uvMin;
        q.uvMax = g->uvMax;
        q.color = chars[i].color;
        result.glyphs.push_back(q);
      }
      x += g->advance * k;
    }
    y -= lineHeight * l.scale;
  }
  return result;
}

}  // namespace engine
