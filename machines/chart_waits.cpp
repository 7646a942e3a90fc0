/*
 * Saves a chart once per key wait, recognising a repeated wait by the key flag and the change
 * count of the last save.
 */
#include "machines/chart_waits.h"

namespace sv {

std::string ChartWaits::AtKeyWait() {
  if (!graphics_.graphics_on() || !snapshots_.enabled()) return std::string();
  if (!key_taken_ && saved_change_count_ == graphics_.change_count()) return std::string();
  std::string saved = snapshots_.Write(graphics_);
  // Updated only after Write returns; if it throws, the wait still counts as unsaved.
  key_taken_ = false;
  saved_change_count_ = graphics_.change_count();
  return saved;
}

std::string ChartLine(const Framebuffer& graphics, const std::string& saved_file) {
  std::string line = "[chart: mode " + std::to_string(graphics.mode()) + ", " +
                     std::to_string(graphics.width()) + " x " + std::to_string(graphics.height());
  if (!saved_file.empty()) line += ", saved " + saved_file;
  return line + "]";
}

}  // namespace sv
