// The folder history and the preset list on real drop-down combo boxes with the sorted style,
// as the main window creates them, saved to and loaded from a real settings file.
#include <windows.h>

#include <string>
#include <vector>

#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "settings_test_folder.h"

namespace {

using orvalis::settings::kSystemSection;
using orvalis::settings::loadFolderHistory;
using orvalis::settings::loadPresetList;
using orvalis::settings::moveToFront;
using orvalis::settings::readString;
using orvalis::settings::saveFolderHistory;
using orvalis::settings::savePresetList;
using orvalis::settings::writeString;

using Entries = std::vector<std::wstring>;

// Gives each test a parent window that is never shown. The combo boxes are its children, so tests
// create them freely and never destroy them.
class RecentLists : public SettingsTestFolder {
 protected:
  void SetUp() override {
    SettingsTestFolder::SetUp();
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when window_ may still be null.
    if (window_) DestroyWindow(window_);
    SettingsTestFolder::TearDown();
  }

  HWND newBox() {
    HWND box = CreateWindowExW(0, L"COMBOBOX", L"",
                               WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 0, 0, 300, 200,
                               window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // EXPECT, not ASSERT, because a fatal assertion can only be used in a function returning void.
    EXPECT_NE(box, nullptr);
    return box;
  }

  // Placed at explicit indexes, the way the program builds its lists while it runs.
  HWND boxHolding(const Entries& entries) {
    HWND box = newBox();
    for (const std::wstring& entry : entries) {
      // CB_INSERTSTRING with index -1 appends and, unlike CB_ADDSTRING, does not sort even in a
      // CBS_SORT box. The entries therefore stand exactly in the order given.
      SendMessageW(box, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(entry.c_str()));
    }
    return box;
  }

  static Entries entriesOf(HWND box) {
    Entries entries;
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
      // character. The resize to the returned length takes it off again; otherwise comparisons
      // with plain strings would fail.
      std::wstring text(SendMessageW(box, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
      text.resize(SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data())));
      entries.push_back(text);
    }
    return entries;
  }

  HWND window_ = nullptr;
};

// dir2 holds a folder but lies behind the empty dir1, so a load that merely skipped empty values
// would show two entries here.
TEST_F(RecentLists, FolderHistoryLoadStopsAtTheFirstEmptyValue) {
  writeString(kSystemSection, L"dir0", L"C:\\a");
  writeString(kSystemSection, L"dir1", L"");
  writeString(kSystemSection, L"dir2", L"C:\\b");
  HWND box = newBox();
  loadFolderHistory(box);
  EXPECT_EQ(entriesOf(box), Entries({L"C:\\a"}));
}

// Stores 22 keys, dir0 to dir21, one more than the load takes, so the upper limit itself is
// tested.
TEST_F(RecentLists, FolderHistoryLoadsUpTo21KeysInFileOrder) {
  // Stored in reverse name order, so a sorted load would show.
  for (int i = 0; i <= 21; ++i) {
    writeString(kSystemSection, L"dir" + std::to_wstring(i), L"C:\\" + std::wstring(1, L'z' - i));
  }
  HWND box = newBox();
  loadFolderHistory(box);
  const Entries entries = entriesOf(box);
  // Fatal on a mismatch, because the lines below index up to entries[20].
  ASSERT_EQ(entries.size(), 21u);
  EXPECT_EQ(entries[0], L"C:\\z");
  EXPECT_EQ(entries[1], L"C:\\y");
  EXPECT_EQ(entries[20], L"C:\\f");  // index 20 is read; index 21 ("C:\e") is not
}

// The save limit is one lower than the load limit: dir0 to dir19 are written, while a load would
// also look at dir20.
TEST_F(RecentLists, FolderHistoryOf25EntriesSavesOnlyTheFirst20) {
  Entries history;
  for (int i = 0; i < 25; ++i) history.push_back(L"D:\\photos\\" + std::to_wstring(i));
  saveFolderHistory(boxHolding(history));
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"D:\\photos\\0");
  EXPECT_EQ(readString(kSystemSection, L"dir19"), L"D:\\photos\\19");
  // The default "absent" tells a key that was never written from one written with an empty value.
  EXPECT_EQ(readString(kSystemSection, L"dir20", L"absent"), L"absent");
}

// Follows one box through load, choice and save. The file order zeta, alpha becomes alpha, zeta on
// loading; moveToFront then puts zeta on top in spite of the sorted style, and the save numbers
// the keys by position in the box.
TEST_F(RecentLists, PresetsLoadSortedAndTheChosenOneIsSavedFirst) {
  writeString(kSystemSection, L"presetName0", L"zeta");
  writeString(kSystemSection, L"presetName1", L"alpha");
  HWND box = newBox();
  loadPresetList(box);
  EXPECT_EQ(entriesOf(box), Entries({L"alpha", L"zeta"}));

  moveToFront(box, L"zeta");
  EXPECT_EQ(entriesOf(box), Entries({L"zeta", L"alpha"}));

  savePresetList(box);
  EXPECT_EQ(readString(kSystemSection, L"presetName0"), L"zeta");
  EXPECT_EQ(readString(kSystemSection, L"presetName1"), L"alpha");
}

// Saving has no limit of ten, but loading does, and it picks by key number before sorting.
// presetName0 to presetName9 hold k down to b, so l and a, at 10 and 11, stay out; sorting first
// would have let a in and pushed k out.
TEST_F(RecentLists, TwelvePresetsAreAllSavedAndTheFirstTenReadBackSorted) {
  saveFolderHistory(boxHolding({}));  // an empty history writes nothing
  savePresetList(boxHolding({L"k", L"j", L"i", L"h", L"g", L"f", L"e", L"d", L"c", L"b", L"l",
                             L"a"}));
  EXPECT_EQ(readString(kSystemSection, L"presetName10"), L"l");
  EXPECT_EQ(readString(kSystemSection, L"presetName11"), L"a");
  EXPECT_EQ(readString(kSystemSection, L"dir0", L"absent"), L"absent");

  HWND box = newBox();
  loadPresetList(box);
  EXPECT_EQ(entriesOf(box),
            Entries({L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"}));
}

// The entry put on top has the letter case of the text passed in, not that of the entry it
// replaces. With C:\A and c:\a in the box and c:\a chosen, the first goes although the second
// matches exactly, which leaves c:\a twice.
TEST_F(RecentLists, MoveToFrontRemovesOnlyTheFirstAsciiCaseMatch) {
  struct Case {
    const char* edge;
    Entries before;
    std::wstring text;
    Entries after;
  };
  const Case cases[] = {
      {"match further down, other case", {L"x", L"y", L"z", L"C:\\Data", L"w"}, L"c:\\data",
       {L"c:\\data", L"x", L"y", L"z", L"w"}},
      {"only the first of two matches goes", {L"C:\\A", L"c:\\a"}, L"c:\\a",
       {L"c:\\a", L"c:\\a"}},
      {"already at the top", {L"a", L"b"}, L"a", {L"a", L"b"}},
      {"no match is simply inserted", {L"a"}, L"b", {L"b", L"a"}},
      {"empty list", {}, L"C:\\x", {L"C:\\x"}},
      // Full-width letters compare exactly, unlike the box's own case-blind search.
      {"full-width case is not folded", {L"\xFF21\xFF22"}, L"\xFF41\xFF42",
       {L"\xFF41\xFF42", L"\xFF21\xFF22"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    // A fresh box for each case keeps entries of one case out of the next.
    HWND box = boxHolding(c.before);
    moveToFront(box, c.text);
    EXPECT_EQ(entriesOf(box), c.after);
  }
}

}  // namespace
