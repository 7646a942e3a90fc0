/*
 * Builds the exception that carries a failure's number, cause and optional advice, and throws it
 * through Fail.
 */
#include "console/fatal_error.h"

namespace sv {

// The base is initialised first, so what() copies what_failed before the member takes it by move.
FatalError::FatalError(int error_number, std::string what_failed)
    : std::runtime_error("Error " + std::to_string(error_number) + " (" + what_failed + ")"),
      error_number_(error_number),
      what_failed_(std::move(what_failed)) {}

std::string FatalError::ReportText() const {
  std::string text = "Error " + std::to_string(error_number_);
  if (!what_failed_.empty()) text += " (" + what_failed_ + ")";
  return text;
}

FatalError FatalError::WithAdvice(std::string advice) const {
  FatalError advised = *this;
  advised.advice_ = std::move(advice);
  return advised;
}

void Fail(int error_number, std::string what_failed) {
  throw FatalError(error_number, std::move(what_failed));
}

}  // namespace sv
