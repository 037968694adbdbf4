/*
 * Photographs a window by copying its rectangle from the screen and writing the pixels as an
 * uncompressed 24-bit bitmap. saveScreenshot captures again and again, passing each capture to
 * childIsDrawn through EnumChildWindows, until every visible control with a text shows a dark
 * pixel or the deadline passes. The same buffer of bottom-up, padded rows goes from GetDIBits to
 * that check and then to the file, so all three steps must agree on the row length that rowBytes
 * gives.
 */
#include "screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

// Rows of a bitmap are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 +
// 3) & ~3 gives 16.
int rowBytes(int width) { return (width * 3 + 3) & ~3; }

bool writeBitmap(const std::wstring& path, int width, int height, const std::vector<BYTE>& rows) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, since a 24-bit bitmap needs no colour table.
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + static_cast<DWORD>(rows.size());

  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, &header, sizeof header, &written, nullptr) &&
            WriteFile(file, &info, sizeof info, &written, nullptr) &&
            WriteFile(file, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
  CloseHandle(file);
  return ok;
}


// The window's area of the screen as 24-bit bottom-up rows.
std::vector<BYTE> captureRows(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The screen, not the window: another process's window cannot be asked to draw into our DC.
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
  // before the read below.
  SelectObject(memory, previous);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> rows(static_cast<size_t>(rowBytes(width)) * height);
  // Fewer lines than asked for counts as a failure; the empty result makes the caller's loop try
  // again.
  if (GetDIBits(memory, bitmap, 0, height, rows.data(), &info, DIB_RGB_COLORS) != height) {
    rows.clear();
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rows;
}

// The state shared with childIsDrawn: all starts true and is cleared by the first control found
// without a dark pixel.
struct Drawn {
  RECT window;
  const std::vector<BYTE>* rows;
  bool all;
};

// A control with a text shows something dark (its text, its border) once it has been painted.
BOOL CALLBACK childIsDrawn(HWND child, LPARAM parameter) {
  auto* drawn = reinterpret_cast<Drawn*>(parameter);
  if (!IsWindowVisible(child) || GetWindowTextLengthW(child) == 0) return TRUE;
  RECT rect{};
  GetWindowRect(child, &rect);
  const int width = drawn->window.right - drawn->window.left;
  const int height = drawn->window.bottom - drawn->window.top;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    for (LONG x = rect.left; x < rect.right; ++x) {
      const int column = x - drawn->window.left;
      // Rows are stored bottom-up: in a window 100 high, its top line on the screen is row 99.
      const int row = height - 1 - (y - drawn->window.top);
      // A control may reach past the window's edges, where the buffer has no pixels.
      if (column < 0 || column >= width || row < 0 || row >= height) continue;
      const BYTE* pixel = drawn->rows->data() + static_cast<size_t>(row) * rowBytes(width) + column * 3;
      // Dark means the three colour bytes add up to less than 288. One such pixel is enough, and
      // TRUE moves on to the next control.
      if (pixel[0] + pixel[1] + pixel[2] < 3 * 96) return TRUE;
    }
  }
  drawn->all = false;
  return FALSE;
}

}  // namespace

std::wstring saveScreenshot(HWND window, const std::wstring& fileName) {
  const char* artifacts = std::getenv("ORVALIS_ARTIFACTS");
  if (artifacts == nullptr || *artifacts == '\0') return std::wstring();
  const std::wstring folder = hostPathToWindows(artifacts);
  CreateDirectoryW(folder.c_str(), nullptr);

  RECT rect{};
  GetWindowRect(window, &rect);
  // The program paints in its own time and its display reaches the screen later still: take the
  // picture once every control shows on the screen.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::vector<BYTE> rows;
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (true) {
    rows = captureRows(rect);
    Drawn drawn{rect, &rows, true};
    if (!rows.empty()) EnumChildWindows(window, childIsDrawn, reinterpret_cast<LPARAM>(&drawn));
    // At the deadline the last capture is kept even if some control still looks unpainted.
    if ((!rows.empty() && drawn.all) || GetTickCount64() > deadline) break;
    Sleep(50);
  }
  EXPECT_FALSE(rows.empty()) << "the screen could not be read";

  const std::wstring path = folder + L"\\" + fileName;
  EXPECT_TRUE(writeBitmap(path, rect.right - rect.left, rect.bottom - rect.top, rows))
      << "cannot write the screenshot";
  return path;
}

}  // namespace orvalis::e2e
