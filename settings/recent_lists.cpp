/*
 * Moves recent entries between combo boxes and numbered keys of the settings file. On saving, an
 * entry's index in the box becomes the number in its key; loading counts up from key 0. Each write
 * goes through writeString, so a caller that wants a whole list saved in one step opens a save
 * first.
 */
#include "settings/recent_lists.h"

#include <algorithm>
#include <string>

#include "engine/text.h"
#include "platform/win32/wide_text.h"
#include "settings/settings_file.h"

namespace orvalis::settings {
namespace {

constexpr int kFolderKeysRead = 21;
constexpr int kFolderKeysWritten = 20;
constexpr int kPresetKeysRead = 10;

int entryCount(HWND box) { return static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0)); }

void insertAt(HWND box, int index, const std::wstring& text) {
  SendMessageW(box, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring indexedKey(const wchar_t* format, int index) {
  wchar_t key[32];
  // The longest key, "presetName" with an 11-character int, takes 22 characters with its null; a
  // longer format may need a larger buffer.
  wsprintfW(key, format, index);
  return key;
}

}  // namespace

std::wstring entryText(HWND comboBox, int index) {
  const LRESULT length = SendMessageW(comboBox, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return std::wstring();
  // One more than the length, for the null that CB_GETLBTEXT writes; the resize below drops it.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(comboBox, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

// With A, B, C in the box, moving "b" gives b, A, C: the new spelling replaces the old.
void moveToFront(HWND comboBox, const std::wstring& text) {
  const Text wanted = fromWide(text);
  const int count = entryCount(comboBox);
  for (int i = 0; i < count; ++i) {
    if (equalsIgnoringAsciiCase(fromWide(entryText(comboBox, i)), wanted)) {
      SendMessageW(comboBox, CB_DELETESTRING, i, 0);
      break;
    }
  }
  insertAt(comboBox, 0, text);
}

void loadFolderHistory(HWND folderBox) {
  for (int i = 0; i < kFolderKeysRead; ++i) {
    const std::wstring folder = readString(kSystemSection, indexedKey(L"dir%d", i));
    if (folder.empty()) break;
    // Inserting at i keeps the saved order, dir0 on top, ahead of entries already there.
    insertAt(folderBox, i, folder);
  }
}

void saveFolderHistory(HWND folderBox) {
  const int count = std::min(entryCount(folderBox), kFolderKeysWritten);
  for (int i = 0; i < count; ++i) {
    writeString(kSystemSection, indexedKey(L"dir%d", i), entryText(folderBox, i));
  }
}

void loadPresetList(HWND presetBox) {
  for (int i = 0; i < kPresetKeysRead; ++i) {
    const std::wstring name = readString(kSystemSection, indexedKey(L"presetName%d", i));
    if (name.empty()) break;
    // Added without an index, so the sorted box places it: the list starts in name order.
    SendMessageW(presetBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

void savePresetList(HWND presetBox) {
  // CB_ERR is -1, so a failed count writes nothing.
  const int count = entryCount(presetBox);
  for (int i = 0; i < count; ++i) {
    writeString(kSystemSection, indexedKey(L"presetName%d", i), entryText(presetBox, i));
  }
}

}  // namespace orvalis::settings
