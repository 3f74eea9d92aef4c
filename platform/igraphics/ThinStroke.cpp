#include "platform/igraphics/ThinStroke.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/igraphics/LinePath.h"

namespace iplug::igraphics {
namespace {

// Coverage is worked out along eight vertical sample lines per pixel, exactly along each line, and is
// the lines' mean across the pixel: a near-vertical edge steps in eighths of a pixel, about as finely
// as cairo's own sub-rows step a near-horizontal one. What a line covers is kept in fixed point,
// kSub to a row, and the eight lines of a pixel column fill one SSE2 vector of 16-bit lanes.
constexpr int kLanes = 8;
constexpr int kSubShift = 5;
constexpr int kSub = 1 << kSubShift;
// The mask is worked in bands of rows that fixed point of 16 bits can hold.
constexpr int kBandRows = 32767 / kSub - 4;
// Coverage in the mask's difference rows: a whole pixel is 255 * 32 and one line's share of it
// kWeight, so that the running sums are exact integers and every stretch's ends cancel exactly.
constexpr int kCoverShift = 5;
constexpr int kWeight = (255 << kCoverShift) / kLanes;
static_assert(kWeight * kLanes == 255 << kCoverShift);
// Spans kept per pixel column before they are merged; a trace rarely needs more than two.
constexpr int kSpansPerColumn = 4;

struct Point {
  double x;
  double y;
};

struct Subpath {
  int begin;
  int end;
  bool closed;
};

// Four floats twice: one per sample line of a pixel column, while a piece's bounds are worked out.
struct Floats {
  __m128 lo;
  __m128 hi;
};

Floats Splat(double v) {
  const __m128 f = _mm_set1_ps(static_cast<float>(v));
  return {f, f};
}
Floats operator+(const Floats& a, const Floats& b) {
  return {_mm_add_ps(a.lo, b.lo), _mm_add_ps(a.hi, b.hi)};
}
Floats operator*(const Floats& a, double b) {
  const __m128 f = _mm_set1_ps(static_cast<float>(b));
  return {_mm_mul_ps(a.lo, f), _mm_mul_ps(a.hi, f)};
}
Floats Min(const Floats& a, const Floats& b) { return {_mm_min_ps(a.lo, b.lo), _mm_min_ps(a.hi, b.hi)}; }
Floats Max(const Floats& a, const Floats& b) { return {_mm_max_ps(a.lo, b.lo), _mm_max_ps(a.hi, b.hi)}; }

// The sample lines' x within their pixel.
const Floats kLaneX = {_mm_setr_ps(0.0625f, 0.1875f, 0.3125f, 0.4375f),
                       _mm_setr_ps(0.5625f, 0.6875f, 0.8125f, 0.9375f)};

// One 16-bit lane per sample line: an all-ones lane of a mask says yes.
__m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
bool None(__m128i mask) { return _mm_movemask_epi8(mask) == 0; }
__m128i Narrow(__m128 lo, __m128 hi) { return _mm_packs_epi32(_mm_castps_si128(lo), _mm_castps_si128(hi)); }

// What some piece of the stroke covers of each sample line of one pixel column, from top to bottom
// in kSub-ths of a row from the band's top. A lane covers something only where top < bottom.
struct Span {
  __m128i top;
  __m128i bottom;
};

const __m128i kNoTop = _mm_set1_epi16(INT16_MAX);
const __m128i kNoBottom = _mm_set1_epi16(INT16_MIN);

bool Empty(const Span& s) { return None(_mm_cmplt_epi16(s.top, s.bottom)); }

// Moves into `into` the lanes of `from` that overlap or touch it there, or that `into` leaves
// empty; says whether there were any.
[[gnu::always_inline]] inline bool Absorb(Span& into, Span& from) {
  const __m128i filled = _mm_cmplt_epi16(from.top, from.bottom);
  const __m128i apart =
      _mm_or_si128(_mm_cmpgt_epi16(from.top, into.bottom), _mm_cmpgt_epi16(into.top, from.bottom));
  const __m128i open = _mm_cmpgt_epi16(into.top, into.bottom);
  const __m128i joins = _mm_and_si128(filled, _mm_or_si128(_mm_andnot_si128(apart, filled), open));
  if (None(joins)) return false;
  into = {Select(joins, _mm_min_epi16(into.top, from.top), into.top),
          Select(joins, _mm_max_epi16(into.bottom, from.bottom), into.bottom)};
  from = {Select(joins, kNoTop, from.top), Select(joins, kNoBottom, from.bottom)};
  return true;
}

// Merges lane by lane until no two stretches of a line overlap, which leaves their union; returns
// how many spans that leaves, the emptied ones dropped.
int Compact(Span* spans, int n) {
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 1; i < n; ++i) {
      for (int k = 0; k < i; ++k) merged |= Absorb(spans[k], spans[i]);
    }
  }
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!Empty(spans[i])) spans[kept++] = spans[i];
  }
  return kept;
}

// A segment's unit direction with the slopes (dy / dx) of it and of its perpendicular; NaN where
// the line is upright.
struct Direction {
  Direction() = default;
  Direction(const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // 1 / length and 1 / (dx dy) in one division.
    const __m128d length = _mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(dx * dx + dy * dy));
    const __m128d r = _mm_div_pd(_mm_set1_pd(1.0), _mm_unpacklo_pd(length, _mm_set_sd(dx * dy)));
    const double inv = _mm_cvtsd_f64(r);
    x = dx * inv;
    y = dy * inv;
    if (dx != 0.0 && dy != 0.0) {
      const double rxy = _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
      along = dy * dy * rxy;
      across = -dx * dx * rxy;
      acrossX = std::fabs(dy * rxy) * _mm_cvtsd_f64(length);
    } else {
      along = dx != 0.0 ? 0.0 : NAN;
      across = dy != 0.0 ? 0.0 : NAN;
    }
  }
  double x = 0.0;
  double y = 0.0;
  double along = NAN;
  double across = NAN;
  double acrossX = 0.0;  // 1 / |x|, where neither x nor y is 0
};

struct ColumnSpan {
  int column;
  Span span;
};

// Everything a call needs beyond the stack, grown on demand and kept for the next call, so that
// steady drawing allocates nothing of its own.
struct Scratch {
  std::vector<Point> points;
  std::vector<Subpath> subpaths;
  std::vector<Direction> directions;
  std::vector<Span> spans;  // kSpansPerColumn per pixel column
  std::vector<uint8_t> counts;
  std::vector<ColumnSpan> overflow;
  std::vector<Span> crowded;
  std::vector<int16_t> delta;  // zero between calls
  std::vector<int> firstRow;   // of the differences in each group of 16 pixel columns
  std::vector<int> lastRow;
};

thread_local Scratch tScratch;

// A colour to composite, premultiplied, in the target's pixel layout.
struct Ink {
  uint32_t pixel;
  bool opaque;
  bool opaqueTarget;
};

// x * a / 255 per 16-bit lane, rounded as cairo's compositor rounds it.
__m128i MulUn8(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels (16-bit lanes) of the colour through their coverage, OVER the destination.
__m128i Over(__m128i src, __m128i coverage, __m128i dst) {
  const __m128i s = MulUn8(src, coverage);
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  return _mm_add_epi16(s, MulUn8(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Four pixels of the colour through their coverage (one byte each), OVER the destination.
__m128i Over4(const Ink& ink, uint32_t coverage, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(ink.pixel)), zero);
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(coverage));
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage in its four bytes
  const __m128i lo = Over(src, _mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i hi = Over(src, _mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(dst, zero));
  const __m128i keepAlpha = _mm_set1_epi32(ink.opaqueTarget ? static_cast<int>(0xff000000u) : 0);
  return _mm_or_si128(_mm_packus_epi16(lo, hi), keepAlpha);
}

// The coverage of a band of pixel rows of the target. Each piece of the stroke (a convex polygon) is
// cut along the sample lines; what it covers of a line is merged with what other pieces cover of it
// into their union, so overlapping pieces cover a pixel once, as a stroke's outline does, wherever
// they meet. Each merged stretch then adds its share to the pixels it crosses as differences down
// the column, which one pass of running sums turns into coverage while it composites.
class CoverageMask {
 public:
  CoverageMask(Scratch& s, int x0, int y0, int width, int height)
      : s_(s), x0_(x0), y0_(y0), width_(width), height_(height), stride_((width + 15) & ~15) {
    if (s.spans.size() < static_cast<size_t>(width) * kSpansPerColumn) {
      s.spans.resize(static_cast<size_t>(width) * kSpansPerColumn);
    }
    s.counts.assign(width, 0);
    s.overflow.clear();
    // Two spare rows below, for the ends of stretches that reach the bottom edge.
    const size_t deltas = static_cast<size_t>(stride_) * (height + 2);
    if (s.delta.size() < deltas) s.delta.assign(deltas, 0);
    s.firstRow.assign(stride_ / 16, INT32_MAX);
    s.lastRow.assign(stride_ / 16, -1);
  }

  // An axis-aligned rectangle in device pixels; the cheap case that carries most of a trace's ink.
  void FillAxisRect(double left, double right, double top, double bottom) {
    const int p0 = FirstColumn(left);
    const int p1 = LastColumn(right);
    if (p0 > p1) return;
    const __m128i t = _mm_set1_epi16(ToSub(top - y0_));
    const __m128i b = _mm_set1_epi16(ToSub(bottom - y0_));
    for (int px = p0; px <= p1; ++px) {
      // Lines at or right of the left edge and left of the right edge.
      const Floats x = kLaneX + Splat(x0_ + px - left);
      const __m128 w = _mm_set1_ps(static_cast<float>(right - left));
      const __m128i inside = Narrow(_mm_and_ps(_mm_cmpge_ps(x.lo, _mm_setzero_ps()), _mm_cmplt_ps(x.lo, w)),
                                    _mm_and_ps(_mm_cmpge_ps(x.hi, _mm_setzero_ps()), _mm_cmplt_ps(x.hi, w)));
      Add(px, {Select(inside, t, kNoTop), Select(inside, b, kNoBottom)});
    }
  }

  // The rectangle of a slanted segment from s to e in device pixels, of direction d (neither
  // component 0): within h of the line, between the perpendiculars through the ends. Outside its
  // extent across, the bounds leave nothing between them.
  void FillBand(const Point& s, const Point& e, const Direction& d, double h) {
    const double slope = d.along;
    const double across = d.across;
    const double reach = h * std::fabs(d.y);  // of the corners beyond the ends, across
    const int p0 = FirstColumn(std::min(s.x, e.x) - reach);
    const int p1 = LastColumn(std::max(s.x, e.x) + reach);
    const double half = h * d.acrossX;
    const Floats alongX = kLaneX * slope;
    const Floats acrossX = kLaneX * across;
    // The perpendicular through the end of smaller y on a line bounds from above.
    const bool sFirst = (e.x - s.x) * across + s.y < e.y;
    const Point& upper = sFirst ? s : e;
    const Point& lower = sFirst ? e : s;
    auto fill = [&](auto hold) {
      for (int px = p0; px <= p1; ++px) {
        const double x = x0_ + px;
        const double mid = s.y - y0_ + (x - s.x) * slope;
        const Floats top =
            Max(alongX + Splat(mid - half), acrossX + Splat(upper.y - y0_ + (x - upper.x) * across));
        const Floats bottom =
            Min(alongX + Splat(mid + half), acrossX + Splat(lower.y - y0_ + (x - lower.x) * across));
        AddCovered<decltype(hold)::value>(px, top, bottom);
      }
    };
    const double midAt = s.y - y0_ - (s.x - x0_) * slope;
    if (Held(p0, p1, midAt, slope, half) &&
        Held(p0, p1, upper.y - y0_ - (upper.x - x0_) * across, across, 0.0) &&
        Held(p0, p1, lower.y - y0_ - (lower.x - x0_) * across, across, 0.0)) {
      fill(std::false_type{});
    } else {
      fill(std::true_type{});
    }
  }

  // A convex polygon of up to kMaxVertices vertices in device pixels, with the slope of each edge
  // from v[k] to v[k + 1] (NaN for an upright one, which its vertices bound); `clockwise` says that the
  // vertices run clockwise on the screen (y down).
  static constexpr int kMaxVertices = 4;
  void FillConvex(const Point* v, const double* slopes, int n, bool clockwise) {
    double xmin = v[0].x;
    double xmax = v[0].x;
    for (int k = 1; k < n; ++k) {
      xmin = std::min(xmin, v[k].x);
      xmax = std::max(xmax, v[k].x);
    }
    const int p0 = FirstColumn(xmin);
    const int p1 = LastColumn(xmax);
    if (p0 > p1) return;
    // Running clockwise, an edge heading right has the inside below it: it bounds the cross-section
    // from above. A convex polygon has at most three bounds of either kind.
    constexpr int kBounds = kMaxVertices - 1;
    constexpr double kFar = 1e7;  // rows: out of any band, and held by 32 bits of fixed point
    double at[2][kBounds] = {};
    double step[2][kBounds] = {};
    Floats alongLanes[2][kBounds];  // each bound's rise from the pixel's left edge to each line
    int count[2] = {0, 0};
    bool upright = false;
    bool held = true;
    for (int k = 0; k < n; ++k) {
      const double slope = slopes[k];
      if (std::isnan(slope)) {
        upright = true;
        continue;
      }
      const bool rightwards = v[k + 1 == n ? 0 : k + 1].x > v[k].x;
      const int side = rightwards == clockwise ? 0 : 1;
      at[side][count[side]] = v[k].y - y0_ - (v[k].x - x0_) * slope;
      held &= Held(p0, p1, at[side][count[side]], slope, 0.0);
      alongLanes[side][count[side]] = kLaneX * slope;
      step[side][count[side]++] = slope;
    }
    const __m128 left = _mm_set1_ps(static_cast<float>(xmin - x0_));
    const __m128 right = _mm_set1_ps(static_cast<float>(xmax - x0_));
    auto fill = [&](auto hold) {
      for (int px = p0; px <= p1; ++px) {
        Floats top = Splat(-kFar);
        Floats bottom = Splat(kFar);
        for (int k = 0; k < count[0]; ++k)
          top = Max(top, alongLanes[0][k] + Splat(at[0][k] + px * step[0][k]));
        for (int k = 0; k < count[1]; ++k) {
          bottom = Min(bottom, alongLanes[1][k] + Splat(at[1][k] + px * step[1][k]));
        }
        if (upright) {
          // The lines beyond an upright edge: nothing there.
          const Floats x = kLaneX + Splat(px);
          const __m128 outLo = _mm_or_ps(_mm_cmplt_ps(x.lo, left), _mm_cmpgt_ps(x.lo, right));
          const __m128 outHi = _mm_or_ps(_mm_cmplt_ps(x.hi, left), _mm_cmpgt_ps(x.hi, right));
          const __m128 none = _mm_set1_ps(static_cast<float>(kFar));
          top = {_mm_or_ps(_mm_and_ps(outLo, none), _mm_andnot_ps(outLo, top.lo)),
                 _mm_or_ps(_mm_and_ps(outHi, none), _mm_andnot_ps(outHi, top.hi))};
        }
        AddCovered<decltype(hold)::value>(px, top, bottom);
      }
    };
    if (held) {
      fill(std::false_type{});
    } else {
      fill(std::true_type{});
    }
  }

  // Merges each pixel column's stretches into their union and enters them as differences.
  void Resolve() {
    std::sort(s_.overflow.begin(), s_.overflow.end(),
              [](const ColumnSpan& a, const ColumnSpan& b) { return a.column < b.column; });
    auto spill = s_.overflow.begin();
    for (int px = 0; px < width_; ++px) {
      const int n = s_.counts[px];
      if (n == 0) continue;
      Span* spans = s_.spans.data() + static_cast<size_t>(px) * kSpansPerColumn;
      if (n == 1 && (spill == s_.overflow.end() || spill->column != px)) {
        Emit(px, spans[0]);
        continue;
      }
      std::vector<Span>& all = s_.crowded;
      all.assign(spans, spans + n);
      for (; spill != s_.overflow.end() && spill->column == px; ++spill) all.push_back(spill->span);
      const int kept = Compact(all.data(), static_cast<int>(all.size()));
      for (int k = 0; k < kept; ++k) Emit(px, all[k]);
    }
  }

  // Runs the sums down every pixel column, leaving the differences zeroed, and composites the ink
  // through the coverage they give, 16 pixels at a time and over only the rows each group of 16
  // columns has anything in, skipping what they leave untouched.
  void Composite(unsigned char* data, int stride, const Ink& ink) {
    const __m128i round = _mm_set1_epi16(1 << (kCoverShift - 1));
    const __m128i solid = _mm_set1_epi32(static_cast<int>(ink.pixel));
    for (int i = 0; i < stride_; i += 16) {
      const int first = s_.firstRow[i / 16];
      const int last = s_.lastRow[i / 16];
      __m128i lo = _mm_setzero_si128();
      __m128i hi = _mm_setzero_si128();
      for (int j = first; j <= last; ++j) {
        auto* dd = reinterpret_cast<__m128i*>(s_.delta.data() + static_cast<size_t>(j) * stride_ + i);
        lo = _mm_add_epi16(lo, _mm_loadu_si128(dd));
        hi = _mm_add_epi16(hi, _mm_loadu_si128(dd + 1));
        _mm_storeu_si128(dd, _mm_setzero_si128());
        _mm_storeu_si128(dd + 1, _mm_setzero_si128());
        if (j >= height_) continue;
        const __m128i cov = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(lo, round), kCoverShift),
                                             _mm_srai_epi16(_mm_add_epi16(hi, round), kCoverShift));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(cov, _mm_setzero_si128())) == 0xffff) continue;
        unsigned char* row = data + static_cast<size_t>(y0_ + j) * stride + 4 * static_cast<size_t>(x0_);
        alignas(16) uint32_t quads[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(quads), cov);
        for (int q = 0; q < 4; ++q) {
          const int x = i + 4 * q;
          if (quads[q] == 0 || x >= width_) continue;
          auto* px = reinterpret_cast<__m128i*>(row + 4 * static_cast<size_t>(x));
          if (x + 4 <= width_) {
            _mm_storeu_si128(px, quads[q] == 0xffffffffu && ink.opaque
                                     ? solid
                                     : Over4(ink, quads[q], _mm_loadu_si128(px)));
            continue;
          }
          // The last pixels of a row: read and write only those inside the mask.
          alignas(16) uint32_t tail[4] = {};
          const size_t bytes = 4 * static_cast<size_t>(width_ - x);
          std::memcpy(tail, px, bytes);
          const __m128i out = Over4(ink, quads[q], _mm_load_si128(reinterpret_cast<const __m128i*>(tail)));
          _mm_store_si128(reinterpret_cast<__m128i*>(tail), out);
          std::memcpy(px, tail, bytes);
        }
      }
    }
  }

 private:
  // The first and last pixel columns whose sample lines can meet [x, ...] and [..., x].
  int FirstColumn(double x) const { return std::clamp(Floor(x - x0_), 0, width_); }
  int LastColumn(double x) const { return std::clamp(Floor(x - x0_), -1, width_ - 1); }
  // Without SSE4.1, std::floor is a call.
  static int Floor(double x) {
    const double c = std::clamp(x, -1e9, 1e9);
    const int i = static_cast<int>(c);
    return i - (c < i);
  }

  // Rows from the band's top to fixed point, held within a margin around the band so that the
  // order of what lies beyond it is kept.
  static int16_t ToSub(double y) {
    return static_cast<int16_t>(std::lround(std::clamp(y, -2.0, kBandRows + 2.0) * kSub));
  }
  static __m128i ToSub(const Floats& y, __m128 lo, __m128 hi) {
    const __m128 k = _mm_set1_ps(kSub);
    return _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(_mm_max_ps(y.lo, lo), hi), k)),
                           _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(_mm_max_ps(y.hi, lo), hi), k)));
  }

  // Whether the line at + slope * x, widened by `margin`, stays on pixel columns p0 to p1 within
  // what 32 bits hold in kSub-ths of a row; if not, its values are held within the band before they
  // are converted. In 16 bits, what lies beyond the band saturates in order.
  static bool Held(int p0, int p1, double at, double slope, double margin) {
    constexpr double kHeld = 6e7;
    return std::fabs(at + p0 * slope) + margin < kHeld && std::fabs(at + (p1 + 1.0) * slope) + margin < kHeld;
  }

  template <bool kHold>
  [[gnu::always_inline]] void AddCovered(int px, const Floats& top, const Floats& bottom) {
    __m128i t;
    __m128i b;
    if constexpr (kHold) {
      const __m128 lo = _mm_set1_ps(-2.f);
      const __m128 hi = _mm_set1_ps(kBandRows + 2.f);
      t = ToSub(top, lo, hi);
      b = ToSub(bottom, lo, hi);
    } else {
      const __m128 k = _mm_set1_ps(kSub);
      t = _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(top.lo, k)), _mm_cvtps_epi32(_mm_mul_ps(top.hi, k)));
      b = _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(bottom.lo, k)),
                          _mm_cvtps_epi32(_mm_mul_ps(bottom.hi, k)));
    }
    const __m128i covered = _mm_cmplt_epi16(t, b);
    if (None(covered)) return;
    Add(px, {Select(covered, t, kNoTop), Select(covered, b, kNoBottom)});
  }

  // Pieces of one outline, and neighbouring sub-paths of a trace, arrive next to each other, so most
  // spans merge lane by lane with the column's last one.
  [[gnu::always_inline]] void Add(int px, Span span) {
    Span* spans = s_.spans.data() + static_cast<size_t>(px) * kSpansPerColumn;
    int n = s_.counts[px];
    if (n == 0) {
      spans[0] = span;
      s_.counts[px] = 1;
      return;
    }
    // Most often every lane joins: the empty ones of either side give way to the other's in the
    // plain minimum and maximum.
    Span& last = spans[n - 1];
    const __m128i apart =
        _mm_or_si128(_mm_cmpgt_epi16(span.top, last.bottom), _mm_cmpgt_epi16(last.top, span.bottom));
    const __m128i stuck = _mm_andnot_si128(_mm_cmpgt_epi16(last.top, last.bottom),
                                           _mm_and_si128(_mm_cmplt_epi16(span.top, span.bottom), apart));
    if (None(stuck)) {
      last = {_mm_min_epi16(last.top, span.top), _mm_max_epi16(last.bottom, span.bottom)};
      return;
    }
    if (Absorb(last, span) && Empty(span)) return;
    for (int k = n - 2; k >= 0; --k) {
      if (Absorb(spans[k], span) && Empty(span)) return;
    }
    if (n == kSpansPerColumn) {
      n = Compact(spans, n);
      if (n == kSpansPerColumn) {
        s_.overflow.push_back({px, span});
        s_.counts[px] = static_cast<uint8_t>(n);
        return;
      }
    }
    spans[n] = span;
    s_.counts[px] = static_cast<uint8_t>(n + 1);
  }

  // Adds each sample line's share of the rows its stretch covers to pixel column px, as differences:
  // part of the first row, whole rows, part of the last.
  void Emit(int px, const Span& span) {
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(height_ * kSub));
    const __m128i t = _mm_max_epi16(span.top, _mm_setzero_si128());
    const __m128i b = _mm_min_epi16(span.bottom, limit);
    const __m128i fraction = _mm_set1_epi16(kSub - 1);
    const __m128i weight = _mm_set1_epi16(kWeight);
    const __m128i half = _mm_set1_epi16(kSub / 2);
    // kWeight * (parts of kSub) / kSub, rounded; kWeight * kSub fits in 16 bits.
    const __m128i head = _mm_srli_epi16(
        _mm_add_epi16(
            _mm_mullo_epi16(weight, _mm_sub_epi16(_mm_set1_epi16(kSub), _mm_and_si128(t, fraction))), half),
        kSubShift);
    const __m128i tail =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(weight, _mm_and_si128(b, fraction)), half), kSubShift);
    alignas(16) int16_t ts[kLanes];
    alignas(16) int16_t bs[kLanes];
    alignas(16) int16_t heads[kLanes];
    alignas(16) int16_t tails[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(ts), t);
    _mm_store_si128(reinterpret_cast<__m128i*>(bs), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(heads), head);
    _mm_store_si128(reinterpret_cast<__m128i*>(tails), tail);
    int16_t* d = s_.delta.data() + px;
    int& firstRow = s_.firstRow[px / 16];
    int& lastRow = s_.lastRow[px / 16];
    for (int lane = 0; lane < kLanes; ++lane) {
      if (ts[lane] >= bs[lane]) continue;
      const int jt = ts[lane] >> kSubShift;
      const int jb = bs[lane] >> kSubShift;
      firstRow = std::min(firstRow, jt);
      lastRow = std::max(lastRow, jb + 1);
      int16_t* top = d + static_cast<size_t>(jt) * stride_;
      int16_t* bottom = d + static_cast<size_t>(jb) * stride_;
      if (jt == jb) {
        const int16_t q = static_cast<int16_t>(tails[lane] - (kWeight - heads[lane]));
        top[0] = static_cast<int16_t>(top[0] + q);
        top[stride_] = static_cast<int16_t>(top[stride_] - q);
        continue;
      }
      top[0] = static_cast<int16_t>(top[0] + heads[lane]);
      top[stride_] = static_cast<int16_t>(top[stride_] + kWeight - heads[lane]);
      bottom[0] = static_cast<int16_t>(bottom[0] + tails[lane] - kWeight);
      bottom[stride_] = static_cast<int16_t>(bottom[stride_] - tails[lane]);
    }
  }

  Scratch& s_;
  int x0_;
  int y0_;
  int width_;
  int height_;
  int stride_;
};

class Stroker {
 public:
  Stroker(CoverageMask& mask, const ThinStrokeStyle& style, double halfWidth)
      : mask_(mask), style_(style), h_(halfWidth) {}

  // A sub-path of n points and the directions of its segments, d[k] from p[k] to the next point (the
  // first one again after the last, if it is closed).
  void Stroke(const Point* p, const Direction* d, int n, bool closed) {
    // A sub-path of one point draws nothing with butt or square caps.
    if (n < 2) return;
    const int segments = closed ? n : n - 1;
    const bool square = style_.cap == CAIRO_LINE_CAP_SQUARE;
    // An open one is taken from the end nearer to where the last one ended (its pieces come out the
    // same either way): the first pieces then mostly join what lies there already, as the next sub-path
    // of a trace starts where the last one ends.
    const bool backwards = !closed && Distance(p[n - 1], end_) < Distance(p[0], end_);
    end_ = backwards ? p[0] : p[n - 1];
    for (int i = 0; i < segments; ++i) {
      const int k = backwards ? segments - 1 - i : i;
      const double startExt = !closed && square && k == 0 ? h_ : 0.0;
      const double endExt = !closed && square && k == segments - 1 ? h_ : 0.0;
      Segment(p[k], p[k + 1 == n ? 0 : k + 1], d[k], startExt, endExt);
      if (backwards ? k + 1 < segments : k > 0) {
        const int j = backwards ? k + 1 : k;
        Join(p[j], d[j - 1], d[j]);
      }
    }
    if (closed) Join(p[0], d[n - 1], d[0]);
  }

 private:
  void Segment(const Point& a, const Point& b, const Direction& d, double startExt, double endExt) {
    const Point s{a.x - d.x * startExt, a.y - d.y * startExt};
    const Point e{b.x + d.x * endExt, b.y + d.y * endExt};
    if (a.x == b.x) {
      mask_.FillAxisRect(a.x - h_, a.x + h_, std::min(s.y, e.y), std::max(s.y, e.y));
    } else if (a.y == b.y) {
      mask_.FillAxisRect(std::min(s.x, e.x), std::max(s.x, e.x), a.y - h_, a.y + h_);
    } else {
      mask_.FillBand(s, e, d, h_);
    }
  }

  // The outer wedge between the ends of two segments meeting at p; the inner side is covered by the
  // segments' own overlap.
  void Join(const Point& p, const Direction& in, const Direction& out) {
    const double cross = in.x * out.y - in.y * out.x;
    if (cross == 0.0) return;  // straight on, or turned right back (a bevel of no area)
    const double dot = in.x * out.x + in.y * out.y;
    // Turning towards +cross, the outer side is the normal rotated the other way.
    const double side = cross > 0.0 ? 1.0 : -1.0;
    const Point a{p.x + side * in.y * h_, p.y - side * in.x * h_};
    const Point b{p.x + side * out.y * h_, p.y - side * out.x * h_};
    const double ml = style_.miterLimit;
    // The miter's length over the width is 1 / sin(half the inner angle); past the limit it is cut
    // to a bevel.
    if (style_.join == CAIRO_LINE_JOIN_MITER && ml * ml * (1.0 + dot) >= 2.0) {
      // The tip, where the outer edges meet: on the upright or level one when there is one (a trace
      // turns on its upright spans), else along the bisector.
      Point tip;
      if (out.x == 0.0) {
        tip = {b.x, a.y + (b.x - a.x) * in.along};
      } else if (in.x == 0.0) {
        tip = {a.x, b.y + (a.x - b.x) * out.along};
      } else {
        const double k = h_ / (1.0 + dot);
        tip = {p.x + side * (in.y + out.y) * k, p.y - side * (in.x + out.x) * k};
      }
      const Point wedge[4] = {p, a, tip, b};
      const double slopes[4] = {in.across, in.along, out.along, out.across};
      mask_.FillConvex(wedge, slopes, 4, cross > 0.0);
    } else {
      const Point wedge[3] = {p, a, b};
      const double slopes[3] = {in.across, b.x != a.x ? (b.y - a.y) / (b.x - a.x) : NAN, out.across};
      mask_.FillConvex(wedge, slopes, 3, cross > 0.0);
    }
  }

  static double Distance(const Point& a, const Point& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
  }

  CoverageMask& mask_;
  const ThinStrokeStyle& style_;
  double h_;
  Point end_{};
};

// cairo's own rounding of a colour channel to 8 bits (by way of 16), so that fully covered pixels
// come out exactly as cairo paints them.
uint32_t ToByte(double v) { return static_cast<uint32_t>(v * 65535.0 + 0.5) >> 8; }

bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// Where a stroke lands when the fast path takes it: the target's pixels, user units to pixels, and
// the clip in pixels.
struct Target {
  cairo_surface_t* surface;
  cairo_format_t format;
  unsigned char* data;
  int stride;
  double scale;
  double tx;
  double ty;
  double dsx;
  double dsy;
  double dox;
  double doy;
  int x0;
  int y0;
  int x1;
  int y1;
};

// Whether the fast path takes a stroke of cr in this style; if so, where it lands.
bool FindTarget(cairo_t* cr, const ThinStrokeStyle& style, Target& t) {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
      cairo_get_dash_count(cr) != 0 || cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE)
    return false;
  if (style.cap == CAIRO_LINE_CAP_ROUND || style.join == CAIRO_LINE_JOIN_ROUND) return false;

  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;

  // User to pixel: the matrix, then the surface's device scale and offset.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double dsx;
  double dsy;
  double dox;
  double doy;
  cairo_surface_get_device_scale(target, &dsx, &dsy);
  cairo_surface_get_device_offset(target, &dox, &doy);
  if (m.xy != 0.0 || m.yx != 0.0 || m.xx != m.yy || !(m.xx > 0.0) || dsx != dsy || !(dsx > 0.0)) return false;
  const double scale = m.xx * dsx;
  const double tx = m.x0 * dsx + dox;
  const double ty = m.y0 * dsy + doy;
  const double deviceWidth = style.width * scale;
  if (!(deviceWidth > 0.0) || deviceWidth > 2.0) return false;

  int x0 = 0;
  int y0 = 0;
  int x1 = cairo_image_surface_get_width(target);
  int y1 = cairo_image_surface_get_height(target);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  const bool clipUsable = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1;
  if (clipUsable && clip->num_rectangles == 1) {
    const cairo_rectangle_t& c = clip->rectangles[0];
    const double cx0 = c.x * scale + tx;
    const double cy0 = c.y * scale + ty;
    const double cx1 = (c.x + c.width) * scale + tx;
    const double cy1 = (c.y + c.height) * scale + ty;
    if (IsWhole(cx0) && IsWhole(cy0) && IsWhole(cx1) && IsWhole(cy1)) {
      x0 = std::max(x0, static_cast<int>(std::lround(cx0)));
      y0 = std::max(y0, static_cast<int>(std::lround(cy0)));
      x1 = std::min(x1, static_cast<int>(std::lround(cx1)));
      y1 = std::min(y1, static_cast<int>(std::lround(cy1)));
    } else {
      x1 = -1;  // not pixel-aligned after all: leave it to cairo
    }
  } else if (clipUsable) {
    x1 = x0;  // everything is clipped away
  }
  cairo_rectangle_list_destroy(clip);
  if (!clipUsable || x1 < 0) return false;
  unsigned char* data = cairo_image_surface_get_data(target);
  if (data == nullptr) return false;
  const int stride = cairo_image_surface_get_stride(target);
  t = {target, format, data, stride, scale, tx, ty, dsx, dsy, dox, doy, x0, y0, x1, y1};
  return true;
}

// A path's points in device pixels, as the rasteriser takes them.
struct Gathered {
  int count = 0;
  double minX = HUGE_VAL;
  double minY = HUGE_VAL;
  double maxX = -HUGE_VAL;
  double maxY = -HUGE_VAL;
};

// Takes into s the sub-paths and points, in device pixels, that visit(add, close) hands over in path
// order (at most `most` points): add(point, startsSubpath) for each point, close() after a closed
// sub-path's last. Repeated points are dropped, and each segment's direction is put beside the point
// it starts from, so that the square roots and divisions overlap with the rest of the loop.
template <class Visit>
Gathered Gather(Scratch& s, size_t most, Visit&& visit) {
  if (s.points.size() < most) {
    s.points.resize(most);
    s.directions.resize(most);
  }
  Point* points = s.points.data();
  Direction* directions = s.directions.data();
  s.subpaths.clear();
  Gathered g;
  int count = 0;
  auto add = [&](const Point& p, bool start) {
    if (start || s.subpaths.empty()) {
      if (!s.subpaths.empty()) s.subpaths.back().end = count;
      s.subpaths.push_back({count, count, false});
    } else if (points[count - 1].x == p.x && points[count - 1].y == p.y) {
      return;  // a segment of no length neither draws nor turns
    } else {
      directions[count - 1] = Direction(points[count - 1], p);
    }
    points[count++] = p;
    g.minX = std::min(g.minX, p.x);
    g.minY = std::min(g.minY, p.y);
    g.maxX = std::max(g.maxX, p.x);
    g.maxY = std::max(g.maxY, p.y);
  };
  auto close = [&] {
    if (!s.subpaths.empty()) s.subpaths.back().closed = true;
  };
  visit(add, close);
  if (!s.subpaths.empty()) s.subpaths.back().end = count;
  // A closed sub-path's last segment runs back to its first point, which may stand at its end already.
  for (Subpath& sp : s.subpaths) {
    if (!sp.closed || sp.end - sp.begin < 2) continue;
    const Point& first = points[sp.begin];
    if (points[sp.end - 1].x == first.x && points[sp.end - 1].y == first.y) --sp.end;
    if (sp.end - sp.begin > 1) directions[sp.end - 1] = Direction(points[sp.end - 1], first);
  }
  g.count = count;
  return g;
}

// Strokes the gathered path into the target.
void Stroke(const Target& t, Scratch& s, const Gathered& path, double r, double g, double b, double a,
            const ThinStrokeStyle& style) {
  const double h = 0.5 * (style.width * t.scale);
  double reach = h;
  if (style.cap == CAIRO_LINE_CAP_SQUARE) reach = h * M_SQRT2;
  if (style.join == CAIRO_LINE_JOIN_MITER) reach = std::max(reach, h * style.miterLimit);
  auto clampTo = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  const int bx0 = clampTo(std::floor(path.minX - reach), t.x0, t.x1);
  const int by0 = clampTo(std::floor(path.minY - reach), t.y0, t.y1);
  const int bx1 = clampTo(std::ceil(path.maxX + reach), t.x0, t.x1);
  const int by1 = clampTo(std::ceil(path.maxY + reach), t.y0, t.y1);
  if (path.count == 0 || bx0 >= bx1 || by0 >= by1) return;

  // cairo clamps the colour too.
  a = std::clamp(a, 0.0, 1.0);
  const uint32_t pixel = ToByte(a) << 24 | ToByte(std::clamp(r, 0.0, 1.0) * a) << 16 |
                         ToByte(std::clamp(g, 0.0, 1.0) * a) << 8 | ToByte(std::clamp(b, 0.0, 1.0) * a);
  const Ink ink{pixel, (pixel >> 24) == 255, t.format == CAIRO_FORMAT_RGB24};
  cairo_surface_flush(t.surface);
  for (int top = by0; top < by1; top += kBandRows) {
    CoverageMask mask(s, bx0, top, bx1 - bx0, std::min(kBandRows, by1 - top));
    Stroker stroker(mask, style, h);
    for (const Subpath& sp : s.subpaths) {
      stroker.Stroke(s.points.data() + sp.begin, s.directions.data() + sp.begin, sp.end - sp.begin,
                     sp.closed);
    }
    mask.Resolve();
    mask.Composite(t.data, t.stride, ink);
  }
  cairo_surface_mark_dirty_rectangle(t.surface, static_cast<int>(std::floor((bx0 - t.dox) / t.dsx)),
                                     static_cast<int>(std::floor((by0 - t.doy) / t.dsy)),
                                     static_cast<int>(std::ceil((bx1 - bx0) / t.dsx)) + 1,
                                     static_cast<int>(std::ceil((by1 - by0) / t.dsy)) + 1);
}

// cairo keeps a path's points in fixed point, 1/256 of a pixel rounded to nearest even, within
// ±2^23 pixels; points handed over directly are rounded the same way so that a path draws the same
// either way.
constexpr double kFixedRange = 0x1p23;
double ToFixedGrid(double v) {
  constexpr double kRound = 0x1.8p52;  // adding and taking it away again rounds to a whole number
  return ((v * 256.0 + kRound) - kRound) / 256.0;
}

}  // namespace

bool StrokeThinPath(cairo_t* cr, double r, double g, double b, double a, const ThinStrokeStyle& style) {
  Target t;
  if (!FindTarget(cr, style, t)) return false;
  cairo_path_t* path = cairo_copy_path_flat(cr);
  if (path->status != CAIRO_STATUS_SUCCESS) {
    cairo_path_destroy(path);
    return false;
  }
  Scratch& s = tScratch;
  const Gathered gathered = Gather(s, path->num_data, [&](auto& add, auto& close) {
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& e = path->data[i];
      if (e.header.type == CAIRO_PATH_CLOSE_PATH) {
        close();
      } else if (e.header.type == CAIRO_PATH_MOVE_TO || e.header.type == CAIRO_PATH_LINE_TO) {
        // A flattened path holds no curves, and cairo opens a sub-path after every close. Its points
        // come back through user units, off the grid cairo holds them on by the last bit of a double
        // at some scales: put back on it, they round at the grid's ties as points handed over do.
        const cairo_path_data_t& q = path->data[i + 1];
        add(Point{ToFixedGrid(q.point.x * t.scale + t.tx), ToFixedGrid(q.point.y * t.scale + t.ty)},
            e.header.type == CAIRO_PATH_MOVE_TO);
      }
    }
  });
  cairo_path_destroy(path);
  Stroke(t, s, gathered, r, g, b, a, style);
  return true;
}

bool StrokeThinLines(cairo_t* cr, const LinePath& path, double r, double g, double b, double a,
                     const ThinStrokeStyle& style) {
  Target t;
  if (!FindTarget(cr, style, t)) return false;
  bool held = true;
  Scratch& s = tScratch;
  const Gathered gathered = Gather(s, path.NumPoints(), [&](auto& add, auto&) {
    for (int k = 0; k < path.NumSubpaths(); ++k) {
      const int begin = path.SubpathBegin(k);
      const int end = path.SubpathEnd(k);
      for (int i = begin; i < end; ++i) {
        const double x = path.GetPoint(i).x * t.scale + t.tx;
        const double y = path.GetPoint(i).y * t.scale + t.ty;
        held &= std::fabs(x) < kFixedRange && std::fabs(y) < kFixedRange;
        add(Point{ToFixedGrid(x), ToFixedGrid(y)}, i == begin);
      }
    }
  });
  // What cairo's fixed point cannot hold (or what is not a number) is left to the caller's cairo path.
  if (!held) return false;
  Stroke(t, s, gathered, r, g, b, a, style);
  return true;
}

}  // namespace iplug::igraphics
