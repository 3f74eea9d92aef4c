#pragma once
// A scale grid drawn behind a display: lines in the style's foreground colour, optionally numbered in its
// value text. The dB layout puts lines at whole multiples of a dB step on an axis linear in amplitude and
// thins them where they crowd; the linear layout spaces them by the smallest multiple of the step that
// keeps them apart. Owned by the graphics context; main thread only.

#include <cstdint>
#include <utility>

#include "controls/ControlBase.h"

namespace qf::control {

struct GridOptions {
  bool hLines;  // lines across, for the y axis
  bool vLines;  // lines down, for the x axis
  bool dB;      // the dB layout, else the linear one
  // dB layout only: 0 starts the axis at the top (y) or left (x) edge, anything else at the far edge.
  int flip;
  std::uint8_t precision;  // decimals of the numbers
};

class GridControl : public ControlBase {
 public:
  // The minimum line spacing comes from the style's value-text size and stays fixed from here on.
  GridControl(const IRECT& bounds, const GridOptions& options, const design::Style& style, double xMin,
              double xMax, double yMin, double yMax, double xStep, double yStep);
  ~GridControl() override = default;

  void Draw(IGraphics& g) override;

  // Each setter stores its value unchecked and marks the grid for the next frame. The dB layout reads
  // only the maxima of the ranges.
  void setXRange(const std::pair<double, double>& range);
  void setXMin(double min);
  void setXMax(double max);
  void setYRange(const std::pair<double, double>& range);
  void setYMin(double min);
  void setYMax(double max);
  void setXStep(double step);
  void setYStep(double step);

 private:
  struct Axis {
    bool horizontal;  // lines across, placed along y
    double min;
    double max;
    double step;
    float spacing;
    float nearEdge;
    float farEdge;
  };

  void drawDbAxis(IGraphics& g, const Axis& axis);
  void drawLinearAxis(IGraphics& g, const Axis& axis);
  // The line at `pos` along the axis and, when numbers are shown, `value` in `labelRect`.
  void drawLine(IGraphics& g, const Axis& axis, float pos, double value, const IRECT& labelRect);
  Axis xAxis() const;
  Axis yAxis() const;

  double xMin;
  double xMax;
  double yMin;
  double yMax;
  double xStep;
  double yStep;
  float minSpacingX;
  float minSpacingY;
  GridOptions options;
};

}  // namespace qf::control
