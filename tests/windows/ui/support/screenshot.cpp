#include "screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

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

}  // namespace

std::wstring saveScreenshot(HWND window, const std::wstring& fileName) {
  const char* artifacts = std::getenv("ORVALIS_ARTIFACTS");
  if (artifacts == nullptr || *artifacts == '\0') return std::wstring();
  const std::wstring folder = hostPathToWindows(artifacts);
  CreateDirectoryW(folder.c_str(), nullptr);

  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The screen, not the window: another process's window cannot be asked to draw into our DC.
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * height);
  const int copied = GetDIBits(memory, bitmap, 0, height, rows.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(copied, height) << "the screen could not be read";

  const std::wstring path = folder + L"\\" + fileName;
  EXPECT_TRUE(writeBitmap(path, width, height, rows)) << "cannot write the screenshot";
  return path;
}

}  // namespace orvalis::e2e
