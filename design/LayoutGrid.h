#pragma once
// The editor's placement helper: cuts an area into whole cells of a nominal size, keeps the cells that fit
// (at the area's top-left corner in mode 2, centred otherwise) and answers rectangles by cell. A small
// value type: pure computations, no ownership. Indexes are not checked against the number of cells; an
// index past the last cell answers a rectangle beyond the grid by the same rule.

#include "platform/igraphics/IRECT.h"

namespace qf::design {

class LayoutGrid {
 public:
  using IRECT = iplug::igraphics::IRECT;

  LayoutGrid(int mode, IRECT area, float cellWidth, float cellHeight);
  // A grid inside the parent's stretched cell (row, column), placed in the parent's mode.
  LayoutGrid(const LayoutGrid& parent, int row, int column, float cellWidth, float cellHeight);

  // A width x height rectangle centred on the nominal cell (row, column).
  IRECT cell(unsigned row, unsigned column, float width, float height) const;
  IRECT cellSquare(unsigned row, unsigned column, float size) const;
  // The cell stretched so the whole cells fill the grid exactly, scaled about its centre by `factor`.
  // Needs at least one whole cell across and down.
  IRECT cellScaled(int row, int column, float factor) const;
  IRECT bounds() const { return rect; }
  // The full-width strip of row `index`, one nominal cell tall.
  IRECT row(unsigned index) const;
  // The full-height strip of column `index`, one nominal cell wide.
  IRECT column(unsigned index) const;

 private:
  void place(IRECT area);

  IRECT rect;
  float cellWidth;
  float cellHeight;
  int mode;
};

}  // namespace qf::design
