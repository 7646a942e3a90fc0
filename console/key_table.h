#pragma once
// The keys of one screen in one table: each key's characters, its words on
// the screen's key lines, its lines in the program's usage and its action.
// The table reads the keys, dispatches them (a key the screen does not
// offer now beeps), prints the key lines and gives the usage's key list, so
// that the four cannot disagree. A screen adds a key by adding an entry.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"

namespace sv {

// What an action did, and so what the table does next.
enum class KeyDone {
  kShowAgain,  // the screen is drawn again, then the next key
  kBeep,       // the key means nothing now: a beep, the next key
  kLeave,      // the screen is left
};

// `Screen` is what the actions work on (the screen's state).
template <class Screen>
struct ScreenKey {
  std::string keys;        // the characters that press it, letters upper case
  std::string usage_keys;  // the key as the usage names it ("1 .. 6", "Esc, Q")
  std::string usage;       // its words in the usage, lines split by '\n'
  int key_line = 0;        // which key line shows its label
  // Its words on the key line, now ("1-2: band chart"); empty: not shown.
  std::function<std::string(const Screen&)> label;
  // Whether the screen offers `key` now (nothing: always).
  std::function<bool(const Screen&, char key)> offered;
  std::function<KeyDone(Machine&, Screen&, char key)> act;
};

template <class Screen>
using KeyTable = std::vector<ScreenKey<Screen>>;

// The key as the tables compare it: letters upper case, 0 for an extended
// key.
inline char TableKeyOf(const Key& key) {
  if (key.extended()) return 0;
  const char c = key.character;
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Key line `line` now: the labels of its keys, in the table's order,
// joined by `separator`.
template <class Screen>
std::string KeyLine(const KeyTable<Screen>& table, const Screen& screen, int line, std::string_view separator) {
  std::string text;
  for (const ScreenKey<Screen>& key : table) {
    if (key.key_line != line || !key.label) continue;
    const std::string label = key.label(screen);
    if (label.empty()) continue;
    if (!text.empty()) text += separator;
    text += label;
  }
  return text;
}

// The usage's key list: "  P         the best design's ..." with the words
// from column 13, their further lines indented as far.
template <class Screen>
std::string KeyUsage(const KeyTable<Screen>& table) {
  constexpr size_t kWordsColumn = 12;
  std::string text;
  for (const ScreenKey<Screen>& key : table) {
    if (key.usage.empty()) continue;
    std::string first = "  " + key.usage_keys;
    first.resize(std::max(kWordsColumn, first.size() + 1), ' ');
    std::string_view words = key.usage;
    bool first_line = true;
    while (!words.empty()) {
      const size_t end = words.find('\n');
      const std::string_view line = words.substr(0, end);
      text += (first_line ? first : std::string(kWordsColumn, ' ')) + std::string(line) + "\n";
      first_line = false;
      words = end == std::string_view::npos ? std::string_view{} : words.substr(end + 1);
    }
  }
  return text;
}

// The entry that `key` presses now, or nothing.
template <class Screen>
const ScreenKey<Screen>* OfferedKey(const KeyTable<Screen>& table, const Screen& screen, char key) {
  if (key == 0) return nullptr;
  for (const ScreenKey<Screen>& entry : table) {
    if (entry.keys.find(key) != std::string::npos && (!entry.offered || entry.offered(screen, key))) return &entry;
  }
  return nullptr;
}

// Read keys and act on them until an action leaves; `show` draws the
// screen again after an action asks for it.
template <class Screen>
void RunKeyTable(Machine& machine, const KeyTable<Screen>& table, Screen& screen,
                 const std::function<void()>& show) {
  for (;;) {
    const char key = TableKeyOf(WaitAndReadKey(machine));
    const ScreenKey<Screen>* entry = OfferedKey(table, screen, key);
    const KeyDone done = entry ? entry->act(machine, screen, key) : KeyDone::kBeep;
    if (done == KeyDone::kLeave) return;
    if (done == KeyDone::kBeep) {
      Beep(machine);
      continue;
    }
    show();
  }
}

}  // namespace sv
