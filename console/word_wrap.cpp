#include "console/word_wrap.h"

#include <algorithm>

namespace sv {
namespace {

// Where to cut a word longer than `width`: after its last "/" within the
// width, or at the width itself.
size_t CutOfLongWord(std::string_view word, size_t width) {
  const size_t slash = word.substr(0, width).find_last_of('/');
  return slash == std::string_view::npos || slash == 0 ? width : slash + 1;
}

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, size_t width) {
  width = std::max<size_t>(width, 1);
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    // The blanks before the word, as typed (a double blank stays double).
    size_t blanks_before = 0;
    if (!line.empty()) {
      const size_t word_start = at - word.size();
      const size_t previous_end = text.find_last_not_of(' ', word_start - 1) + 1;
      blanks_before = word_start - previous_end;
    }
    if (!line.empty() && line.size() + blanks_before + word.size() <= width) {
      line.append(blanks_before, ' ');
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    while (word.size() > width) {
      const size_t cut = CutOfLongWord(word, width);
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
    line = std::string(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace sv
