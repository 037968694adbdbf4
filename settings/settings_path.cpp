#include <windows.h>

#include <string>

#include "engine/extension.h"
#include "platform/win32/wide_text.h"
#include "settings/settings_file.h"

namespace orvalis::settings {
namespace {

std::wstring& storedPath() {
  static std::wstring path;
  return path;
}

std::wstring& storedJournalPath() {
  static std::wstring path;
  return path;
}

// A program installed in a deep folder has a path longer than MAX_PATH; a fixed buffer would cut
// it and the settings file would be looked for somewhere else. A cut path comes back with the
// buffer's full size as its length, so grow until it does not.
std::wstring moduleFileName() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return std::wstring();
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
    if (size >= kLongestPath) return std::wstring();
    buffer.resize(size * 2);
  }
}

// The engine's twin of PathFindExtensionW: the shell helper that would also rename the extension
// is bound to MAX_PATH, which is the limit we just left behind.
std::wstring withExtension(const std::wstring& path, const wchar_t* extension) {
  const Text text = fromWide(path);
  const TextView current = findExtension(text);
  return path.substr(0, path.size() - current.size()) + extension;
}

std::wstring withIniExtension(const std::wstring& path) { return withExtension(path, L".ini"); }

// Either form names the same file, so a failed conversion (the file does not exist yet on the
// first start) simply keeps the long form.
std::wstring shortFormIfAny(const std::wstring& path) {
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return path;
  buffer.resize(length);
  return buffer;
}

// The profile API takes paths of fewer than MAX_PATH characters only. A program in a deeper
// folder would never get its settings written, and on the first start the file has no short
// form yet; its folder exists, though, and where the volume keeps short names that is enough.
std::wstring settingsFileBeside(const std::wstring& program) {
  const std::wstring file = withIniExtension(program);
  const std::wstring shortened = shortFormIfAny(file);
  if (shortened.size() < MAX_PATH) return shortened;
  const size_t nameStart = file.rfind(L'\\');
  if (nameStart == std::wstring::npos) return shortened;
  return shortFormIfAny(file.substr(0, nameStart)) + file.substr(nameStart);
}

}  // namespace

void computeSettingsPath() {
  const std::wstring program = moduleFileName();
  storedPath() = program.empty() ? std::wstring() : settingsFileBeside(program);
  // From the long form: the journal needs no short path, and a short form's name can differ
  // from the long one's (ORVALI~1 for orvalis-portable), which would put it under another name.
  storedJournalPath() = program.empty() ? std::wstring() : withExtension(program, L".journal");
}

const std::wstring& settingsPath() { return storedPath(); }

const std::wstring& journalPath() { return storedJournalPath(); }

void useSettingsPath(std::wstring path) {
  storedJournalPath() = path.empty() ? std::wstring() : withExtension(path, L".journal");
  storedPath() = std::move(path);
}

}  // namespace orvalis::settings
