/*
 * Holds one set of preview settings in memory for the whole program and moves it to and from the
 * settings file. Loading replaces every value, putting a default where the file's text or number
 * is out of range, and clears the changed mark. Callers then edit the values in place through a
 * reference, and must set the mark themselves for saving to write anything.
 */
#include "ui/preview_settings.h"

#include "settings/settings_file.h"

namespace orvalis::ui {
namespace {

using settings::kSystemSection;

WorkbenchSettings current;
bool changed = false;

// A number field keeps only a value it could hold: digits, not too many of them.
std::wstring readNumber(const wchar_t* key, const wchar_t* fallback) {
  const std::wstring value = settings::readString(kSystemSection, key, fallback);
  // Nine digits at most keeps the value within a 32-bit int: 999999999 is kept, 1000000000 gives
  // the fallback. Leading zeros survive, since the text itself is returned.
  if (value.empty() || value.size() > 9) return fallback;
  for (const wchar_t c : value) {
    if (c < L'0' || c > L'9') return fallback;
  }
  return value;
}

int readChoice(const wchar_t* key) {
  const int choice = settings::readInt(kSystemSection, key, 0);
  return choice >= 0 && choice <= 2 ? choice : 0;
}

// Keeps 1 to 99999; anything else, negatives included, becomes 0, the template's own size.
int readSize(const wchar_t* key) {
  const int size = settings::readInt(kSystemSection, key, 0);
  return size > 0 && size < 100000 ? size : 0;
}

void writeInt(const wchar_t* key, int value) {
  settings::writeString(kSystemSection, key, std::to_wstring(value));
}

// Indexed by column and shared by load and save. Raising kWorkbenchColumns without adding a key
// here would leave a null pointer in the array.
const wchar_t* const kColumnKeys[kWorkbenchColumns] = {L"workbenchColumn1", L"workbenchColumn2",
                                                      L"workbenchColumn3", L"workbenchColumn4"};

}  // namespace

WorkbenchSettings& workbenchSettings() { return current; }

void loadWorkbenchSettings() {
  current = WorkbenchSettings{};
  current.numberStart = readNumber(L"workbenchNumberStart", L"1");
  current.numberStep = readNumber(L"workbenchNumberStep", L"1");
  current.numberWidth = readNumber(L"workbenchNumberWidth", L"1");
  current.numberPerFolder = settings::readFlag(kSystemSection, L"workbenchNumberPerFolder");
  // Key and field names differ: "workbenchWidth" is a conversion choice, while the dialog's width
  // is under "workbenchWindowWidth".
  current.widthChoice = readChoice(L"workbenchWidth");
  current.kanaWidthChoice = readChoice(L"workbenchKanaWidth");
  current.scriptChoice = readChoice(L"workbenchKana");
  current.caseChoice = readChoice(L"workbenchCase");
  current.nfc = settings::readFlag(kSystemSection, L"workbenchNfc");
  current.extensionToo = settings::readFlag(kSystemSection, L"workbenchExtensionToo");
  current.width = readSize(L"workbenchWindowWidth");
  current.height = readSize(L"workbenchWindowHeight");
  for (int column = 0; column < kWorkbenchColumns; ++column) current.columns[column] = readSize(kColumnKeys[column]);
  changed = false;
}

void workbenchSettingsChanged() { changed = true; }

void saveWorkbenchSettings() {
  // Edits made without workbenchSettingsChanged() stop here and are not written.
  if (!changed) return;
  settings::writeString(kSystemSection, L"workbenchNumberStart", current.numberStart);
  settings::writeString(kSystemSection, L"workbenchNumberStep", current.numberStep);
  settings::writeString(kSystemSection, L"workbenchNumberWidth", current.numberWidth);
  settings::writeFlag(kSystemSection, L"workbenchNumberPerFolder", current.numberPerFolder);
  writeInt(L"workbenchWidth", current.widthChoice);
  writeInt(L"workbenchKanaWidth", current.kanaWidthChoice);
  writeInt(L"workbenchKana", current.scriptChoice);
  writeInt(L"workbenchCase", current.caseChoice);
  settings::writeFlag(kSystemSection, L"workbenchNfc", current.nfc);
  settings::writeFlag(kSystemSection, L"workbenchExtensionToo", current.extensionToo);
  writeInt(L"workbenchWindowWidth", current.width);
  writeInt(L"workbenchWindowHeight", current.height);
  for (int column = 0; column < kWorkbenchColumns; ++column) writeInt(kColumnKeys[column], current.columns[column]);
}

}  // namespace orvalis::ui
