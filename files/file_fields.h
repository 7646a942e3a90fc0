#pragma once
// The field syntax of the suite's data and configuration files (the XY data
// file, "HDWRE.CFG", "POL_PLOT.CFG"), shared by every reader of them.
//
// Number field: blanks before it are skipped; it ends at a comma, a blank,
// CR or LF, or after 255 characters. Text field: blanks before it are
// skipped; a double quote starts text that runs to the next double quote,
// otherwise the text runs to the first comma, CR or LF; at most 255
// characters. After either field, blanks and tabs are skipped and one comma
// or one line end (CR followed by any LFs, or a lone LF) is consumed; any
// other character starts the next field. A Ctrl-Z ends the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
inline constexpr size_t kMaxFieldLength = 255;

// The value of a number field's text: an optional sign, digits with an
// optional point (".65" allowed), an optional exponent (E, e, D or d, an
// optional sign, digits); reading stops at the first character that does not
// fit, and text that does not begin with a number reads as 0. A leading "%"
// (the overflow marker of the writers' field masks) is skipped, so that
// "%1000.000" reads as 1000. A value beyond the double range is the fatal
// "overflow"; one too small for it reads as 0. `file_name` names the file in
// that report.
double NumberFromText(std::string_view text, std::string_view file_name);

// Reads fields one after another from the text of one file. Reading a field
// when nothing but blanks is left is the fatal "input past end".
class FieldReader {
 public:
  // `content` is the whole file; everything from the first Ctrl-Z on is
  // ignored. Both views must outlive the reader.
  FieldReader(std::string_view content, std::string_view file_name);

  double ReadNumber();
  // A number field rounded to the nearest integer, halves to even, into 16
  // bits (fatal "overflow" outside them).
  int ReadInteger();
  // Pass over a number field without converting it.
  void SkipNumber();
  std::string ReadText();

  // Nothing but blanks, tabs, CR and LF is left: the data are over.
  bool OnlyBlankRest() const;

 private:
  std::string_view NumberFieldText();
  void SkipLeadingBlanks();
  void EndField();
  [[noreturn]] void FailPastEnd() const;

  std::string_view content_;
  std::string_view file_name_;
  size_t position_ = 0;
  // One past the last character that is not a blank, tab, CR or LF.
  size_t data_end_ = 0;
};

}  // namespace sv
