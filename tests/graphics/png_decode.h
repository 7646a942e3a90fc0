#pragma once
// Reading a PNG back for the tests, with libpng's own decoder.
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sv::testing_support {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row after row
  // The pHYs chunk's pixels per unit in x and y, when there is one.
  std::optional<std::pair<uint32_t, uint32_t>> pixels_per_unit;
};

// Nothing when libpng does not accept the bytes as a PNG.
inline std::optional<DecodedPng> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  DecodedPng decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The chunk's 4-byte length, "pHYs", then x and y per unit, big-endian.
  size_t at = bytes.find("pHYs");
  if (at != std::string::npos && at + 12 <= bytes.size()) {
    auto word = [&](size_t from) {
      uint32_t value = 0;
      for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[from + i]);
      return value;
    };
    decoded.pixels_per_unit = std::make_pair(word(at + 4), word(at + 8));
  }
  return decoded;
}

}  // namespace sv::testing_support
