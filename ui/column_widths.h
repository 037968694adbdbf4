// The workbench's column widths as they are kept (in pixels at 96 DPI, so that a width saved on
// one screen reads the same on another) and as a window of some DPI draws them.
#pragma once

namespace orvalis::ui {

inline constexpr int kKeptDpi = 96;

// Rounded to the nearest pixel, halves away from zero: a width kept and read back at the same
// DPI is the width it was.
constexpr int scaledWidth(int width, int fromDpi, int toDpi) {
  if (fromDpi <= 0 || toDpi <= 0) return width;
  const long long scaled = static_cast<long long>(width) * toDpi;
  return static_cast<int>((scaled + (scaled >= 0 ? fromDpi / 2 : -fromDpi / 2)) / fromDpi);
}

// A kept width as a window of that DPI draws it, and back.
constexpr int columnPixels(int keptWidth, int dpi) { return scaledWidth(keptWidth, kKeptDpi, dpi); }
constexpr int keptColumnWidth(int pixels, int dpi) { return scaledWidth(pixels, dpi, kKeptDpi); }

}  // namespace orvalis::ui
