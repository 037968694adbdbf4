/*
 * Carries a rename rule between the dialog's controls and the program's own types.
 * fillPreviewFields puts the opening request and the remembered settings into the controls,
 * previewRuleFromFields turns the controls into a request, and keepPreviewFields turns them into
 * settings again. Nothing is held between calls: the controls are the only state, so each reading
 * takes them as they stand. The drop-down lists are read and kept as indexes, which ties the order
 * of their texts to the code that maps them. A greyed field keeps its content, so the reading, not
 * the greying, decides what counts in the rule.
 */
#include "ui/preview_fields.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/messages.h"
#include "engine/selection/selection.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"

namespace orvalis::ui {
namespace {

// The longest numbers the fields take: any start and step a 64-bit count holds, and a width no
// name could use up. The values each field takes are those of orvalis-cli's options.
constexpr int kNumberDigits = 18;
constexpr int kWidthDigits = 3;
// previewRuleFromFields returns these as views, so they have to be constants that outlive the
// call.
constexpr TextView kBadStart = u"開始には 0 以上の整数を入れてください。";
constexpr TextView kBadDepth = u"階層には 0 以上の整数を入れてください。";

// The four lists' choices in order; the first of each is 変えない.
const wchar_t* const kWidthChoices[] = {L"変えない", L"半角に", L"全角に"};
// Full width comes first here, the reverse of the list above; widthFor is told which order it has
// by halfFirst.
const wchar_t* const kKanaWidthChoices[] = {L"変えない", L"全角に", L"半角に"};
const wchar_t* const kScriptChoices[] = {L"変えない", L"カタカナに", L"ひらがなに"};
// In the order of kCases in previewRuleFromFields. The settings keep the index too, so a new
// choice belongs at the end: put in earlier, it would change what a kept index means.
const wchar_t* const kCaseChoices[] = {L"変えない", L"大文字に", L"小文字に", L"単語の頭を大文字に", L"頭だけ大文字に"};
const wchar_t* const kScopeChoices[] = {L"名前だけ", L"拡張子だけ", L"名前と拡張子"};

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The whole text: a rule's fields are not cut at 259 characters as the main window's are.
std::wstring fieldText(HWND dialog, int id) {
  const HWND field = GetDlgItem(dialog, id);
  // One more than the length, for the terminating null that GetWindowTextW writes; the resize then
  // cuts the text to what was copied. "abc" takes a buffer of 4 and ends at 3. An empty or absent
  // field gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The selected index, with no selection counted as 0, the choice each list starts with.
int choice(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? 0 : static_cast<int>(index);
}

// Adds to what the list already holds, so it is to run once for each list in a dialog. An index
// outside the choices, such as 7 of 3 from a settings file, leaves nothing selected, and choice()
// then reads 0.
template <std::size_t N>
void fillChoices(HWND dialog, int id, const wchar_t* const (&choices)[N], int selected) {
  for (const wchar_t* text : choices) SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, selected, 0);
}

// A field of digits only, not empty; a pasted letter is refused here, since ES_NUMBER stops
// only what is typed.
bool readNumber(HWND dialog, int id, std::uint64_t& number) {
  const std::wstring text = fieldText(dialog, id);
  // At most 18 digits, so the largest value is 999999999999999999, well inside 64 bits, and the
  // sum below cannot overflow. A refusal here leaves number as it was.
  if (text.empty() || text.size() > kNumberDigits) return false;
  number = 0;
  for (const wchar_t c : text) {
    // Only ASCII digits pass; a full-width １ is refused as a letter is. By then number holds the
    // digits before it: "12x" returns false with 12 in number, so the value counts only when the
    // result is true.
    if (c < L'0' || c > L'9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  return true;
}

// Maps a width list's index for either order of its texts. With halfFirst, 1 is Half and 2 is
// Full; without it, 1 is Full and 2 is Half, because two false sides also compare equal.
WidthConversion widthFor(int index, bool halfFirst) {
  if (index == 0) return WidthConversion::None;
  return (index == 1) == halfFirst ? WidthConversion::Half : WidthConversion::Full;
}

std::wstring sourceLine(const RenameRequest& opened) { return L"フォルダ: " + toWide(opened.folder); }

// A field and the label that names it, which comes just before it in the template.
void enableWithLabel(HWND dialog, int id, bool on) {
  const HWND field = GetDlgItem(dialog, id);
  EnableWindow(field, on);
  const HWND label = GetWindow(field, GW_HWNDPREV);
  if (label == nullptr) return;
  // A static label's id of -1 can read back as IDC_STATIC or, from a 16-bit id, as 0xFFFF.
  // Anything else before the field is a control of its own and keeps its state.
  const int labelId = GetDlgCtrlID(label);
  if (labelId == IDC_STATIC || labelId == 0xFFFF) EnableWindow(label, on);
}

}  // namespace

// Works from the check boxes alone, so it has to run after they are set, and again whenever one of
// them changes. The replacement is left enabled in every case, since the whole name is built from
// it.
void enablePreviewFields(HWND dialog) {
  // The whole name has no search, and so none of the search's options.
  const bool searching = !isChecked(dialog, IDC_WORKBENCH_WHOLE_NAME);
  enableWithLabel(dialog, IDC_WORKBENCH_SEARCH, searching);
  for (const int id : {IDC_WORKBENCH_REPLACE_ALL, IDC_WORKBENCH_REGEX, IDC_WORKBENCH_IGNORE_CASE}) {
    EnableWindow(GetDlgItem(dialog, id), searching);
  }
  const bool numbering = isChecked(dialog, IDC_WORKBENCH_NUMBERING);
  for (const int id : {IDC_WORKBENCH_NUMBER_START, IDC_WORKBENCH_NUMBER_STEP, IDC_WORKBENCH_NUMBER_WIDTH}) {
    enableWithLabel(dialog, id, numbering);
  }
  EnableWindow(GetDlgItem(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER), numbering);
  EnableWindow(GetDlgItem(dialog, IDC_WORKBENCH_DATE_FALLBACK), isChecked(dialog, IDC_WORKBENCH_DATES));
  // A depth counts levels of subfolders.
  enableWithLabel(dialog, IDC_WORKBENCH_DEPTH, isChecked(dialog, IDC_WORKBENCH_SUBFOLDERS));
}

void clearRuleForList(HWND dialog) {
  SetDlgItemTextW(dialog, IDC_WORKBENCH_SEARCH, L"");
  SetDlgItemTextW(dialog, IDC_WORKBENCH_REPLACEMENT, L"");
  check(dialog, IDC_WORKBENCH_WHOLE_NAME, false);
  for (const int id : {IDC_WORKBENCH_WIDTH, IDC_WORKBENCH_KANA_WIDTH, IDC_WORKBENCH_SCRIPT, IDC_WORKBENCH_CASE}) {
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, 0, 0);
  }
  check(dialog, IDC_WORKBENCH_NFC, false);
  // Setting a check box from code sends no click to the dialog, so the greying is brought up to
  // date here: with the whole name off, the search can be used again.
  enablePreviewFields(dialog);
}

void insertNumberPlace(HWND dialog) {
  const HWND replacement = GetDlgItem(dialog, IDC_WORKBENCH_REPLACEMENT);
  // The field keeps its caret and selection while the button has the focus.
  SendMessageW(replacement, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"{n}"));
  // After the replacement the selection is empty, so its end is the caret. With the caret after
  // the a of "ab", the text becomes "a{n}b" and caret is 4. It is read before the focus moves,
  // which would select the whole text.
  DWORD caret = 0;
  SendMessageW(replacement, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  // Back to the field, as the dialog manager moves the focus (it selects the whole text), with
  // the caret after what was put in, so that typing goes on from there.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(replacement), TRUE);
  SendMessageW(replacement, EM_SETSEL, caret, caret);
}

void fillPreviewFields(HWND dialog, const RenameRequest& opened, const WorkbenchSettings& remembered) {
  SetDlgItemTextW(dialog, IDC_WORKBENCH_SOURCE, sourceLine(opened).c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_EXTENSION, toWide(opened.extensionFilter).c_str());
  // A depth alone also checks the box, because previewRuleFromFields reads the depth only under
  // it; a request with depth 2 and subfoldersOn false would otherwise lose its depth at the first
  // reading.
  check(dialog, IDC_WORKBENCH_SUBFOLDERS, opened.subfoldersOn || opened.depth.has_value());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_DEPTH, opened.depth ? std::to_wstring(*opened.depth).c_str() : L"");
  check(dialog, IDC_WORKBENCH_HIDDEN, opened.hiddenOn);
  SetDlgItemTextW(dialog, IDC_WORKBENCH_INCLUDE, toWide(opened.includePatterns).c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_EXCLUDE, toWide(opened.excludePatterns).c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_SEARCH, toWide(opened.searchText).c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_REPLACEMENT, toWide(opened.replacementText).c_str());
  check(dialog, IDC_WORKBENCH_REPLACE_ALL, opened.replaceAllOn);
  check(dialog, IDC_WORKBENCH_REGEX, remembered.regex);
  check(dialog, IDC_WORKBENCH_IGNORE_CASE, remembered.ignoreCase);
  check(dialog, IDC_WORKBENCH_WHOLE_NAME, remembered.wholeName);
  check(dialog, IDC_WORKBENCH_NUMBERING, remembered.numbering);
  // These limits hold for what the user enters, not for text set from code, so a longer remembered
  // text still gets in and is left for readNumber to refuse.
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_START, EM_LIMITTEXT, kNumberDigits, 0);
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_STEP, EM_LIMITTEXT, kNumberDigits, 0);
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_WIDTH, EM_LIMITTEXT, kWidthDigits, 0);
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_START, remembered.numberStart.c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_STEP, remembered.numberStep.c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_WIDTH, remembered.numberWidth.c_str());
  check(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER, remembered.numberPerFolder);
  fillChoices(dialog, IDC_WORKBENCH_WIDTH, kWidthChoices, remembered.widthChoice);
  fillChoices(dialog, IDC_WORKBENCH_KANA_WIDTH, kKanaWidthChoices, remembered.kanaWidthChoice);
  fillChoices(dialog, IDC_WORKBENCH_SCRIPT, kScriptChoices, remembered.scriptChoice);
  fillChoices(dialog, IDC_WORKBENCH_CASE, kCaseChoices, remembered.caseChoice);
  check(dialog, IDC_WORKBENCH_NFC, remembered.nfc);
  fillChoices(dialog, IDC_WORKBENCH_CONVERT_SCOPE, kScopeChoices, remembered.convertScope);
  check(dialog, IDC_WORKBENCH_DATES, remembered.dates);
  check(dialog, IDC_WORKBENCH_DATE_FALLBACK, remembered.dateFallback);
  // Last, once every check box it reads has its opening state.
  enablePreviewFields(dialog);
}

// Fills request even when it returns a problem, so the caller has to look at the result before
// planning with it.
TextView previewRuleFromFields(HWND dialog, const RenameRequest& opened, RenameRequest& request) {
  // Starting from a copy carries over the folder and whatever else has no field here; opened
  // itself is not changed.
  request = opened;
  request.extensionFilter = fromWide(fieldText(dialog, IDC_WORKBENCH_EXTENSION));
  request.subfoldersOn = isChecked(dialog, IDC_WORKBENCH_SUBFOLDERS);
  request.hiddenOn = isChecked(dialog, IDC_WORKBENCH_HIDDEN);
  request.includePatterns = fromWide(fieldText(dialog, IDC_WORKBENCH_INCLUDE));
  request.excludePatterns = fromWide(fieldText(dialog, IDC_WORKBENCH_EXCLUDE));
  // The copied depth goes first, so that an emptied field, or subfolders turned off with a number
  // still in the greyed field, leaves no limit behind.
  request.depth.reset();
  TextView selectionProblem;
  if (request.subfoldersOn) {
    // Empty: every level, as without the field.
    const Text depth = fromWide(fieldText(dialog, IDC_WORKBENCH_DEPTH));
    if (!depth.empty()) {
      request.depth = parseDepth(depth);
      // Kept aside instead of returned at once, so that the rest of the request is still filled in
      // from the fields.
      if (!request.depth) selectionProblem = kBadDepth;
    }
  }
  request.searchText = fromWide(fieldText(dialog, IDC_WORKBENCH_SEARCH));
  request.replacementText = fromWide(fieldText(dialog, IDC_WORKBENCH_REPLACEMENT));
  request.replaceAllOn = isChecked(dialog, IDC_WORKBENCH_REPLACE_ALL);
  request.regexOn = isChecked(dialog, IDC_WORKBENCH_REGEX);
  request.ignoreCaseOn = isChecked(dialog, IDC_WORKBENCH_IGNORE_CASE);
  request.wholeNameOn = isChecked(dialog, IDC_WORKBENCH_WHOLE_NAME);
  if (request.wholeNameOn) {
    // As orvalis-cli --whole-name: a search and its options beside it would be refused, so the
    // greyed fields, kept as typed for when the box is cleared, are not part of the rule.
    request.searchText.clear();
    request.replaceAllOn = request.regexOn = request.ignoreCaseOn = false;
  }
  Numbering& numbering = request.numbering;
  numbering.on = isChecked(dialog, IDC_WORKBENCH_NUMBERING);
  numbering.perFolder = isChecked(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER);
  // The checks below stop at the first bad field and do not read those after it: with a bad start,
  // the step stays as opened has it and the width stays 1.
  std::uint64_t width = 1;
  TextView problem;
  // A field that holds no number is the field's to say; a number out of bounds is the rule's.
  if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_START, numbering.start)) {
    problem = kBadStart;
  } else if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_STEP, numbering.step)) {
    problem = messages::kBadNumberStep;
  } else if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_WIDTH, width)) {
    problem = messages::kBadNumberWidth;
  }
  // Clamped before the cast, which would otherwise wrap: where unsigned has 32 bits, 4294967297
  // would turn into a width of 1.
  numbering.width = static_cast<unsigned>(std::min<std::uint64_t>(width, UINT_MAX));
  Conversions& conversions = request.conversions;
  const WidthConversion width3 = widthFor(choice(dialog, IDC_WORKBENCH_WIDTH), true);
  // One list stands for three settings: letters and digits, symbols and spaces change width
  // together, while kana has its own list.
  conversions.alnum = conversions.symbol = conversions.space = width3;
  conversions.kana = widthFor(choice(dialog, IDC_WORKBENCH_KANA_WIDTH), false);
  const int script = choice(dialog, IDC_WORKBENCH_SCRIPT);
  conversions.script = script == 1 ? ScriptConversion::Katakana
                       : script == 2 ? ScriptConversion::Hiragana : ScriptConversion::None;
  const int letterCase = choice(dialog, IDC_WORKBENCH_CASE);
  // One entry for each text of kCaseChoices, in the same order: index 3, 単語の頭を大文字に, gives Title.
  // An entry added to one needs its match in the other and in the bound below.
  constexpr CaseConversion kCases[] = {CaseConversion::None, CaseConversion::Upper, CaseConversion::Lower,
                                       CaseConversion::Title, CaseConversion::Capitalize};
  conversions.letterCase = letterCase >= 0 && letterCase < 5 ? kCases[letterCase] : CaseConversion::None;
  conversions.nfc = isChecked(dialog, IDC_WORKBENCH_NFC);
  const int scope = choice(dialog, IDC_WORKBENCH_CONVERT_SCOPE);
  conversions.scope = scope == 1 ? ConversionScope::Extension : scope == 2 ? ConversionScope::Both : ConversionScope::Name;
  request.datesOn = isChecked(dialog, IDC_WORKBENCH_DATES);
  // The fallback's box can stay checked while greyed, so it counts only together with the dates.
  request.dateFallbackModified = request.datesOn && isChecked(dialog, IDC_WORKBENCH_DATE_FALLBACK);
  // A bad depth is reported before a bad number. The numbers' problem is dropped while numbering
  // is off, since a greyed field may well be empty.
  if (!selectionProblem.empty()) return selectionProblem;
  return numbering.on ? problem : TextView();
}

// Takes the controls as they stand, not the rule made from them: number fields are kept as text,
// even when they hold no valid number, and the options that the whole name or an unchecked box
// switches off keep their own state for the next opening.
void keepPreviewFields(HWND dialog, WorkbenchSettings& kept) {
  kept.numberStart = fieldText(dialog, IDC_WORKBENCH_NUMBER_START);
  kept.numberStep = fieldText(dialog, IDC_WORKBENCH_NUMBER_STEP);
  kept.numberWidth = fieldText(dialog, IDC_WORKBENCH_NUMBER_WIDTH);
  kept.numberPerFolder = isChecked(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER);
  kept.widthChoice = choice(dialog, IDC_WORKBENCH_WIDTH);
  kept.kanaWidthChoice = choice(dialog, IDC_WORKBENCH_KANA_WIDTH);
  kept.scriptChoice = choice(dialog, IDC_WORKBENCH_SCRIPT);
  kept.caseChoice = choice(dialog, IDC_WORKBENCH_CASE);
  kept.nfc = isChecked(dialog, IDC_WORKBENCH_NFC);
  kept.convertScope = choice(dialog, IDC_WORKBENCH_CONVERT_SCOPE);
  kept.regex = isChecked(dialog, IDC_WORKBENCH_REGEX);
  kept.ignoreCase = isChecked(dialog, IDC_WORKBENCH_IGNORE_CASE);
  kept.wholeName = isChecked(dialog, IDC_WORKBENCH_WHOLE_NAME);
  kept.numbering = isChecked(dialog, IDC_WORKBENCH_NUMBERING);
  kept.dates = isChecked(dialog, IDC_WORKBENCH_DATES);
  kept.dateFallback = isChecked(dialog, IDC_WORKBENCH_DATE_FALLBACK);
}

std::wstring previewFieldText(HWND dialog, int id) { return fieldText(dialog, id); }

}  // namespace orvalis::ui
