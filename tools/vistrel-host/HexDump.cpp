/*
 * Formats bytes into one string, piece by piece through a small stack buffer.
 */
#include "tools/vistrel-host/HexDump.h"

#include <cstdio>

namespace vistrel::host {

std::string hexDump(std::span<const std::uint8_t> bytes) {
  std::string out;
  char piece[32];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) {
      std::snprintf(piece, sizeof piece, "%04zx ", i);
      out += piece;
    }
    std::snprintf(piece, sizeof piece, " %02x", bytes[i]);
    out += piece;
    // Sixteen bytes meet both conditions at once and still get one newline.
    if (i % 16 == 15 || i + 1 == bytes.size()) out += '\n';
  }
  return out;
}

}  // namespace vistrel::host
