/*
 * Holds one set of workbench options in memory and moves it between the settings file and the
 * dialog. loadWorkbenchSettings fills it at the start, and saveWorkbenchSettings writes it back
 * only if something marked it changed. Presets go through the same reader and writer as the system
 * section, with just the section name differing. Two flags follow the set: whether it must be
 * written, and whether its options are those of the last use or were put there by a preset.
 */
#include "ui/preview_settings.h"

#include "settings/settings_file.h"

namespace orvalis::ui {
namespace {

using settings::kSystemSection;

WorkbenchSettings current;
bool changed = false;

// A number field keeps only a value it could hold: digits, not too many of them.
std::wstring readNumber(const std::wstring& section, const wchar_t* key, const wchar_t* fallback) {
  // The value stays text, so leading zeros survive: "007" comes back as "007". Nine digits at most
  // keeps the number within a 32-bit int, and an empty, signed or spaced value gives the fallback.
  const std::wstring value = settings::readString(section, key, fallback);
  if (value.empty() || value.size() > 9) return fallback;
  for (const wchar_t c : value) {
    if (c < L'0' || c > L'9') return fallback;
  }
  return value;
}

// A value out of range becomes 0, not the nearest choice: with last at 2, a stored 3 reads as 0.
int readChoice(const std::wstring& section, const wchar_t* key, int last = 2) {
  const int choice = settings::readInt(section, key, 0);
  return choice >= 0 && choice <= last ? choice : 0;
}

// The place of each word is its convertScope value, for reading and writing alike, so reordering
// them would change what saved files mean.
const wchar_t* const kScopeWords[] = {L"name", L"extension", L"both"};

// The word must match exactly. A missing or unknown one falls through to the older flag, which can
// give only 2 or 0.
int readScope(const std::wstring& section) {
  const std::wstring word = settings::readString(section, L"workbenchConvertScope", L"");
  for (int scope = 0; scope < 3; ++scope) {
    if (word == kScopeWords[scope]) return scope;
  }
  // The check box this choice replaced.
  return settings::readFlag(section, L"workbenchExtensionToo") ? 2 : 0;
}

// Accepts 1 to 99999; anything else becomes 0, which stands for no size kept.
int readSize(const wchar_t* key) {
  const int size = settings::readInt(kSystemSection, key, 0);
  return size > 0 && size < 100000 ? size : 0;
}

void writeInt(const std::wstring& section, const wchar_t* key, int value) {
  settings::writeString(section, key, std::to_wstring(value));
}

// True after a load and after workbenchSettingsChanged, false once a preset has been recalled or
// the options turned off.
bool fromLastTime = true;

// The options beyond the main window's fields, of the section's keys.
void readOptions(const std::wstring& section, WorkbenchSettings& options) {
  options.numberStart = readNumber(section, L"workbenchNumberStart", L"1");
  options.numberStep = readNumber(section, L"workbenchNumberStep", L"1");
  options.numberWidth = readNumber(section, L"workbenchNumberWidth", L"1");
  options.numberPerFolder = settings::readFlag(section, L"workbenchNumberPerFolder");
  options.widthChoice = readChoice(section, L"workbenchWidth");
  options.kanaWidthChoice = readChoice(section, L"workbenchKanaWidth");
  options.scriptChoice = readChoice(section, L"workbenchKana");
  // 変えない, 大文字に, 小文字に, 単語の頭を大文字に, 頭だけ大文字に.
  options.caseChoice = readChoice(section, L"workbenchCase", 4);
  options.nfc = settings::readFlag(section, L"workbenchNfc");
  options.convertScope = readScope(section);
  options.regex = settings::readFlag(section, L"workbenchRegex");
  options.ignoreCase = settings::readFlag(section, L"workbenchIgnoreCase");
  options.wholeName = settings::readFlag(section, L"workbenchWholeName");
  options.numbering = settings::readFlag(section, L"workbenchNumbering");
  options.dates = settings::readFlag(section, L"workbenchDates");
  options.dateFallback = settings::readFlag(section, L"workbenchDateFallback");
}

// Everything but the size and the columns, which are the window's, not the job's.
void setOptions(WorkbenchSettings& into, const WorkbenchSettings& from) {
  // The whole struct is copied and the window's fields put back, so a new option is carried along
  // without a change here, while a new window field must be added to those saved.
  const int width = into.width, height = into.height;
  const auto columns = into.columns;
  into = from;
  into.width = width;
  into.height = height;
  into.columns = columns;
}

// One key for each column: if kWorkbenchColumns grows without a key added here, the missing
// entries are null pointers.
const wchar_t* const kColumnKeys[kWorkbenchColumns] = {L"workbenchColumn1", L"workbenchColumn2", L"workbenchColumn3",
                                                      L"workbenchColumn4", L"workbenchColumn5"};

}  // namespace

// The caller gets the shared set itself, not a copy. A change made through it is not written at
// the close unless workbenchSettingsChanged is called too.
WorkbenchSettings& workbenchSettings() { return current; }

void loadWorkbenchSettings() {
  current = WorkbenchSettings{};
  readOptions(kSystemSection, current);
  fromLastTime = true;
  current.width = readSize(L"workbenchWindowWidth");
  current.height = readSize(L"workbenchWindowHeight");
  for (int column = 0; column < kWorkbenchColumns; ++column) current.columns[column] = readSize(kColumnKeys[column]);
  changed = false;
}

void workbenchSettingsChanged() {
  changed = true;
  // What it closed with is what it opens with next, and so the last time's.
  fromLastTime = true;
}

bool optionsFromLastTime() { return fromLastTime; }

// Choice 0 adds nothing, and the order is fixed by the lines below. With widthChoice 1 and nfc on,
// the result is "英数字・記号・空白を半角に、NFC にそろえる". The scope and the numbering are not named.
std::wstring conversionsOn(const WorkbenchSettings& settings) {
  std::wstring named;
  auto add = [&](const wchar_t* name) {
    if (!named.empty()) named += L"、";
    named += name;
  };
  if (settings.widthChoice == 1) add(L"英数字・記号・空白を半角に");
  if (settings.widthChoice == 2) add(L"英数字・記号・空白を全角に");
  if (settings.kanaWidthChoice == 1) add(L"カタカナを全角に");
  if (settings.kanaWidthChoice == 2) add(L"カタカナを半角に");
  if (settings.scriptChoice == 1) add(L"カタカナに");
  if (settings.scriptChoice == 2) add(L"ひらがなに");
  if (settings.caseChoice == 1) add(L"大文字に");
  if (settings.caseChoice == 2) add(L"小文字に");
  if (settings.caseChoice == 3) add(L"単語の頭を大文字に");
  if (settings.caseChoice == 4) add(L"頭だけ大文字に");
  if (settings.nfc) add(L"NFC にそろえる");
  return named;
}

// Puts every option back to its default but leaves the window's size and columns. Marking the set
// changed makes the next save write the defaults over the options in the file.
void turnWorkbenchOptionsOff() {
  setOptions(current, WorkbenchSettings{});
  changed = true;
  fromLastTime = false;
}

bool isWorkbenchPreset(const std::wstring& section) { return settings::readFlag(section, L"workbenchPreset"); }

// Reads into a fresh set, whose size and columns stay 0; setOptions then keeps the current ones.
// Options the section has no number or scope for take their defaults, not the values in use
// before.
void recallWorkbenchOptions(const std::wstring& section) {
  WorkbenchSettings options;
  readOptions(section, options);
  setOptions(current, options);
  changed = true;
  fromLastTime = false;
}

// convertScope is used as an index unchecked, so it must be 0 to 2, as readScope gives it. The
// number fields go out as they are and are checked only when read. The key isWorkbenchPreset looks
// for is not written here, so a caller saving a preset must write it.
void writeWorkbenchOptions(const std::wstring& section, const WorkbenchSettings& options) {
  settings::writeString(section, L"workbenchNumberStart", options.numberStart);
  settings::writeString(section, L"workbenchNumberStep", options.numberStep);
  settings::writeString(section, L"workbenchNumberWidth", options.numberWidth);
  settings::writeFlag(section, L"workbenchNumberPerFolder", options.numberPerFolder);
  writeInt(section, L"workbenchWidth", options.widthChoice);
  writeInt(section, L"workbenchKanaWidth", options.kanaWidthChoice);
  writeInt(section, L"workbenchKana", options.scriptChoice);
  writeInt(section, L"workbenchCase", options.caseChoice);
  settings::writeFlag(section, L"workbenchNfc", options.nfc);
  settings::writeString(section, L"workbenchConvertScope", kScopeWords[options.convertScope]);
  settings::writeFlag(section, L"workbenchRegex", options.regex);
  settings::writeFlag(section, L"workbenchIgnoreCase", options.ignoreCase);
  settings::writeFlag(section, L"workbenchWholeName", options.wholeName);
  settings::writeFlag(section, L"workbenchNumbering", options.numbering);
  settings::writeFlag(section, L"workbenchDates", options.dates);
  settings::writeFlag(section, L"workbenchDateFallback", options.dateFallback);
}

void writeWorkbenchSelection(const std::wstring& section, const WorkbenchSelection& selection) {
  settings::writeString(section, L"workbenchInclude", selection.include);
  settings::writeString(section, L"workbenchExclude", selection.exclude);
  settings::writeString(section, L"workbenchDepth", selection.depth);
  settings::writeFlag(section, L"workbenchHidden", selection.hidden);
}

// The texts come back unchecked, and the shared set is not touched: the caller gets a selection of
// its own.
WorkbenchSelection readWorkbenchSelection(const std::wstring& section) {
  WorkbenchSelection selection;
  selection.include = settings::readString(section, L"workbenchInclude", L"");
  selection.exclude = settings::readString(section, L"workbenchExclude", L"");
  selection.depth = settings::readString(section, L"workbenchDepth", L"");
  selection.hidden = settings::readFlag(section, L"workbenchHidden");
  return selection;
}

// Goes to the system section only. The size and columns are written here, beside the shared
// writer, so that presets do not carry them.
void saveWorkbenchSettings() {
  if (!changed) return;
  writeWorkbenchOptions(kSystemSection, current);
  writeInt(kSystemSection, L"workbenchWindowWidth", current.width);
  writeInt(kSystemSection, L"workbenchWindowHeight", current.height);
  for (int column = 0; column < kWorkbenchColumns; ++column) writeInt(kSystemSection, kColumnKeys[column], current.columns[column]);
}

}  // namespace orvalis::ui
