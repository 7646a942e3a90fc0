#pragma once
// The suite's one failure type. Anything that cannot go on (a missing file,
// reading past the end of input, an argument a primitive rejects, an
// undefined arithmetic result) throws FatalError; only main() and the test
// machine catch it. The report reads "Error <number> (<what failed>)" and the
// exit status is the error number.
#include <stdexcept>
#include <string>

namespace sv {

// Error numbers of the suite's report.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,  // an argument out of range, a line in text mode, a bad mode
  kOverflow = 6,             // a real too large for a 16-bit integer
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kInternalError = 51,       // an exception no routine of the suite raised
  kFileNotFound = 53,
  kDiskFull = 61,
  kDeviceIoError = 57,       // the terminal or a standard stream failed
  kInputPastEnd = 62,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
};

class FatalError : public std::runtime_error {
 public:
  FatalError(int error_number, std::string what_failed);
  int error_number() const { return error_number_; }
  const std::string& what_failed() const { return what_failed_; }
  // "Error 53 (file not found: HDWRE.CFG)"; "Error 53" when nothing is known.
  std::string ReportText() const;
  // A line shown under the report that says how to put things right (empty:
  // none).
  const std::string& advice() const { return advice_; }
  // The same failure with `advice` under its report.
  FatalError WithAdvice(std::string advice) const;

 private:
  int error_number_;
  std::string what_failed_;
  std::string advice_;
};

[[noreturn]] void Fail(int error_number, std::string what_failed);

}  // namespace sv
