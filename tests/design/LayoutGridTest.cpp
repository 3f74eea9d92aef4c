/*
 * Checks the rectangles that LayoutGrid answers for whole grids, single cells, rows and columns.
 * Each case pairs a function that computes a rectangle with the one expected, and a single
 * parameterised test compares them. The first group covers how a grid is placed in its area by
 * mode, including areas smaller than a cell and grids nested in a cell; the second covers lookups
 * inside a grid, including indexes outside it and rounding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "design/LayoutGrid.h"

namespace iplug::igraphics {
// Must sit in the namespace of IRECT, where GoogleTest finds it by argument-dependent lookup. The
// sides print in the same order as the expected values are written.
static void PrintTo(const IRECT& r, std::ostream* os) {
  *os << "{" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << "}";
}
}  // namespace iplug::igraphics

namespace {

using iplug::igraphics::IRECT;
using qf::design::LayoutGrid;

struct RectCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique within its group.
  const char* name;
  // Runs inside the test body, so the grid call under test is made there and not while the cases
  // are registered.
  std::function<IRECT()> compute;
  IRECT expected;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class LayoutGridRects : public testing::TestWithParam<RectCase> {};

// The comparison has no tolerance, so the expected values must be the exact floats.
TEST_P(LayoutGridRects, AnswersTheExpectedRectangle) { EXPECT_EQ(GetParam().compute(), GetParam().expected); }

const LayoutGrid kPanel(0, {48, 320, 784, 464}, 16, 16);  // 46 x 9 cells fill it exactly
const LayoutGrid kScope(0, {0, 48, 832, 304}, 832, 128);  // one column of two rows
const LayoutGrid kSquares(0, {0, 0, 64, 64}, 16, 16);

INSTANTIATE_TEST_SUITE_P(
    Placement, LayoutGridRects,
    testing::Values(RectCase{"exactFitKeepsTheArea", [] { return kPanel.bounds(); }, {48, 320, 784, 464}},
                    RectCase{"centredLeavesEqualMargins",
                             [] {
                               // An area of 100 by 50 holds 6 by 3 whole cells, 96 by 48. The
                               // spare 4 and 2 are split into margins of 2 and 1.
                               return LayoutGrid(0, {0, 0, 100, 50}, 16, 16).bounds();
                             },
                             {2, 1, 98, 49}},
                    RectCase{"everyModeButTwoCentres",
                             [] {
                               return LayoutGrid(1, {0, 0, 100, 50}, 16, 16).bounds();
                             },
                             {2, 1, 98, 49}},
                    RectCase{"modeTwoKeepsTheTopLeftCorner",
                             [] {
                               return LayoutGrid(2, {0, 0, 100, 50}, 16, 16).bounds();
                             },
                             {0, 0, 96, 48}},
                    RectCase{"centredOnLessThanOneCellIsAUnitSquare",
                             [] {
                               // No cell fits, so both sides come to 0 and are replaced by 1,
                               // around the centre (14, 25).
                               return LayoutGrid(0, {10, 20, 18, 30}, 16, 16).bounds();
                             },
                             {13.5f, 24.5f, 14.5f, 25.5f}},
                    RectCase{"modeTwoOnLessThanOneCellIsEmptyAtTheCorner",
                             [] {
                               return LayoutGrid(2, {10, 20, 18, 30}, 16, 16).bounds();
                             },
                             {10, 20, 10, 20}},
                    RectCase{"centredOnLessThanOneCellHighBorrowsTheWidth",
                             [] {
                               // Two columns but no row fit: the width is 32 and the zero height
                               // takes the same value, so the square around (20, 5) reaches
                               // outside the area.
                               return LayoutGrid(0, {0, 0, 40, 10}, 16, 16).bounds();
                             },
                             {4, -11, 36, 21}},
                    RectCase{"nestedFillsTheParentCell",
                             [] { return LayoutGrid(kScope, 1, 0, 100, 50).bounds(); },
                             {16, 190, 816, 290}},
                    RectCase{"nestedTakesTheParentMode",
                             [] {
                               // The parent cell is 16 by 16 and holds 3 by 3 cells of 5. Centring
                               // would have moved the result to 0.5, so the corner at 0 shows that
                               // mode 2 was inherited.
                               return LayoutGrid(LayoutGrid(2, {0, 0, 100, 50}, 16, 16), 0, 0, 5, 5).bounds();
                             },
                             {0, 0, 15, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// Indexes come as row, then column. For cell(4, 6, 192, 26) the nominal cell starts at 48 + 6 * 16
// = 144 and 320 + 4 * 16 = 384; its centre is (152, 392), and the asked size is laid around that,
// giving 56 to 248 across and 379 to 405 down.
INSTANTIATE_TEST_SUITE_P(
    Cells, LayoutGridRects,
    testing::Values(
        RectCase{
            "cellCentredOnTheNominalCell", [] { return kPanel.cell(4, 6, 192, 26); }, {56, 379, 248, 405}},
        RectCase{"cellSquareFreeze", [] { return kPanel.cellSquare(4, 17, 26); }, {315, 379, 341, 405}},
        RectCase{
            "cellSquareLargerThanTheCell", [] { return kPanel.cellSquare(4, 24, 56); }, {412, 364, 468, 420}},
        RectCase{
            "cellPastTheLastIsBeyondTheGrid", [] { return kSquares.cellSquare(0, 5, 16); }, {80, 0, 96, 16}},
        // Unsigned indexes past the int range still land to the right, worked in double.
        RectCase{"cellFarOutUnsignedIndex",
                 [] {
                   // A size of 0 by 0 leaves just the centre point. Its x is 3000000000.5, and the
                   // half is lost when narrowed to float.
                   return LayoutGrid(2, {0, 0, 1, 1}, 1, 1).cell(0, 3000000000u, 0, 0);
                 },
                 {3e9f, 0.5f, 3e9f, 0.5f}},
        // Double then narrowed: the single-precision sum would give 0.449999988.
        RectCase{"cellCentreRoundedOnceFromDouble",
                 [] {
                   // The centre is 3.5 cells past the left edge, about 0.450000007 in double, and
                   // the nearest float to that is about 0.450000018.
                   return LayoutGrid(2, {0.1f, 0, 10, 1}, 0.1f, 1).cell(0, 3, 0, 0);
                 },
                 {0x1.cccccep-2f, 0.5f, 0x1.cccccep-2f, 0.5f}},
        RectCase{"cellScaledUpperRow", [] { return kScope.cellScaled(0, 0, 1); }, {0, 48, 832, 176}},
        RectCase{"cellScaledLowerRow", [] { return kScope.cellScaled(1, 0, 1); }, {0, 176, 832, 304}},
        RectCase{
            "cellScaledNegativeIndexIsAbove", [] { return kScope.cellScaled(-1, 0, 1); }, {0, -80, 832, 48}},
        RectCase{"cellScaledHalf", [] { return kSquares.cellScaled(1, 2, 0.5f); }, {36, 20, 44, 28}},
        // A centred grid narrower than 1 is widened to 1: its one cell stretches from 0.75 to 1 wide.
        RectCase{"cellScaledUsesTheStretchedCell",
                 [] {
                   // The widened grid spans 9.9375 to 10.9375 around its centre, so column 1, one
                   // past the only column, starts at 10.9375 and is 1 wide. The height is not zero
                   // and stays 0.75.
                   return LayoutGrid(0, {10, 10, 10.875f, 10.875f}, 0.75f, 0.75f).cellScaled(0, 1, 1);
                 },
                 {10.9375f, 10.0625f, 11.9375f, 10.8125f}},
        RectCase{"rowZeroStartsAtTheTop", [] { return kPanel.row(0); }, {48, 320, 784, 336}},
        RectCase{"rowTwo", [] { return kPanel.row(2); }, {48, 352, 784, 368}},
        RectCase{"columnZeroStartsAtTheLeft", [] { return kPanel.column(0); }, {48, 320, 64, 464}},
        RectCase{"columnThree", [] { return kPanel.column(3); }, {96, 320, 112, 464}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
