// The files as the tools users would read them: the Touchstone file of the
// stored swept reports by scikit-rf (Debian's python3-scikit-rf; the
// impedances within 1e-6 ohm of the report's, the failed frequencies not
// there), and SV_OPT.CSV and SV_MATCH.CSV by Python's csv module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "bandcheck/match_csv.h"
#include "bandcheck/match_summary.h"
#include "bandcheck/opt_csv.h"
#include "files/files.h"
#include "support/python_run.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;

using testing_support::kPython;
using testing_support::OutputOf;
using testing_support::PythonHas;

// Writes the program's Touchstone and CSV texts to a temporary folder, has small Python scripts
// read them there, and compares what the scripts print with the numbers the texts were made from.
// The fixture first judges stored solver reports for two equal designs, the first with failures
// and the second without, and most tests draw their rows from those checks. Each test writes its
// data file and read.py, runs Python, and then takes the output apart line by line or looks for
// whole lines in it. A test is skipped when the Python module it needs is not installed.
std::string Stored(const std::string& name) {
  // Copied byte by byte through the stream's buffer, so blanks and line ends stay as stored. A
  // file that does not open gives an empty string here, and no error.
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OutsideReaders : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp puts the folder's real name
    // in place of the six X's. folder_ copies the characters, so it outlives this local array.
    char name[] = "/tmp/sv_outside_readers_XXXXXX";
    folder_ = ::mkdtemp(name);
    problem_.bands = {Band{1.8, 2.0}};
    problem_.lowest_takeoff_deg = 10;
    problem_.highest_takeoff_deg = 20;
    problem_.ground_epsilon_r = 15;
    problem_.ground_sigma = 0.01;
    problem_.wire_diameter_cm = 0.2;
    // The impedance the Touchstone files are referred to: the scripts must read 450 back as Z0.
    problem_.feed_line_ohm = 450;
    // The same design twice, so that a difference between the two checks can come only from the
    // reports.
    const std::vector<Design> designs{{90, 170, 30, 30}, {90, 170, 30, 30}};
    plan_ = PlanBandDecks(problem_, designs, 600);
    // The answers go by position, one for each planned deck. Only the first gets the faulty
    // report; that is enough to fail frequencies of design 1, while design 2 keeps all of its own.
    std::vector<NecBatchAnswer> answers(plan_.size());
    answers[0].report_text = Stored("sweep_170m_1800khz_debian_nec2c.out");
    answers[1].report_text = Stored("sweep_170m_1800khz_fixed_nec2c.out");
    answers[2].report_text = Stored("sweep_170m_1800khz_fixed_nec2c.out");
    answers[3].report_text = Stored("sweep_170m_1800khz_fixed_nec2c.out");
    checks_ = JudgeBandDecks(plan_, answers, problem_, designs.size());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  BandProblem problem_;
  std::vector<PlannedDeck> plan_;
  std::vector<DesignCheck> checks_;
};

TEST_F(OutsideReaders, ScikitRfReadsTheImpedancesBack) {
  if (!PythonHas("skrf")) GTEST_SKIP() << "python3-scikit-rf is not installed (make test installs it)";
  WorkingDirectory files(folder_);
  for (int rank : {1, 2}) {
    SCOPED_TRACE(rank);
    // Ranks count from 1 as in the file names, the checks from 0.
    const DesignCheck& design = checks_[static_cast<size_t>(rank - 1)];
    const std::string name = DesignTouchstoneFileName(rank);
    files.ReplaceFile(name, DesignTouchstoneText(design, rank, problem_, 600));
    // Debian 12's scikit-rf fails on Network.z with its numpy (np.complex
    // is gone), so the impedance is made from what it read: S and Z0.
    const std::string script =
        "import skrf, sys\n"
        "n = skrf.Network(sys.argv[1])\n"
        "for f, s, z0 in zip(n.f, n.s[:, 0, 0], n.z0[:, 0]):\n"
        "    z = z0 * (1 + s) / (1 - s)\n"
        "    print('Z', repr(f / 1e6), repr(z.real), repr(z.imag), repr(z0.real))\n";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before Python opens it.
    std::ofstream(folder_ / "read.py") << script;
    // Python's warnings on standard error are dropped. If the script itself fails, no marked lines
    // arrive, and the row count after the loop reports it.
    std::istringstream lines(OutputOf(std::string(kPython) + " " + (folder_ / "read.py").string() + " " +
                                 (folder_ / name).string() + " 2>/dev/null"));
    // The file leaves failed frequencies out, so its rows are matched against the solved ones
    // only, in the same order. The pointers stay good because checks_ is not changed in this test.
    std::vector<const FrequencyCheck*> solved;
    for (const FrequencyCheck& check : design.bands[0].frequencies) {
      if (check.ok()) solved.push_back(&check);
    }
    EXPECT_EQ(solved.size(), rank == 1 ? 4u : 11u);
    size_t row = 0;
    // scikit-rf says on standard output that it plots nothing without
    // matplotlib: only the lines the script marks are read.
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string mark;
      double mhz = 0, r = 0, x = 0, z0 = 0;
      // A line without the mark and four numbers is passed over without counting as a row.
      if (!(fields >> mark >> mhz >> r >> x >> z0) || mark != "Z") continue;
      ASSERT_LT(row, solved.size());
      EXPECT_NEAR(mhz, solved[row]->frequency_mhz, 1e-9);
      // The value has gone from impedance to S and back, so it is compared within a tolerance. For
      // example, 400 ohms on 450 gives S = -50 / 850 = -0.0588, and 450 x 0.9412 / 1.0588 is 400
      // again.
      EXPECT_NEAR(r, solved[row]->feed_r_ohm, 1e-6) << mhz;
      EXPECT_NEAR(x, solved[row]->feed_x_ohm, 1e-6) << mhz;
      EXPECT_EQ(z0, 450);
      ++row;
    }
    // Catches rows missing at the end, and an output with no rows at all, for which the loop above
    // compares nothing.
    EXPECT_EQ(row, solved.size());
  }
}

TEST_F(OutsideReaders, ScikitRfReadsOneFilePerBand) {
  if (!PythonHas("skrf")) GTEST_SKIP() << "python3-scikit-rf is not installed (make test installs it)";
  // Two bands a chart must not join: 28.0-29.7 and 50-54 MHz, three
  // frequencies each, the middle one of the second band failed.
  BandProblem problem = problem_;
  problem.bands = {Band{28.0, 29.7}, Band{50, 54}};
  DesignCheck design;
  design.bands.resize(2);
  const double mhz[2][3] = {{28.0, 28.85, 29.7}, {50, 52, 54}};
  for (size_t b = 0; b < 2; ++b) {
    for (size_t k = 0; k < 3; ++k) {
      FrequencyCheck check;
      check.frequency_mhz = mhz[b][k];
      // A different resistance at each point shows which rows came through: 400, 410, 420 on the
      // first band and 430, 440, 450 on the second. 440 belongs to the failed 52 MHz and must not
      // turn up.
      check.feed_r_ohm = 400 + 10 * static_cast<double>(3 * b + k);
      check.feed_x_ohm = -25 + static_cast<double>(b);
      if (b == 1 && k == 1) check.failure = "feed R -3.5 ohms";
      design.bands[b].frequencies.push_back(check);
    }
  }
  WorkingDirectory files(folder_);
  files.ReplaceFile(BandTouchstoneFileName(1, 1), BandTouchstoneText(design, 1, 1, problem, 600));
  files.ReplaceFile(BandTouchstoneFileName(1, 2), BandTouchstoneText(design, 1, 2, problem, 600));
  files.ReplaceFile(DesignTouchstoneFileName(1), DesignTouchstoneText(design, 1, problem, 600));
  // One line per file: the mark F, the file's name without its folder, then MHz:ohms pairs. Six
  // decimals hide the rounding of the way through S, so that whole lines can be compared as text.
  const std::string script =
      "import skrf, sys\n"
      "for name in sys.argv[1:]:\n"
      "    n = skrf.Network(name)\n"
      "    z = [z0 * (1 + s) / (1 - s) for s, z0 in zip(n.s[:, 0, 0], n.z0[:, 0])]\n"
      "    print('F', name.split('/')[-1], ' '.join('%.6f:%.6f' % (f / 1e6, v.real) for f, v in zip(n.f, z)))\n";
  std::ofstream(folder_ / "read.py") << script;
  // The names are spelled out here instead of being asked from the functions above, so the test
  // also holds them fixed: the rank, then the band's number if the file is for one band.
  const std::string output = OutputOf(std::string(kPython) + " " + (folder_ / "read.py").string() + " " +
                                      (folder_ / "SV_OPT11.S1P").string() + " " + (folder_ / "SV_OPT12.S1P").string() +
                                      " " + (folder_ / "SV_OPT1.S1P").string() + " 2>/dev/null");
  // The line end is part of the text looked for: a further point from the other band would break
  // the match.
  EXPECT_NE(output.find("F SV_OPT11.S1P 28.000000:400.000000 28.850000:410.000000 29.700000:420.000000\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("F SV_OPT12.S1P 50.000000:430.000000 54.000000:450.000000\n"), std::string::npos) << output;
  EXPECT_NE(output.find("F SV_OPT1.S1P 28.000000:400.000000 28.850000:410.000000 29.700000:420.000000 "
                        "50.000000:430.000000 54.000000:450.000000\n"),
            std::string::npos)
      << "the design's file stays as it was: " << output;
}

TEST_F(OutsideReaders, PythonCsvReadsTheRows) {
  if (!PythonHas("csv")) GTEST_SKIP() << "no Debian python3";
  std::vector<OptCsvRow> rows;
  for (size_t d = 0; d < checks_.size(); ++d) {
    for (const FrequencyCheck& check : checks_[d].bands[0].frequencies) {
      // The row's index is the vector's size before the push, so even rows have their wires read
      // and odd ones do not. The made-up figures, such as 56.75 and 3.875, are exact in binary and
      // can be compared for equality.
      rows.push_back(OptCsvRow{static_cast<int>(d) + 1, 1, check.frequency_mhz, check.ok(), check.feed_r_ohm,
                               check.feed_x_ohm, check.swr, check.wanted_gain_dbi, check.lobe.TakeoffDeg(), -1.25,
                               check.front_to_back_db, rows.size() % 2 == 0, 283.5 + d, 56.75, 43.25, 3.875});
    }
  }
  WorkingDirectory(folder_).ReplaceFile("SV_OPT.CSV", OptCsvText(rows));
  // newline='' leaves the line ends to the csv module, and strict makes it raise an error on
  // malformed input. An empty cell is printed as a dash; otherwise splitting at blanks would lose
  // it and shift the later fields.
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    rows = list(csv.DictReader(f, strict=True))\n"
      "for r in rows:\n"
      "    print(r['rank'], r['band'], r['frequency_mhz'], r['status'], r['feed_r_ohm'] or '-', r['feed_x_ohm'] or '-',\n"
      "          r['swr'] or '-', r['wanted_gain_dbi'] or '-', r['takeoff_deg'] or '-', r['model_wanted_gain_dbi'],\n"
      "          r['front_to_back_db'] or '-', r['termination_w_per_kw'] or '-', r['termination_loss_percent'] or '-',\n"
      "          r['efficiency_percent'] or '-', r['leg_current_ratio'] or '-', len(r), list(r)[10:] == ['front_to_back_db',\n"
      "          'termination_w_per_kw', 'termination_loss_percent', 'efficiency_percent', 'leg_current_ratio'])\n";
  std::ofstream(folder_ / "read.py") << script;
  std::istringstream lines(
      OutputOf(std::string(kPython) + " " + (folder_ / "read.py").string() + " " + (folder_ / "SV_OPT.CSV").string()));
  size_t row = 0;
  for (std::string line; std::getline(lines, line); ++row) {
    ASSERT_LT(row, rows.size());
    std::istringstream fields(line);
    std::string rank, band, frequency, status, r, x, swr, wanted, takeoff, model, front_to_back, w_per_kw, loss,
        efficiency, ratio, last_columns;
    int field_count = 0;
    fields >> rank >> band >> frequency >> status >> r >> x >> swr >> wanted >> takeoff >> model >> front_to_back >>
        w_per_kw >> loss >> efficiency >> ratio >> field_count >> last_columns;
    EXPECT_EQ(field_count, 15) << line;
    EXPECT_EQ(last_columns, "True") << "the new columns last, in their order";
    EXPECT_EQ(std::stoi(rank), rows[row].rank);
    EXPECT_NEAR(std::stod(frequency), rows[row].frequency_mhz, 1e-9);
    EXPECT_EQ(status, rows[row].ok ? "ok" : "failed");
    // Filled on failed rows too: this gain is the model's and does not depend on the solver.
    EXPECT_EQ(std::stod(model), -1.25);
    if (rows[row].ok) {
      // Equality, with no tolerance: the file must carry enough digits for the same double to be
      // read back.
      EXPECT_EQ(std::stod(r), rows[row].feed_r_ohm);
      EXPECT_EQ(std::stod(x), rows[row].feed_x_ohm);
      EXPECT_EQ(std::stod(swr), rows[row].swr);
      EXPECT_EQ(std::stod(wanted), rows[row].wanted_gain_dbi);
      EXPECT_EQ(std::stoi(takeoff), rows[row].takeoff_deg);
      EXPECT_EQ(std::stod(front_to_back), rows[row].front_to_back_db);
      if (rows[row].wires) {
        EXPECT_EQ(std::stod(w_per_kw), rows[row].termination_w_per_kw);
        EXPECT_EQ(std::stod(loss), 56.75);
        EXPECT_EQ(std::stod(efficiency), 43.25);
        EXPECT_EQ(std::stod(ratio), 3.875);
      } else {
        EXPECT_EQ(w_per_kw + loss + efficiency + ratio, "----") << "wires not read: their columns empty";
      }
    } else {
      // Ten empty cells, the four wire columns among them. They must be empty even on a failed row
      // whose wires flag is set.
      EXPECT_EQ(r + x + swr + wanted + takeoff + front_to_back + w_per_kw + loss + efficiency + ratio, "----------")
          << "a failed row leaves NEC-2's numbers empty";
    }
  }
  EXPECT_EQ(row, rows.size());
}

TEST_F(OutsideReaders, PythonCsvReadsTheMatchRows) {
  if (!PythonHas("csv")) GTEST_SKIP() << "no Debian python3";
  std::vector<MatchCsvRow> rows;
  for (size_t d = 0; d < checks_.size(); ++d) {
    MatchCsvRow row;
    row.design = Design{90, 170, 30.5, 30};
    // 600 ohms for the first row and 450 for the second. Layout, flags and outcome differ as well,
    // so a mix-up of rows or columns shows.
    row.termination_ohm = 600 - 150.0 * d;
    row.layout = d == 0 ? LoadLayout::kLegEnd : LoadLayout::kGround;
    row.model_merit_dbi = 5.125;
    row.summary = SummariseMatch(checks_[d]);
    row.on_front = d == 1;
    row.recommended = d == 1;
    rows.push_back(row);
  }
  // A reason with a comma and a quote: quoted as RFC 4180 quotes it.
  MatchCsvRow odd = rows[0];
  odd.summary.failure = "band 1, 1.8 MHz: \"NEC-2\" failed";
  rows.push_back(odd);
  ASSERT_FALSE(rows[0].summary.ok()) << "Debian's answers fail";
  ASSERT_TRUE(rows[1].summary.ok()) << rows[1].summary.failure;
  WorkingDirectory(folder_).ReplaceFile("SV_MATCH.CSV", MatchCsvText(rows));
  // The cells are joined with a bar, which none of the texts written here contains; commas do
  // occur in the failure reasons.
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    reader = csv.reader(f, strict=True)\n"
      "    print('|'.join(next(reader)))\n"
      "    for r in reader:\n"
      "        print('|'.join(r))\n";
  std::ofstream(folder_ / "read.py") << script;
  std::istringstream lines(
      OutputOf(std::string(kPython) + " " + (folder_ / "read.py").string() + " " + (folder_ / "SV_MATCH.CSV").string()));
  std::vector<std::vector<std::string>> read;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '|');) fields.push_back(cell);
    // getline gives no last cell when a line ends in the separator: "a|b|" yields only a and b.
    // The empty third cell is added here.
    if (!line.empty() && line.back() == '|') fields.push_back("");
    read.push_back(fields);
  }
  // The header and three rows. A reason that broke over two lines would raise the count.
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0], (std::vector<std::string>{"apex_deg", "leg_m", "feed_height_m", "term_height_m", "termination_ohm",
                                               "layout", "model_merit_dbi", "nec_merit_dbi", "worst_swr", "worst_swr_50",
                                               "balun_ratio", "worst_front_to_back_db", "termination_loss_percent",
                                               "status", "on_front", "recommended"}));
  const MatchSummary& sound = rows[1].summary;
  // Six empty cells follow the model's merit, one for each figure a failed check does not have.
  // The reason itself holds a comma, so it stays one cell only if it was quoted.
  EXPECT_EQ(read[1], (std::vector<std::string>{"90", "170", "30.5", "30", "600", "E", "5.125", "", "", "", "", "", "",
                                               rows[0].summary.failure, "0", "0"}));
  ASSERT_EQ(read[2].size(), 16u);
  EXPECT_EQ(read[2][4], "450");
  EXPECT_EQ(read[2][5], "G");
  EXPECT_EQ(std::stod(read[2][7]), sound.nec_merit_dbi);
  EXPECT_EQ(std::stod(read[2][8]), sound.worst_swr);
  EXPECT_EQ(std::stod(read[2][9]), sound.balun.worst_swr_50);
  EXPECT_EQ(std::stoi(read[2][10]), sound.balun.ratio);
  EXPECT_EQ(std::stod(read[2][11]), sound.worst_front_to_back_db);
  EXPECT_EQ(read[2][12], "") << "no currents in the stored report: no share";
  EXPECT_EQ(read[2][13], "ok");
  // Both flags at once: "1" and "1" joined.
  EXPECT_EQ(read[2][14] + read[2][15], "11");
  // In the file the inner quotes are doubled, as in ""NEC-2"", and the cell stands in quotes. The
  // reader must undo both and return the reason unchanged.
  EXPECT_EQ(read[3][13], odd.summary.failure);
}

}  // namespace
}  // namespace sv
