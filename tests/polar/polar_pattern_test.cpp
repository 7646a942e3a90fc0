// Reading a pattern file back for the polar plot.
#include <gtest/gtest.h>

#include <vector>

#include "polar/polar_pattern.h"
#include "polar_fixtures.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

using testing_support::FatalOf;
using testing_support::MadeUpPatternText;

// Parses pattern text held in memory and checks the header fields, the angles and the radii that
// the polar plot uses. FromText passes a fixed file name, which the error tests look for, and can
// collect the running record count from the callback. Well-formed text must give 181 records, and
// anything after them is left alone. Text that stops sooner must end in a fatal error, not a
// partial pattern.
PolarPattern FromText(std::string_view text, std::vector<int>* counts = nullptr) {
  return PolarPatternFromText(text, "SV_ELPAT.DAT", [counts](int count) {
    if (counts != nullptr) counts->push_back(count);
  });
}

TEST(PolarPatternRead, KeepsAngleAndThirdGainAsDbAboveTheWeakest) {
  std::vector<int> counts;
  PolarPattern pattern = FromText(
      MadeUpPatternText([](int angle) { return angle == 90 ? 7.9 : angle == 45 ? -12.3 : -3.0; }, "Title 15",
                        "Parameters 16"),
      &counts);
  // The 14 comma-separated values of the first line fill entries 0 to 13. Each later header line
  // is one entry, so 14 is the title and 18 the column heading.
  EXPECT_EQ(pattern.header[0], ".65");
  EXPECT_EQ(pattern.header[13], "ON");
  EXPECT_EQ(pattern.header[14], "Title 15");
  EXPECT_EQ(pattern.header[15], "Parameters 16");
  EXPECT_EQ(pattern.header[18], "Eta   G1   G2   G3");
  EXPECT_EQ(pattern.gain_min, -12.3);
  EXPECT_EQ(pattern.gain_max, 7.9);
  EXPECT_EQ(pattern.angle_deg[0], 0);
  EXPECT_EQ(pattern.angle_deg[180], 180);
  EXPECT_DOUBLE_EQ(pattern.radius_db[90], 20.2);
  EXPECT_DOUBLE_EQ(pattern.radius_db[45], 0);
  EXPECT_DOUBLE_EQ(pattern.radius_db[0], 9.3);
  // The callback runs once per record with the count so far, starting at 1.
  ASSERT_EQ(counts.size(), 181u);
  EXPECT_EQ(counts.front(), 1);
  EXPECT_EQ(counts.back(), 181);
}

TEST(PolarPatternRead, TheWorkedExampleFileReadsAsWritten) {
  PolarPattern pattern = FromText(testing_support::WorkedExamplePatternText(PatternKind::kAzimuth));
  EXPECT_EQ(pattern.header[14].substr(0, 16), "Sloping Vee   F=");
  EXPECT_EQ(pattern.header[14].size(), 66u);
  EXPECT_EQ(pattern.header[15].size(), 70u);
  EXPECT_EQ(pattern.angle_deg[37], 37);
  EXPECT_LT(pattern.gain_min, pattern.gain_max);
}

TEST(PolarPatternRead, RecordsAfterTheLastAreIgnored) {
  // If this 182nd record were read, its gain of 99 would become the maximum.
  std::string text = MadeUpPatternText([](int) { return 1.0; }) + "181 1 2 99\r\n";
  EXPECT_EQ(FromText(text).gain_max, 1.0);
}

TEST(PolarPatternRead, FileEndingEarlyIsInputPastEndNamingIt) {
  const std::string whole = MadeUpPatternText([](int angle) { return angle; });
  // The blank after 180 matters: the gain in that row is written 180.0000, so only the angle
  // column matches.
  const size_t last_line = whole.rfind("180 ");
  const std::vector<std::string> cut = {
      "",
      whole.substr(0, whole.find("Power Gain")),        // inside the header
      whole.substr(0, last_line),                       // 180 records
      whole.substr(0, last_line) + "\r\n\r\n",          // 180 records and blank lines
      whole.substr(0, last_line) + "180    1.0000  ",   // inside the last record
  };
  for (const std::string& text : cut) {
    std::optional<FatalError> error = FatalOf([&text] { FromText(text); });
    ASSERT_TRUE(error) << text.size();
    EXPECT_EQ(error->error_number(), kInputPastEnd);
    EXPECT_NE(error->what_failed().find("SV_ELPAT.DAT"), std::string::npos);
  }
}

}  // namespace
}  // namespace sv
