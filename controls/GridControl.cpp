/*
 * Draws the lines of a scale grid, worked out afresh on each frame from the current ranges. Draw
 * packs the range, step and edges of a direction into an Axis, so one routine per layout serves
 * both directions, and both layouts end in drawLine. The setters store numbers and ask for a
 * redraw; no line positions are kept between frames.
 */
#include "controls/GridControl.h"

#include <cmath>

namespace qf::control {

namespace {

// The dB layout stops before this level: quieter lines would all crowd at the axis end.
constexpr double floorDb = -96.0;
// Below this maximum the axis has no level to start from.
constexpr double silentMax = 1e-6;

}  // namespace

GridControl::GridControl(const IRECT& bounds, const GridOptions& options, const design::Style& style,
                         double xMin, double xMax, double yMin, double yMax, double xStep, double yStep)
    : ControlBase(bounds, -1, nullptr, style, ""),
      xMin(xMin),
      xMax(xMax),
      yMin(yMin),
      yMax(yMax),
      xStep(xStep),
      yStep(yStep),
      minSpacingX(3.f * this->style.valueText.mSize),
      minSpacingY(this->style.valueText.mSize),
      options(options) {}

GridControl::Axis GridControl::xAxis() const {
  return {false, xMin, xMax, xStep, minSpacingX, mRECT.L, mRECT.R};
}

// The near edge is the top, so the linear layout puts yMin there and runs down towards yMax. A
// yMin greater than yMax gives numbers that rise upwards.
GridControl::Axis GridControl::yAxis() const {
  return {true, yMin, yMax, yStep, minSpacingY, mRECT.T, mRECT.B};
}

void GridControl::Draw(IGraphics& g) {
  if (options.dB) {
    if (options.hLines) drawDbAxis(g, yAxis());
    if (options.vLines) drawDbAxis(g, xAxis());
  } else {
    if (options.vLines) drawLinearAxis(g, xAxis());
    if (options.hLines) drawLinearAxis(g, yAxis());
  }
}

void GridControl::drawLine(IGraphics& g, const Axis& axis, float pos, double value, const IRECT& labelRect) {
  const design::IColor color = style.getColor(design::ColorRole::foreground);
  if (axis.horizontal) {
    g.DrawLine(color, mRECT.L, pos, mRECT.R, pos, nullptr, 1.f);
  } else {
    g.DrawLine(color, pos, mRECT.T, pos, mRECT.B, nullptr, 1.f);
  }
  if (style.showValue)
    g.DrawText(style.valueText, toFixedString(value, options.precision).c_str(), labelRect);
}

void GridControl::drawDbAxis(IGraphics& g, const Axis& axis) {
  const double top = axis.max < silentMax ? -120.0 : 20.0 * std::log10(axis.max);
  const double s = std::fabs(axis.step);
  // The highest multiple of the step at or below the top level: a maximum of 2 is 6.02 dB, so a
  // step of 6 starts at 6. A zero step gives not-a-number, which the negated test below turns
  // away.
  double v = std::ceil(top / -s) * -s;
  if (!(v > floorDb)) return;

  const bool fromNear = options.flip == 0;
  const double origin = fromNear ? axis.nearEdge : axis.farEdge;
  const double sign = fromNear ? 1.0 : -1.0;
  const double extent = axis.farEdge - axis.nearEdge;
  // Distance follows amplitude: the top level sits on the origin, and a level 6 dB lower lies
  // about halfway along.
  auto position = [&](double u) {
    return static_cast<float>(origin + sign * extent * (1.0 - std::pow(10.0, (u - top) * 0.05)));
  };
  const float size = style.valueText.mSize;
  float offset = -0.5f * size;
  // Top alignment puts the text box above its line, bottom alignment below it; otherwise the line
  // runs through the middle.
  if (style.valueText.mVAlign == iplug::igraphics::EVAlign::Top) offset = -size;
  if (style.valueText.mVAlign == iplug::igraphics::EVAlign::Bottom) offset = 0.f;
  auto labelRect = [&](float pos) {
    return axis.horizontal ? IRECT(mRECT.L, pos + offset, mRECT.R, pos + offset + size)
                           : IRECT(pos - 20.f, mRECT.T, pos + 20.f, mRECT.B);
  };

  float last = position(v);
  drawLine(g, axis, last, v, labelRect(last));
  for (;;) {
    v -= s;
    if (v <= floorDb) return;
    const float pos = position(v);
    // Measured from the last line drawn, not the last level tried. With an extent of 100, a
    // spacing of 20, a top of 0 dB and a step of 6, lines fall at 0, 49.9, 74.9 and 96.8, the last
    // for -30 dB, as -18 and -24 are too close.
    if (std::fabs(pos - last) < axis.spacing) continue;
    drawLine(g, axis, pos, v, labelRect(pos));
    last = pos;
  }
}

void GridControl::drawLinearAxis(IGraphics& g, const Axis& axis) {
  const float extent = axis.farEdge - axis.nearEdge;
  const float stepPx = static_cast<float>(axis.step * extent / (axis.max - axis.min));
  // Lines at least one unit apart, so that a value text of size zero cannot ask for endless lines.
  const float spacing = axis.spacing >= 1.f ? axis.spacing : 1.f;
  const float q = spacing / stepPx;
  const float k = q >= 0.f ? std::ceil(q) : std::floor(q);
  const float majorPx = k * stepPx;
  // Also false for a majorPx that is not a number (a zero step, or max equal to min).
  if (!(extent > 0.f * majorPx)) return;

  const double majorStep = axis.step * k;
  // The first multiple of the widened step at or past the minimum: from 5 with a step of 20, it is
  // 20.
  const double first = majorStep * std::ceil(axis.min / majorStep);
  const float firstPos =
      static_cast<float>(axis.nearEdge + (first - axis.min) * extent / (axis.max - axis.min));
  for (int i = 0;; ++i) {
    // Computed from the index, not by repeated adding, so rounding errors do not pile up.
    const float pos = firstPos + static_cast<float>(i) * majorPx;
    const float nextPos = firstPos + static_cast<float>(i + 1) * majorPx;
    const IRECT labelRect =
        axis.horizontal ? IRECT(mRECT.L, pos, mRECT.R, nextPos) : IRECT(pos, mRECT.T, nextPos, mRECT.B);
    drawLine(g, axis, pos, first + i * majorStep, labelRect);
    if (!(static_cast<float>(i + 1) * majorPx < extent)) return;
  }
}

void GridControl::setXRange(const std::pair<double, double>& range) {
  xMin = range.first;
  xMax = range.second;
  SetDirty(false);
}

void GridControl::setXMin(double min) {
  xMin = min;
  SetDirty(false);
}

void GridControl::setXMax(double max) {
  xMax = max;
  SetDirty(false);
}

void GridControl::setYRange(const std::pair<double, double>& range) {
  yMin = range.first;
  yMax = range.second;
  SetDirty(false);
}

void GridControl::setYMin(double min) {
  yMin = min;
  SetDirty(false);
}

void GridControl::setYMax(double max) {
  yMax = max;
  SetDirty(false);
}

// The sign of a step has no effect in either layout, and a zero step draws no lines on that axis.
void GridControl::setXStep(double step) {
  xStep = step;
  SetDirty(false);
}

void GridControl::setYStep(double step) {
  yStep = step;
  SetDirty(false);
}

}  // namespace qf::control
