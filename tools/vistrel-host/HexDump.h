#pragma once
// Bytes as text people read: lines of sixteen two-digit hex bytes, each led by its offset.

#include <cstdint>
#include <span>
#include <string>

namespace vistrel::host {

// Returns "0000  88 a7 63 ...\n" lines; empty for no bytes.
std::string hexDump(std::span<const std::uint8_t> bytes);

}  // namespace vistrel::host
