#include "ui/single_instance.h"

#include <vector>

namespace orvalis::ui {
namespace {

// The WM_COPYDATA kind of a handed command line: 'ORVP'.
constexpr ULONG_PTR kHandedArguments = 0x4F525650;
// The longest command line a process can be given.
constexpr size_t kLongestArguments = 32767;
constexpr wchar_t kInstanceProperty[] = L"Orvalis.Instance";
constexpr DWORD kFindWindowFor = 10000;  // ms
constexpr UINT kHandTimeout = 10000;     // ms

std::uint64_t pathHash(const std::wstring& settingsPath) {
  std::wstring path = settingsPath;
  // The settings file's path is in its short form once the file exists, the long form before.
  const DWORD length = GetLongPathNameW(settingsPath.c_str(), nullptr, 0);
  if (length > 0) {
    std::wstring longForm(length, L'\0');
    const DWORD written = GetLongPathNameW(settingsPath.c_str(), longForm.data(), length);
    if (written > 0 && written < length) {
      longForm.resize(written);
      path = std::move(longForm);
    }
  }
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the UTF-16 units
  for (const wchar_t c : path) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// The property's value: a handle-sized token of the hash, never 0 (which GetPropW gives for none).
HANDLE token(std::uint64_t hash) {
  const auto value = static_cast<UINT_PTR>(hash | 1);
  return reinterpret_cast<HANDLE>(value);
}

struct Search {
  HANDLE token = nullptr;
  DWORD ownProcess = 0;
  HWND found = nullptr;
};

bool isDialogWindow(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"#32770";
}

BOOL CALLBACK lookAt(HWND window, LPARAM parameter) {
  Search& search = *reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search.ownProcess || !isDialogWindow(window)) return TRUE;
  if (GetPropW(window, kInstanceProperty) != search.token) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

std::wstring instanceMutexName(const std::wstring& settingsPath) {
  wchar_t digits[17] = {};
  const std::uint64_t hash = pathHash(settingsPath);
  for (int i = 0; i < 16; ++i) digits[i] = L"0123456789ABCDEF"[(hash >> (60 - 4 * i)) & 0xF];
  return std::wstring(L"Local\\Orvalis-") + digits;
}

bool claimInstance(const std::wstring& settingsPath) {
  // Left open on purpose: the system closes it when the process ends, however it ends.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, instanceMutexName(settingsPath).c_str());
  if (mutex == nullptr) return true;  // no name to share: this window is on its own
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

void markInstanceWindow(HWND window, const std::wstring& settingsPath) {
  SetPropW(window, kInstanceProperty, token(pathHash(settingsPath)));
}

bool handToFirstWindow(const std::wstring& settingsPath, const std::wstring& arguments) {
  if (arguments.size() > kLongestArguments) return false;
  Search search{token(pathHash(settingsPath)), GetCurrentProcessId(), nullptr};
  const DWORD start = GetTickCount();
  while (true) {
    EnumWindows(lookAt, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) break;
    if (GetTickCount() - start > kFindWindowFor) return false;
    Sleep(100);
  }
  DWORD process = 0;
  GetWindowThreadProcessId(search.found, &process);
  // Only a process in the foreground may hand it on; Explorer's start gives this one the right.
  AllowSetForegroundWindow(process);
  std::vector<wchar_t> data(arguments.begin(), arguments.end());
  COPYDATASTRUCT copy{kHandedArguments, static_cast<DWORD>(data.size() * sizeof(wchar_t)), data.data()};
  DWORD_PTR result = 0;
  const LRESULT sent = SendMessageTimeoutW(search.found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                           SMTO_ABORTIFHUNG, kHandTimeout, &result);
  return sent != 0 && result == TRUE;
}

std::optional<std::wstring> handedArguments(LPARAM copyData) {
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
  if (copy == nullptr || copy->dwData != kHandedArguments) return std::nullopt;
  if (copy->cbData % sizeof(wchar_t) != 0 || copy->cbData > kLongestArguments * sizeof(wchar_t)) return std::nullopt;
  if (copy->cbData > 0 && copy->lpData == nullptr) return std::nullopt;
  std::wstring arguments(static_cast<const wchar_t*>(copy->lpData), copy->cbData / sizeof(wchar_t));
  if (arguments.find(L'\0') != std::wstring::npos) return std::nullopt;
  return arguments;
}

}  // namespace orvalis::ui
