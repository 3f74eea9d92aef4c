/*
 * Turns an area and a nominal cell size into a rectangle of whole cells, then answers cell, row
 * and column rectangles from it. Both constructors store the cell size and mode before calling
 * place, which reads them to set rect. Cell sizes must be above zero, because they are divisors.
 */
#include "design/LayoutGrid.h"

#include <cmath>

namespace qf::design {

namespace {
constexpr int kTopLeft = 2;
}

LayoutGrid::LayoutGrid(int mode, IRECT area, float cellWidth, float cellHeight)
    : cellWidth(cellWidth), cellHeight(cellHeight), mode(mode) {
  place(area);
}

LayoutGrid::LayoutGrid(const LayoutGrid& parent, int row, int column, float cellWidth, float cellHeight)
    : cellWidth(cellWidth), cellHeight(cellHeight), mode(parent.mode) {
  place(parent.cellScaled(row, column, 1.f));
}

void LayoutGrid::place(IRECT area) {
  // A 100-wide area starting at 0 with 30-wide cells uses 90, which the centred mode places from 5
  // to 95 and mode 2 from 0 to 90.
  const float usedW = cellWidth * std::floor((area.R - area.L) / cellWidth);
  const float usedH = cellHeight * std::floor((area.B - area.T) / cellHeight);
  if (mode == kTopLeft) {
    rect = {area.L, area.T, area.L + usedW, area.T + usedH};
    return;
  }
  // A centred grid never collapses to nothing: too narrow gives a unit width, too low borrows the width.
  const float w = usedW < 1.f ? 1.f : usedW;
  const float h = usedH > 0.f ? usedH : w;
  const float cx = (area.L + area.R) / 2.f;
  const float cy = (area.T + area.B) / 2.f;
  rect.L = cx - w / 2.f;
  rect.T = cy - h / 2.f;
  rect.R = rect.L + w;
  rect.B = rect.T + h;
}

LayoutGrid::IRECT LayoutGrid::cell(unsigned row, unsigned column, float width, float height) const {
  // Worked in double from the unsigned indexes, so far-out cells keep their place before narrowing.
  const auto cx =
      static_cast<float>(double{rect.L} + (static_cast<double>(column) + 0.5) * double{cellWidth});
  const auto cy = static_cast<float>(double{rect.T} + (static_cast<double>(row) + 0.5) * double{cellHeight});
  return {cx - width / 2.f, cy - height / 2.f, cx + width / 2.f, cy + height / 2.f};
}

LayoutGrid::IRECT LayoutGrid::cellSquare(unsigned row, unsigned column, float size) const {
  return cell(row, column, size, size);
}

LayoutGrid::IRECT LayoutGrid::cellScaled(int row, int column, float factor) const {
  // The stretch matters after place has borrowed the width as height: in a 90 x 90 rect with
  // 50-tall cells, one row fits and sy becomes 90. With no whole cell the divisor would be 0.
  const float sx = rect.W() / std::trunc(rect.W() / cellWidth);
  const float sy = rect.H() / std::trunc(rect.H() / cellHeight);
  const float left = rect.L + static_cast<float>(column) * sx;
  const float top = rect.T + static_cast<float>(row) * sy;
  const IRECT stretched{left, top, left + sx, top + sy};
  const float cx = stretched.MW();
  const float cy = stretched.MH();
  const float halfW = factor * (stretched.W() / 2.f);
  const float halfH = factor * (stretched.H() / 2.f);
  return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// Measured from the cell's edge, without the half-cell offset of cell(), so neighbouring strips
// share an edge.
LayoutGrid::IRECT LayoutGrid::row(unsigned index) const {
  const float y = cellHeight * static_cast<float>(index) + rect.T;
  return {rect.L, y, rect.R, y + cellHeight};
}

LayoutGrid::IRECT LayoutGrid::column(unsigned index) const {
  const float x = cellWidth * static_cast<float>(index) + rect.L;
  return {x, rect.T, x + cellWidth, rect.B};
}

}  // namespace qf::design
