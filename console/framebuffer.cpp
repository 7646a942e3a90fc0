/*
 * Switches the screen mode, dropping the old pixels and shapes together.
 */
#include "console/framebuffer.h"

namespace sv {

void Framebuffer::Reset(int mode, int width, int height, int colour_count) {
  mode_ = mode;
  width_ = width;
  height_ = height;
  colour_count_ = colour_count;
  // 16 colours give 15; a count of 0 stays 0 instead of wrapping to 255.
  foreground_ = static_cast<uint8_t>(colour_count > 0 ? colour_count - 1 : 0);
  background_ = 0;
  drawing_.Clear();
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  ++change_count_;
}

}  // namespace sv
