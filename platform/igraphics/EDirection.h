#pragma once
// The axis along which a control such as a slider moves.

namespace iplug::igraphics {

enum class EDirection { Vertical, Horizontal };

}  // namespace iplug::igraphics
