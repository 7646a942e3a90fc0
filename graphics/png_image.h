#pragma once
// A framebuffer as a PNG file: the picture as it is shown (the colours of
// graphics/palette.h), one PNG pixel per framebuffer pixel, so a 640 x 350
// chart is a 640 x 350 image. The image is stored with a colour table (one
// entry per pixel value in use), so the pixels go to the encoder unchanged.
// A pHYs chunk gives the pixel aspect with which the whole picture shows at
// the 4:3 of the original screens (640 x 350 pixels are 35:48 wide:high);
// viewers that ignore it show the pixels square.
#include <string>

#include "console/framebuffer.h"

namespace sv {

// The PNG file's bytes. A framebuffer without pixels (text mode) is the
// fatal "illegal function call": there is no picture to save.
std::string EncodePng(const Framebuffer& framebuffer);

}  // namespace sv
