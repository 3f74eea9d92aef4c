/*
 * Opens font files through FreeType and wraps them as cairo faces, which a registry keeps for the
 * life of the process. LoadFontFile resolves the path first, so two spellings of one file share an
 * entry, and loads the file only when the registry lacks it. One mutex covers lookup and loading,
 * so two threads cannot load a file twice. A failure returns null and stores no face, so a later
 * call tries again.
 */
#include "platform/igraphics/FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace iplug::igraphics {

namespace {

struct FontRegistry {
  std::mutex mutex;
  FT_Library library = nullptr;
  std::unordered_map<std::string, cairo_font_face_t*> faces;
};

FontRegistry& Registry() {
  // Never destroyed, for the reason in the header.
  static FontRegistry* registry = new FontRegistry;
  return *registry;
}

}  // namespace

cairo_font_face_t* LoadFontFile(const std::string& path) {
  std::error_code ec;
  const std::string key = std::filesystem::canonical(path, ec).string();
  if (ec) return nullptr;

  FontRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (auto it = registry.faces.find(key); it != registry.faces.end()) return it->second;
  if (!registry.library && FT_Init_FreeType(&registry.library) != 0) {
    registry.library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(registry.library, key.c_str(), 0, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
  if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
    // cairo does not own the FT_Face, so it is freed by hand, after the cairo face that uses it;
    // on success it stays open.
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return nullptr;
  }
  registry.faces.emplace(key, cairoFace);
  return cairoFace;
}

}  // namespace iplug::igraphics
