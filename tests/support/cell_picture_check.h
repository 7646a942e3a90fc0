#pragma once
// The check that a chart drawn in character cells (graphics/cell_picture.h)
// can be read: every text the chart lettered shows whole, as it is, on one
// row of the cells, at the terminal sizes a user has.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/framebuffer.h"
#include "graphics/cell_picture.h"

namespace sv::testing_support {

inline std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The texts of the chart's drawing as a reader sees them: each text's
// visible part.
inline std::vector<std::string> ChartTexts(const Framebuffer& chart) {
  std::vector<std::string> texts;
  for (const DrawnText& drawn : chart.drawing().texts()) {
    const size_t first = drawn.text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    texts.push_back(drawn.text.substr(first, drawn.text.find_last_not_of(' ') - first + 1));
  }
  return texts;
}

inline void ExpectEveryTextShownAt(const Framebuffer& chart, int columns, int rows) {
  const std::vector<std::string> picture = CellPictureRows(chart, columns, rows);
  const std::vector<std::string> texts = ChartTexts(chart);
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    bool found = false;
    for (const std::string& row : picture) found = found || row.find(text) != std::string::npos;
    EXPECT_TRUE(found) << "\"" << text << "\" not shown at " << columns << " x " << rows << ":\n"
                       << Joined(picture);
  }
}

// At 80 x 23 (the smallest terminal the suite runs in: tmux's pane in a
// terminal of 80 x 24), 80 x 24, 80 x 25, and larger.
inline void ExpectEveryTextShown(const Framebuffer& chart) {
  const std::pair<int, int> sizes[] = {{80, 23}, {80, 24}, {80, 25}, {100, 30}, {160, 50}, {200, 60}};
  for (const auto& [columns, rows] : sizes) ExpectEveryTextShownAt(chart, columns, rows);
}

}  // namespace sv::testing_support
