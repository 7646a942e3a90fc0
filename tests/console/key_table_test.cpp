// One screen's key table: the key lines and the usage built from it, and
// its dispatch on the test machine (keys not offered beep, letters are
// taken in either case, an action decides whether the screen is drawn
// again or left).
#include "console/key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/test_machine.h"

namespace sv {
namespace {

struct Counter {
  int items = 1;
  std::string pressed;
};

KeyTable<Counter> CounterKeys() {
  return {
      {"AB", "A, B", "adds an item\nand says so", 0, [](const Counter&) { return std::string("A, B: add"); }, nullptr,
       [](Machine&, Counter& c, char key) {
         ++c.items;
         c.pressed += key;
         return KeyDone::kShowAgain;
       }},
      {"N", "N", "the next item (with two or more)", 0,
       [](const Counter& c) { return c.items > 1 ? std::string("N: next") : ""; },
       [](const Counter& c, char) { return c.items > 1; },
       [](Machine&, Counter& c, char key) {
         c.pressed += key;
         return KeyDone::kBeep;
       }},
      {"L", "Long key names", "one blank at least", 1, nullptr, nullptr,
       [](Machine&, Counter&, char) { return KeyDone::kShowAgain; }},
      {std::string(1, kEscapeKey) + "Q", "Esc, Q", "the end", 1, [](const Counter&) { return std::string("Esc, Q: end"); },
       nullptr, [](Machine&, Counter&, char) { return KeyDone::kLeave; }},
  };
}

TEST(KeyTable, KeyLinesShowTheLabelsOfTheirLineThatAreOfferedNow) {
  const KeyTable<Counter> keys = CounterKeys();
  EXPECT_EQ(KeyLine(keys, Counter{1, ""}, 0, "  "), "A, B: add");
  EXPECT_EQ(KeyLine(keys, Counter{2, ""}, 0, "  "), "A, B: add  N: next");
  EXPECT_EQ(KeyLine(keys, Counter{2, ""}, 1, "   "), "Esc, Q: end");
  EXPECT_EQ(KeyLine(keys, Counter{2, ""}, 2, " "), "");
}

TEST(KeyTable, UsageListsEveryKeyWithItsWordsInOneColumn) {
  EXPECT_EQ(KeyUsage(CounterKeys()),
            "  A, B      adds an item\n"
            "            and says so\n"
            "  N         the next item (with two or more)\n"
            "  Long key names one blank at least\n"
            "  Esc, Q    the end\n");
}

TEST(KeyTable, DispatchBeepsForWhatIsNotOfferedAndEndsWhereAnActionLeaves) {
  struct Case {
    const char* keys;
    int beeps;
    int shown;
    const char* pressed;
  } cases[] = {
      {"q", 0, 0, ""},
      {"\x1b", 0, 0, ""},
      {"aBq", 0, 2, "AB"},
      {"nq", 1, 0, ""},      // one item: N is not offered
      {"anq", 1, 1, "AN"},   // two items: N is pressed, and its action beeps
      {"x7 \rq", 4, 0, ""},  // keys of no entry
  };
  for (const Case& c : cases) {
    TestMachine test;
    test.Type(c.keys);
    Counter counter;
    int shown = 0;
    ASSERT_FALSE(test.Run([&](Machine& machine) {
      RunKeyTable(machine, CounterKeys(), counter, [&] { ++shown; });
    })) << c.keys;
    EXPECT_EQ(test.beep_count(), c.beeps) << c.keys;
    EXPECT_EQ(shown, c.shown) << c.keys;
    EXPECT_EQ(counter.pressed, c.pressed) << c.keys;
    EXPECT_EQ(test.keys_left(), 0u) << c.keys;
  }
}

TEST(KeyTable, AnExtendedKeyPressesNoEntry) {
  TestMachine test;
  test.PressExtended(kScanUp);
  test.Type("q");
  Counter counter;
  KeyTable<Counter> keys = CounterKeys();
  keys[0].keys += std::string(1, '\0');  // even an entry that names the character 0
  ASSERT_FALSE(test.Run([&](Machine& machine) { RunKeyTable(machine, keys, counter, [] {}); }));
  EXPECT_EQ(counter.pressed, "");
}

}  // namespace
}  // namespace sv
