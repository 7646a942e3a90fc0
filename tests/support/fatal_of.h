#pragma once
// The fatal error an action ends with, if any.
#include <functional>
#include <optional>

#include "console/fatal_error.h"

namespace sv::testing_support {

inline std::optional<FatalError> FatalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace sv::testing_support
