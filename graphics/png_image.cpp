#include "graphics/png_image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <numeric>

#include "console/fatal_error.h"
#include "graphics/palette.h"

namespace sv {
namespace {

// libpng reports failure through these callbacks and a longjmp back into
// EncodePng; nothing on the way owns a C++ object.
struct EncoderFailure {
  char message[160] = "";
  bool out_of_memory = false;
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<EncoderFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    static_cast<EncoderFailure*>(png_get_error_ptr(png))->out_of_memory = true;
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// Pixels per unit in x and y so that width x height pixels cover a 4:3
// picture: a pixel is (4 / width) : (3 / height) wide to high.
void SetFourToThreeAspect(png_structp png, png_infop info, int width, int height) {
  unsigned long x_per_unit = 3ul * static_cast<unsigned long>(width);
  unsigned long y_per_unit = 4ul * static_cast<unsigned long>(height);
  unsigned long common = std::gcd(x_per_unit, y_per_unit);
  png_set_pHYs(png, info, static_cast<png_uint_32>(x_per_unit / common),
               static_cast<png_uint_32>(y_per_unit / common), PNG_RESOLUTION_UNKNOWN);
}

// Everything that can fail inside libpng, in a frame that holds no C++
// object, so the longjmp of a failure skips no destructor. False on failure.
bool RunEncoder(png_structp png, png_infop info, const Framebuffer& framebuffer,
                const png_color* table, int table_size, std::string* png_bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int width = framebuffer.width();
  const int height = framebuffer.height();
  const uint8_t* pixels = framebuffer.pixels().data();
  png_set_write_fn(png, png_bytes, AppendToString, FlushNothing);
  // Charts are long runs of one colour: run-length deflate on unfiltered
  // rows is both the fastest setting and about as small as any.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_set_PLTE(png, info, table, table_size);
  SetFourToThreeAspect(png, info, width, height);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // libpng only reads the row; its interface is not const-correct.
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string EncodePng(const Framebuffer& framebuffer) {
  if (!framebuffer.graphics_on() || framebuffer.width() <= 0 || framebuffer.height() <= 0 ||
      framebuffer.pixels().size() !=
          static_cast<size_t>(framebuffer.width()) * static_cast<size_t>(framebuffer.height())) {
    Fail(kIllegalFunctionCall, "no graphics screen to save as PNG");
  }
  const std::vector<uint8_t>& pixels = framebuffer.pixels();

  // A colour table as long as the largest pixel value in use needs.
  const ShownColours shown = ShownPalette(framebuffer);
  const int table_size = *std::max_element(pixels.begin(), pixels.end()) + 1;
  png_color table[256];
  for (int value = 0; value < table_size; ++value) {
    const Rgb& colour = shown[static_cast<size_t>(value)];
    table[value] = png_color{colour.red, colour.green, colour.blue};
  }

  std::string png_bytes;
  png_bytes.reserve(16384);
  EncoderFailure failure;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, IgnorePngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    Fail(kOutOfMemory, "out of memory encoding a PNG");
  }
  const bool encoded = RunEncoder(png, info, framebuffer, table, table_size, &png_bytes);
  png_destroy_write_struct(&png, &info);
  if (!encoded) {
    if (failure.out_of_memory) Fail(kOutOfMemory, "out of memory encoding a PNG");
    Fail(kInternalError, std::string("PNG encoder: ") + failure.message);
  }
  return png_bytes;
}

}  // namespace sv
