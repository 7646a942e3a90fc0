// The notes under bandopt's table: the bounds the best design touches,
// main lobes outside the wanted angles, how flat the top is, what was left
// out and how long the search took; and the heading that says the SWR is
// the model's.
#include "programs/bandopt/best_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

// The limits here are the numbers the expected notes quote: heights up to 15 m, legs up to 100 m,
// a yard of 70 x 40 m and wanted angles of 5-20 deg. Changing one means changing the strings
// below.
BandProblem Problem() {
  BandProblem p;
  p.bands = {Band{7, 7.3L}, Band{14, 14.35L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.yard_length_m = 70;
  p.yard_width_m = 40;
  p.grid = DesignGrid{20, 80, 1, 1, 1, 4, 15, 4, 15, 100};
  return p;
}

// Builds a report by hand, without a search, so a test can put a design exactly on a bound. Fields
// not set here keep their defaults.
DesignReport Report(long double apex, long double leg, long double feed, long double term, Footprint footprint,
                    long double merit, std::vector<int> takeoffs) {
  DesignReport r;
  r.ranked.design = Design{apex, leg, feed, term};
  r.ranked.footprint = footprint;
  r.ranked.merit_dbi = merit;
  // One band per angle, in order: the notes number bands by position, so {5, 4} puts the 4 deg
  // lobe in band 2.
  for (int t : takeoffs) {
    BandReport b;
    b.centre_takeoff_deg = t;
    r.bands.push_back(b);
  }
  return r;
}

TEST(DesignNotes, EachBoundTheBestTouchesAndEachLobeOutside) {
  struct Case {
    DesignReport best;
    std::string notes;  // the notes joined
  } cases[] = {
      // Inside every bound, lobes inside the wanted angles: nothing.
      {Report(40, 50, 10, 10, {45, 30}, 1, {10, 20}), ""},
      {Report(40, 50, 15, 15, {45, 30}, 1, {10, 20}),
       "the best uses the highest feed and termination heights, 15 m: taller masts may do better"},
      {Report(40, 50, 15, 12, {45, 30}, 1, {10, 20}),
       "the best uses the highest feed height, 15 m: a taller mast may do better"},
      {Report(40, 50, 12, 15, {45, 30}, 1, {10, 20}),
       "the best uses the highest termination height, 15 m: a taller mast may do better"},
      {Report(40, 100, 10, 10, {45, 30}, 1, {10, 20}),
       "the best uses the longest leg allowed, 100 m: longer legs may do better"},
      // A leg 1 m longer would leave the yard: 69 * 51 / 50 > 70.
      {Report(40, 50, 10, 10, {69, 30}, 1, {10, 20}),
       "the best uses the yard's length, 70 m: a longer yard may do better"},
      {Report(40, 50, 10, 10, {45, 39.5L}, 1, {10, 20}),
       "the best uses the yard's width, 40 m: a wider yard may do better"},
      {Report(40, 50, 10, 10, {45, 30}, 1, {29, 20}), "band 1: main lobe at 29 deg, above the wanted 5-20 deg"},
      {Report(40, 50, 10, 10, {45, 30}, 1, {5, 4}), "band 2: main lobe at 4 deg, below the wanted 5-20 deg"},
      {Report(40, 100, 15, 15, {69.9L, 39.9L}, 1, {29, 3}),
       "the best uses the highest feed and termination heights, 15 m, the longest leg allowed, 100 m, and the "
       "whole yard, 70 x 40 m: taller masts, longer legs, or a larger yard may do better band 1: main lobe at 29 "
       "deg, above; band 2: main lobe at 3 deg, below the wanted 5-20 deg"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // A list of one design brings no note on how flat the top is, so the joined text holds only
    // bounds and lobes.
    for (const std::string& note : DesignNotes(Problem(), {c.best})) joined += (joined.empty() ? "" : " ") + note;
    EXPECT_EQ(joined, c.notes);
  }
  // A limit off the grid's step is never reached: from 4 m by 1 m the last height under 14.6 m is
  // 14 m, so a 14 m feed is already the highest and the note names 14, not 14.6.
  BandProblem short_grid = Problem();
  short_grid.grid.feed_high_m = 14.6L;  // the grid's feed heights 4, 5, .. 14
  EXPECT_EQ(DesignNotes(short_grid, {Report(40, 50, 14, 10, {45, 30}, 1, {10, 20})}),
            (std::vector<std::string>{"the best uses the highest feed height, 14 m: a taller mast may do better"}));
}

// The spread is best merit less worst, 1.32 - 1.19 = 0.13 dB. The extremes of apex and leg sit in
// the second and third designs, so ranges taken from the first and last alone would fail.
TEST(DesignNotes, HowFlatTheTopIs) {
  const std::vector<std::string> notes =
      DesignNotes(Problem(), {Report(36, 64, 10, 10, {45, 30}, 1.32L, {10, 20}),
                                 Report(32, 72, 10, 10, {45, 30}, 1.25L, {10, 20}),
                                 Report(41, 57, 10, 10, {45, 30}, 1.19L, {10, 20})});
  EXPECT_EQ(notes, std::vector<std::string>{"the 3 best lie within 0.13 dB: apex 32-41 deg, legs 57-72 m"});
}

TEST(TableNotes, WhatWasLeftOutByRuleAndTheTime) {
  SearchSummary summary;
  // Four different counts show a swapped rule; their sum, 1 + 2 + 3 + 4, is the 10 left out.
  summary.counts.left_out = {1, 2, 3, 4};
  summary.reevaluated = 10;
  struct Case {
    long double seconds;
    // Times are rounded to a tenth, 2.46 to 2.5, and 0.1 itself is the first value shown as a
    // number.
    const char* time;
  } cases[] = {{0, "under .1 s"}, {0.05L, "under .1 s"}, {0.1L, ".1 s"}, {2.46L, "2.5 s"}};
  for (const Case& c : cases) {
    summary.seconds = c.seconds;
    std::string joined;
    // Joined with spaces, the sentence is found even if it runs over several notes.
    for (const std::string& note : SearchNotes(summary)) joined += note + " ";
    EXPECT_NE(joined.find("Left out 10: 1 leg <= height difference, 2 slope, 3 yard, 4 R <= 0. Search " +
                          std::string(c.time) + ", 10 leaders"),
              std::string::npos)
        << joined;
  }
}

TEST(TableRows, TheSwrIsTheModelsAndALongBandStaysOnTheScreen) {
  BandProblem problem = Problem();
  // Three decimals at each edge make a long band label, which must appear uncut while every row
  // keeps within kTableWidth.
  problem.bands = {Band{1234.567L, 1234.789L}};
  const std::vector<std::string> rows = TableRows(problem, {Report(40, 50, 10, 10, {45, 30}, 1, {10})}, 0);
  for (const std::string& row : rows) EXPECT_LE(row.size(), kTableWidth) << row;
  EXPECT_NE(rows[0].find("Band 1: 1234.567-1234.789 MHz"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("SWR (model R only)"), std::string::npos) << rows[1];
}

}  // namespace
}  // namespace sv
