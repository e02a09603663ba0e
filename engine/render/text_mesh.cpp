/*
 * Lays text out into a mesh of one quad per glyph and keeps that mesh until a compared setting
 * changes. The public fields can be edited freely because size() and GetGeometry() both call
 * Rebuild() first, which compares them with the values of the last build.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/camera.h"

namespace engine {

TextMesh::TextMesh() {
  auto m = Material::Create(Shaders::Unlit);
  m->name = "Text";
  m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  m->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  // Glyph quads are partly transparent; writing depth would let their clear areas hide things
  // drawn later.
  m->SetFloat("_ZWrite", 0.0f);
  SetSharedMaterial(m);
  castShadows = false;
}

void TextMesh::Rebuild() {
  if (!font) font = Font::Get();
  // The defaults, 1 and 32, give 3.2 world units.
  float worldSize = characterSize * static_cast<float>(fontSize) / 10.0f;
  if (builtText_ == text && builtColor_ == color && builtSize_ == worldSize && builtAnchor_ == anchor &&
      builtAlignment_ == alignment)
    return;
  builtText_ = text;
  builtColor_ = color;
  builtSize_ = worldSize;
  builtAnchor_ = anchor;
  builtAlignment_ = alignment;
  mesh_.Clear();
  if (!font) return;
  // The atlas is set only when the material has no texture, so one chosen by the caller stays.
  if (auto m = sharedMaterial(); m && !m->mainTexture()) m->SetMainTexture(font->atlas());
  TextLayoutSettings s;
  s.fontSize = worldSize;
  s.color = color;
  s.alignment = alignment;
  s.wrap = false;
  TextLayoutResult layout = font->Layout(text, s);
  size_ = layout.size;
  // This relies on the anchor values running in rows of three. Value 4 gives column 1 and row 1,
  // so a 6 by 2 text is moved by (-3, 1).
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  Vector2 origin{-size_.x * 0.5f * static_cast<float>(col), size_.y * 0.5f * static_cast<float>(row)};
  for (const auto& g : layout.glyphs) {
    auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // The text reads left to right when seen from behind the object looking along forward.
    Vector2 lo = g.min + origin, hi = g.max + origin;
    // Corners go lower left, upper left, upper right, lower right; the texture coordinates below
    // must keep that order.
    mesh_.vertices.insert(mesh_.vertices.end(), {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
    mesh_.uv.insert(mesh_.uv.end(), {{g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}});
    for (int k = 0; k < 4; ++k) {
      mesh_.colors.push_back(g.color);
      mesh_.normals.push_back(Vectors::back);
    }
    mesh_.triangles.insert(mesh_.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.RecalculateBounds();
  mesh_.MarkModified();
}

Vector2 TextMesh::size() {
  Rebuild();
  return size_;
}

bool TextMesh::GetGeometry(const Camera&, RenderGeometry& out) {
  Rebuild();
  // Text that yields no glyphs leaves no triangles and is not drawn.
  if (mesh_.triangles.empty()) return false;
  out.mesh = &mesh_;
  out.localToWorld = transform().localToWorldMatrix();
  return true;
}

}  // namespace engine
