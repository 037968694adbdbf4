#include <windows.h>

#include <string>

#include "console.h"
#include "platform/win32/wide_text.h"

namespace orvalis::cli {

const bool kLoneSurrogatesAreNameUnits = true;

void writeLine(Stream stream, TextView text) {
  const HANDLE handle = GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  std::wstring line = toWide(text);
  line += L"\r\n";

  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows every character this way, whatever its code page.
    WriteConsoleW(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  // Redirected: a pipe or a file gets UTF-8, as scripts on both platforms expect.
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                      nullptr, nullptr);
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

Text displayPath(TextView enginePath) { return Text(enginePath); }

}  // namespace orvalis::cli
