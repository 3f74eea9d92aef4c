#pragma once
// The font files loaded in this process, each opened once through FreeType and wrapped as a cairo face.
// The faces live until the process ends: cairo keeps scaled fonts of a face in caches beyond the life of
// any graphics context (and of this module, should a host unload it), so a face must never be freed
// under it, and with no destroy callback cairo never calls back into this module.

#include <string>

struct _cairo_font_face;

namespace iplug::igraphics {

// The face of the font file at path, loading it on first use; null when the file is not a scalable font
// FreeType can open. [any thread]
_cairo_font_face* LoadFontFile(const std::string& path);

}  // namespace iplug::igraphics
