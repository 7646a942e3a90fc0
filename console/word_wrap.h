#pragma once
// Breaking a report or a notice into lines of a given width at the blanks
// between words, so that no word and no number is split across two lines.
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The lines of `text` at most `width` characters each (width at least 1).
// Lines break at blanks, which are dropped at the break; a word longer than
// a whole line (a long path) breaks after its last "/" that fits, and only
// a word without one is cut at the width. Text without blanks that fits is
// one line; an empty text is no line at all.
std::vector<std::string> WrapWords(std::string_view text, size_t width);

}  // namespace sv
