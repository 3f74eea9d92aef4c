#pragma once
// A path of straight lines only, as points in user units grouped by sub-path. IGraphics keeps the current
// path in one while it holds nothing else, so that a thin stroke takes the points as they were given,
// without cairo building its own path of them and handing it back; cairo gets them only when something
// else needs its path.

#include <vector>

namespace iplug::igraphics {

class LinePath {
 public:
  struct Point {
    double x;
    double y;
  };

  void Clear() {
    mPoints.clear();
    mStarts.clear();
  }
  void MoveTo(double x, double y) {
    mStarts.push_back(static_cast<int>(mPoints.size()));
    mPoints.push_back({x, y});
  }
  // Without a current point it starts a sub-path there, as a move would.
  void LineTo(double x, double y) {
    if (mPoints.empty()) mStarts.push_back(0);
    mPoints.push_back({x, y});
  }

  bool Empty() const { return mPoints.empty(); }
  int NumPoints() const { return static_cast<int>(mPoints.size()); }
  const Point& GetPoint(int i) const { return mPoints[i]; }
  int NumSubpaths() const { return static_cast<int>(mStarts.size()); }
  // The points of sub-path k are SubpathBegin(k) up to but not including SubpathEnd(k).
  int SubpathBegin(int k) const { return mStarts[k]; }
  int SubpathEnd(int k) const { return k + 1 < NumSubpaths() ? mStarts[k + 1] : NumPoints(); }

 private:
  std::vector<Point> mPoints;
  std::vector<int> mStarts;  // the index of each sub-path's first point
};

}  // namespace iplug::igraphics
