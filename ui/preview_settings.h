// What the preview keeps from one opening to the next: the numbering values, the conversions,
// its size and its column widths, as it last had them. The texts and their three check boxes are
// not among them: they come from the main window each time.
//
// Read from the settings file's SystemSetting section when the main window starts, under keys
// named "workbench…", and written with the rest of the settings when it closes (the same save,
// so all or nothing); a program that never opened the preview writes none of them.
#pragma once

#include <array>
#include <string>

namespace orvalis::ui {

inline constexpr int kWorkbenchColumns = 5;

struct WorkbenchSettings {
  // The number fields as typed: digits only, or a default when the file held anything else.
  std::wstring numberStart = L"1";
  std::wstring numberStep = L"1";
  std::wstring numberWidth = L"1";
  bool numberPerFolder = false;
  // The choices of the four lists, 0 being 変えない.
  int widthChoice = 0;
  int kanaWidthChoice = 0;
  int scriptChoice = 0;
  int caseChoice = 0;
  bool nfc = false;
  // 変換する範囲: 0 名前だけ, 1 拡張子だけ, 2 名前と拡張子. Written as a word ("name",
  // "extension", "both"); a file of an older version that says workbenchExtensionToo=ON reads
  // as both.
  int convertScope = 0;
  // The rule's options beyond the main window's fields, as last used.
  bool regex = false;
  bool ignoreCase = false;
  bool wholeName = false;
  bool numbering = false;
  // 日付 and 撮影日時がないとき 更新日時を使う.
  bool dates = false;
  bool dateFallback = false;
  // The dialog's outer size in pixels and the columns' widths in pixels at 96 DPI; 0 for the
  // template's own.
  int width = 0;
  int height = 0;
  std::array<int, kWorkbenchColumns> columns{};
};

// The values the preview opens with; it changes them as it closes.
WorkbenchSettings& workbenchSettings();

// What the workbench opens with beyond the main window's fields: the options as last used in
// it (at the program's start, as the settings file holds them), all of them or none. A preset
// of the main window's, once recalled, turns every one of them off; a preset saved from the
// workbench puts its own. Only those from the last time are announced in its summary.
bool optionsFromLastTime();
// The conversions of the last time that are on, as the summary names them ("小文字に"), joined
// by "、"; empty when none is.
std::wstring conversionsOn(const WorkbenchSettings& settings);
// A main window's preset was recalled: every option the workbench adds is off.
void turnWorkbenchOptionsOff();

// A preset of the whole job, saved from the workbench: the main window's five keys as a preset of
// the main window has them, and beside them "workbenchPreset=ON" and the rest under the keys the
// SystemSetting section keeps them by. A preset without that key is the main window's.
bool isWorkbenchPreset(const std::wstring& section);
// The rest into the save the caller has open.
void writeWorkbenchOptions(const std::wstring& section, const WorkbenchSettings& options);

// Which files a preset of the whole job takes beyond the extension and the subfolders (which go
// to the main window's fields): 含める, 除く, 階層 and 隠しファイルも対象にする as typed. Only a
// preset keeps them; the workbench otherwise opens with them as the main window gives them
// (none), and a preset without their keys (an older one) recalls none either.
struct WorkbenchSelection {
  std::wstring include;
  std::wstring exclude;
  std::wstring depth;
  bool hidden = false;
};
// Into the save the caller has open.
void writeWorkbenchSelection(const std::wstring& section, const WorkbenchSelection& selection);
WorkbenchSelection readWorkbenchSelection(const std::wstring& section);
// A workbench preset's rest becomes what the workbench opens with next.
void recallWorkbenchOptions(const std::wstring& section);
void loadWorkbenchSettings();
// Marks them to be written at the close.
void workbenchSettingsChanged();
// Into the save the close has open (settings_save.h); nothing when they were never changed.
void saveWorkbenchSettings();

}  // namespace orvalis::ui
