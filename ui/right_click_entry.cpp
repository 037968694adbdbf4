/*
 * Adds the program to Explorer's right-click menus for the current user, or takes it out again.
 * toggleRightClickEntry asks rightClickEntryIsOurs what the registry holds now: if every command
 * is this program's, all the verbs are removed, otherwise they are written over whatever is there.
 * No state is kept here, so the registry alone decides what the next toggle does.
 */
#include "ui/right_click_entry.h"

#include <array>

#include "ui/send_to.h"

namespace orvalis::ui {
namespace {

const wchar_t kNotWritten[] = L"右クリックメニューに追加できませんでした。";
const wchar_t kNotRemoved[] = L"右クリックメニューから削除できませんでした。";

struct Verb {
  const wchar_t* key;       // under HKEY_CURRENT_USER
  const wchar_t* argument;  // what Explorer puts in the command for the item clicked
};

// Files, folders, and the background of an open folder, which has no item: "%V" is the folder.
constexpr std::array<Verb, 3> kVerbs{{
    {L"Software\\Classes\\*\\shell\\Orvalis", L"\"%1\""},
    {L"Software\\Classes\\Directory\\shell\\Orvalis", L"\"%1\""},
    {L"Software\\Classes\\Directory\\Background\\shell\\Orvalis", L"\"%V\""},
}};

// The quotes keep a path with spaces in one piece: C:\My Tools\a.exe becomes "C:\My Tools\a.exe"
// "%1".
std::wstring commandOf(const std::wstring& program, const Verb& verb) {
  return L"\"" + program + L"\" " + verb.argument;
}

// A key's default value as text; empty when it is missing or no text.
std::wstring defaultValue(const std::wstring& key) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, &type, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      bytes < sizeof(wchar_t)) {
    return {};
  }
  // The first call gave the size in bytes with the NUL: ab takes 6 bytes, so 3 characters here,
  // cut to 2 below. A value that has grown since then fails the second call and reads as empty.
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, &type, value.data(), &bytes) !=
      ERROR_SUCCESS) {
    return {};
  }
  value.resize(wcslen(value.c_str()));
  return value;
}

// A null name means the key's default value. The size is in bytes and counts the closing NUL, so 5
// characters are stored as 12 bytes.
bool setDefaultValue(HKEY key, const std::wstring& text) {
  return RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Opens the key if it exists and creates it, with its missing parents, if not.
bool writeKey(const std::wstring& path, const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool written = setDefaultValue(key, text);
  RegCloseKey(key);
  return written;
}

bool writeVerb(const std::wstring& program, const Verb& verb) {
  const std::wstring key = verb.key;
  return writeKey(key, kRightClickVerbText) && writeKey(key + L"\\command", commandOf(program, verb));
}

// A key that is already missing counts as removed, so a partly written entry can be cleared too.
bool removeVerb(const Verb& verb) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, verb.key);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
  // RegDeleteTree empties the key; the key itself goes with RegDeleteKey.
  const LSTATUS gone = RegDeleteKeyW(HKEY_CURRENT_USER, verb.key);
  return gone == ERROR_SUCCESS || gone == ERROR_FILE_NOT_FOUND;
}

// Compares without regard to case, as Windows paths do not differ by case.
bool sameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

void warn(HWND mainWindow, const wchar_t* text) {
  MessageBoxW(mainWindow, text, L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Every verb must hold exactly this program's command. A missing key reads as empty and never
// matches, as a command has at least its quotes; an entry left by a copy in another folder does
// not match either, so the toggle rewrites it.
bool rightClickEntryIsOurs(const std::wstring& program) {
  if (program.empty()) return false;
  for (const Verb& verb : kVerbs) {
    if (!sameText(defaultValue(std::wstring(verb.key) + L"\\command"), commandOf(program, verb))) return false;
  }
  return true;
}

void toggleRightClickEntry(HWND mainWindow) {
  const std::wstring program = programPath();
  if (rightClickEntryIsOurs(program)) {
    bool removed = true;
    // removeVerb stands first so that it runs for each verb, even after one has failed.
    for (const Verb& verb : kVerbs) removed = removeVerb(verb) && removed;
    if (!removed) warn(mainWindow, kNotRemoved);
    return;
  }
  bool written = !program.empty();
  // Here the order is the other way round: the first failure, or an empty program path, stops
  // further writing. Verbs written before it stay.
  for (const Verb& verb : kVerbs) written = written && writeVerb(program, verb);
  if (!written) warn(mainWindow, kNotWritten);
}

}  // namespace orvalis::ui
