/*
 * Detects a console and rewrites its current line through the Windows console API, bypassing
 * stdio.
 */
#include <windows.h>

#include <string>

#include "console.h"
#include "platform/win32/wide_text.h"

namespace orvalis::cli {

namespace {

HANDLE handleOf(Stream stream) {
  return GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool isTerminal(Stream stream) {
  DWORD mode = 0;
  // The call succeeds only for a console handle, so a stream redirected to a file or pipe gives
  // false. The mode itself is not used.
  return GetConsoleMode(handleOf(stream), &mode) != 0;
}

void writeOverLine(Stream stream, TextView text) {
  const std::wstring line = L"\r" + toWide(text);
  DWORD written = 0;
  // Takes UTF-16 directly, so Japanese text does not depend on the console's code page. It works
  // only on a console handle, so callers test isTerminal first.
  WriteConsoleW(handleOf(stream), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace orvalis::cli
