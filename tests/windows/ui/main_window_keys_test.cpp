// The main window's keyboard as the running window has it: an access key for every control, no
// key twice, and Tab going through the controls in the order they are laid out.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

constexpr int kFolder = 1001, kBrowse = 1013, kPreset = 1002, kSubfolders = 1005, kReplaceAll = 1009,
              kExtension = 1004, kSearch = 1006, kReplacement = 1007, kSave = 3, kPreview = 1012, kRun = 1,
              kExit = 2;

// Top to bottom, left to right.
const std::vector<int> kLaidOut{kFolder,      kBrowse, kPreset, kSubfolders, kReplaceAll, kExtension,
                                kSearch, kReplacement, kSave,   kPreview,    kRun,        kExit};

// The access key of a text: the letter after a single "&", upper case; 0 for none. A text with
// two keys gives '?', which no expectation holds.
wchar_t accessKeyOf(const std::wstring& text) {
  wchar_t key = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    key = key == 0 ? static_cast<wchar_t>(std::towupper(text[i + 1])) : L'?';
  }
  return key;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The main window's child windows in the order the dialog manager walks them.
std::vector<HWND> childrenOf(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The control of the main window that holds the keyboard focus (a combo box for its edit part).
int focusedControl(const OrvalisProcess& program) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(program.mainWindow(), nullptr);
  if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) return 0;
  HWND control = info.hwndFocus;
  while (control != nullptr && GetParent(control) != program.mainWindow()) control = GetParent(control);
  return control != nullptr ? GetDlgCtrlID(control) : 0;
}

// Keys are posted: the control that has the focus once the window has handled one, polled for
// with a deadline, since the window may have answered the test before it took the key.
int focusOnceChanged(const OrvalisProcess& program, int from) {
  const ULONGLONG deadline = GetTickCount64() + 5000;
  int focused = focusedControl(program);
  while (focused == from && GetTickCount64() < deadline) {
    Sleep(20);
    focused = focusedControl(program);
  }
  return focused;
}

bool becomesTicked(const OrvalisProcess& program, int id) {
  const ULONGLONG deadline = GetTickCount64() + 5000;
  while (!program.isTicked(id) && GetTickCount64() < deadline) Sleep(20);
  return program.isTicked(id);
}

void postKey(HWND target, WORD virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  PostMessageW(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000u);
}

class MainWindowKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.start()); }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  // Alt and the letter, as the keyboard sends them to the control with the focus.
  void pressAccessKey(wchar_t letter) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(program.mainWindow(), nullptr), &info);
    const HWND target = info.hwndFocus != nullptr ? info.hwndFocus : program.mainWindow();
    PostMessageW(target, WM_SYSCHAR, std::towlower(letter), 1 | (1u << 29));
    program.waitUntilIdle();
  }
  TestFolder root;
  OrvalisProcess program{root.path()};
};

// A button or a check box names itself; a field is named by the label just before it.
TEST_F(MainWindowKeys, EveryControlHasOneAccessKeyOfItsOwnAndNoKeyComesTwice) {
  const std::vector<HWND> children = childrenOf(program.mainWindow());
  std::map<int, wchar_t> keys;
  std::map<wchar_t, int> controlOfKey;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const HWND child = children[i];
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    const std::wstring text = windowText(child);
    const bool field = classOf(child) == L"Edit" || classOf(child) == L"ComboBox";
    if ((style & WS_TABSTOP) == 0) {
      // A text with a key that names no field would be a key that goes nowhere.
      const bool labelsAField = i + 1 < children.size() &&
                                (classOf(children[i + 1]) == L"Edit" || classOf(children[i + 1]) == L"ComboBox");
      if (!labelsAField) {
        EXPECT_EQ(accessKeyOf(text), 0) << "a key on " << ::testing::PrintToString(text);
      }
      continue;
    }
    const int id = GetDlgCtrlID(child);
    ASSERT_FALSE(field && i == 0) << "a field with no label before it";
    const wchar_t key = field ? accessKeyOf(windowText(children[i - 1])) : accessKeyOf(text);
    EXPECT_TRUE(keys.emplace(id, key).second) << "control " << id << " twice";
    const auto [other, fresh] = controlOfKey.emplace(key, id);
    EXPECT_TRUE(fresh) << "key " << static_cast<char>(key) << " of control " << id << " is control "
                       << other->second << "'s too";
  }
  const std::map<int, wchar_t> expected{
      {kFolder, L'F'},      {kBrowse, L'B'}, {kPreset, L'T'},       {kSubfolders, L'D'},
      {kReplaceAll, L'A'},  {kExtension, L'E'}, {kSearch, L'S'},    {kReplacement, L'R'},
      {kSave, L'V'},        {kPreview, L'P'}, {kRun, L'G'},         {kExit, L'X'},
  };
  EXPECT_EQ(keys, expected);
  closeWithExit();
}

TEST_F(MainWindowKeys, TabGoesThroughTheControlsTopToBottomAndLeftToRight) {
  program.waitUntilIdle();
  std::vector<int> visited{focusedControl(program)};
  for (std::size_t step = 0; step < kLaidOut.size(); ++step) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(program.mainWindow(), nullptr), &info);
    ASSERT_NE(info.hwndFocus, nullptr);
    postKey(info.hwndFocus, VK_TAB);
    visited.push_back(focusOnceChanged(program, visited.back()));
  }
  std::vector<int> expected = kLaidOut;
  expected.push_back(kFolder);  // and round again
  EXPECT_EQ(visited, expected);

  // That order is the layout's: each control on the row of the one before it and to its right,
  // or on a row below.
  for (std::size_t i = 1; i < kLaidOut.size(); ++i) {
    RECT before{}, after{};
    GetWindowRect(program.control(kLaidOut[i - 1]), &before);
    GetWindowRect(program.control(kLaidOut[i]), &after);
    const bool sameRow = after.top < before.bottom && before.top < after.top + 20;
    EXPECT_TRUE(sameRow ? after.left >= before.right : after.top >= before.bottom - 4)
        << "control " << kLaidOut[i] << " after " << kLaidOut[i - 1];
  }
  closeWithExit();
}

// The keys do what they name: a label's moves to its field, a check box's ticks it.
TEST_F(MainWindowKeys, ALabelsKeyMovesToItsFieldAndACheckBoxsKeyTicksIt) {
  const std::pair<wchar_t, int> labels[] = {
      {L'S', kSearch}, {L'E', kExtension}, {L'R', kReplacement}, {L'T', kPreset}, {L'F', kFolder}};
  program.waitUntilIdle();
  int focused = focusedControl(program);
  for (const auto& [key, field] : labels) {
    pressAccessKey(key);
    focused = focusOnceChanged(program, focused);
    EXPECT_EQ(focused, field) << "Alt+" << static_cast<char>(key);
  }
  EXPECT_FALSE(program.isTicked(kSubfolders));
  pressAccessKey(L'D');
  EXPECT_TRUE(becomesTicked(program, kSubfolders));
  EXPECT_FALSE(program.isTicked(kReplaceAll));
  pressAccessKey(L'A');
  EXPECT_TRUE(becomesTicked(program, kReplaceAll));
  closeWithExit();
  // The window's flags followed the boxes.
  EXPECT_EQ(program.setting(L"SubFolder"), L"ON");
  EXPECT_EQ(program.setting(L"ReplaceALl"), L"ON");
}

}  // namespace
}  // namespace orvalis::e2e
