/*
 * Turns a keyboard's state into colon-separated text and back. IdentityOf supplies the numbers
 * that PipeHandOverText writes before the state and that ParsePipeHandOver compares before it
 * reads the state. The hand-back text holds the two state fields alone, written and read by the
 * same helpers as in the longer form. A parser gives nothing as soon as a field is out of form.
 */
#include "pipe/pipe_hand_over.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <vector>

namespace sv {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Empty fields are kept: "c::-" gives three and an empty text gives one, so a stray colon changes
// the count that the callers check.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t colon = text.find(':', start);
    // At the last field colon is npos; the length is then larger than what is left, and substr
    // stops at the end.
    fields.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) return fields;
    start = colon + 1;
  }
}

// Decimal digits only (no sign, no blanks), at most 20 of them, no leading
// zero unless the number is 0, and the whole field used.
template <typename Number>
bool ParseDecimalField(std::string_view field, Number& value) {
  if (field.empty() || field.size() > 20) return false;
  if (field.size() > 1 && field[0] == '0') return false;
  for (char character : field) {
    if (character < '0' || character > '9') return false;
  }
  // Twenty digits can still be too large for Number; from_chars then reports an error and the
  // field is refused.
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

// Lower case only, as StateFields writes it: "0d" is read, "0D" is not.
int HexValue(char character) {
  for (int value = 0; value < 16; ++value) {
    if (kHexDigits[value] == character) return value;
  }
  return -1;
}

// The two fields of the keyboard's state: "<c|->:<xx|->".
std::string StateFields(const PipeHandOver& state) {
  std::string text = state.after_cr ? "c:" : "-:";
  if (state.held_key) {
    // Unsigned, so that a byte above 127 does not index below the digits: 0xE4 gives 14 and 4,
    // "e4".
    auto byte = static_cast<unsigned char>(state.held_key->character);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 15];
  } else {
    text += "-";
  }
  return text;
}

// A "-" leaves its member as it was, so `state` must come in fresh; after a false it may be half
// filled.
bool ParseStateFields(std::string_view after_cr, std::string_view held_key, PipeHandOver& state) {
  if (after_cr == "c") {
    state.after_cr = true;
  } else if (after_cr != "-") {
    return false;
  }
  if (held_key.size() == 2) {
    int high = HexValue(held_key[0]);
    int low = HexValue(held_key[1]);
    if (high < 0 || low < 0) return false;
    state.held_key = Key{static_cast<char>(high * 16 + low), 0};
  } else if (held_key != "-") {
    return false;
  }
  return true;
}

constexpr int kLowestHandBackFd = 3;
constexpr int kHighestHandBackFd = 1023;

}  // namespace

std::optional<PipeIdentity> IdentityOf(int input_fd) {
  struct stat status {};
  if (::fstat(input_fd, &status) != 0) return std::nullopt;
  return PipeIdentity{static_cast<long long>(::getpid()), static_cast<unsigned long long>(status.st_dev),
                      static_cast<unsigned long long>(status.st_ino), static_cast<long long>(::getppid())};
}

std::string PipeHandOverText(const PipeHandOver& hand_over, const PipeIdentity& identity) {
  std::string text = std::to_string(identity.process_id) + ":" + std::to_string(identity.device) + ":" +
                     std::to_string(identity.inode) + ":" + StateFields(hand_over);
  if (hand_over.hand_back_fd) text += ":" + std::to_string(*hand_over.hand_back_fd);
  return text;
}

std::optional<PipeHandOver> ParsePipeHandOver(std::string_view text, const PipeIdentity& identity) {
  // The longest valid text is shorter: three numbers of 20 digits, three state characters, a
  // four-digit descriptor and five colons make 72.
  if (text.size() > 100) return std::nullopt;
  std::vector<std::string_view> fields = SplitFields(text);
  if (fields.size() != 5 && fields.size() != 6) return std::nullopt;
  const bool child = fields.size() == 6;
  long long process_id = 0;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  if (!ParseDecimalField(fields[0], process_id) || !ParseDecimalField(fields[1], device) ||
      !ParseDecimalField(fields[2], inode)) {
    return std::nullopt;
  }
  // The caller wrote its own process id, which the child sees as its parent's. If the caller has
  // ended, the child has another parent and the text no longer matches.
  const long long expected_process = child ? identity.parent_process_id : identity.process_id;
  if (process_id != expected_process || device != identity.device || inode != identity.inode) {
    return std::nullopt;
  }
  PipeHandOver hand_over;
  if (!ParseStateFields(fields[3], fields[4], hand_over)) return std::nullopt;
  if (child) {
    int fd = 0;
    if (!ParseDecimalField(fields[5], fd) || fd < kLowestHandBackFd || fd > kHighestHandBackFd) return std::nullopt;
    hand_over.hand_back_fd = fd;
  }
  return hand_over;
}

std::string PipeHandBackText(const PipeHandOver& state) { return StateFields(state); }

std::optional<PipeHandOver> ParsePipeHandBack(std::string_view text) {
  std::vector<std::string_view> fields = SplitFields(text);
  PipeHandOver state;
  if (fields.size() != 2 || !ParseStateFields(fields[0], fields[1], state)) return std::nullopt;
  return state;
}

}  // namespace sv
