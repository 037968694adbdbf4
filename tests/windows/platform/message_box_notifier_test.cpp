// The notifier's boxes as the user sees them: caption, text, icon, the single OK button and the
// owner. A watcher thread waits (with a deadline) for the box the notifier opens, reads it and
// presses OK, which lets the notifier's call return.
#include "platform/win32/message_box_notifier.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/wide_text.h"

namespace orvalis {
namespace {

struct SeenBox {
  bool found = false;
  std::wstring caption;
  std::wstring text;
  HICON icon = nullptr;
  bool okButton = false;
  bool cancelButton = false;
  HWND owner = nullptr;
};

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
  wchar_t className[16];
  if (GetClassNameW(window, className, 16) && std::wstring_view(className) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK findIcon(HWND child, LPARAM icon) {
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HICON*>(icon) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    return FALSE;
  }
  return TRUE;
}

// Waits up to ten seconds for a dialog of the given thread, reads it and presses its OK button.
SeenBox readAndDismiss(DWORD thread) {
  SeenBox seen;
  HWND box = nullptr;
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (!box && GetTickCount64() < deadline) {
    EnumThreadWindows(thread, findDialog, reinterpret_cast<LPARAM>(&box));
    if (!box) Sleep(10);
  }
  if (!box) return seen;
  seen.found = true;
  seen.caption = windowText(box);
  seen.text = windowText(GetDlgItem(box, 0xFFFF));  // a message box's text control
  EnumChildWindows(box, findIcon, reinterpret_cast<LPARAM>(&seen.icon));
  seen.okButton = GetDlgItem(box, IDOK) != nullptr;
  seen.cancelButton = GetDlgItem(box, IDCANCEL) != nullptr;
  seen.owner = GetWindow(box, GW_OWNER);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

class MessageBoxNotifierTest : public ::testing::Test {
 protected:
  MessageBoxNotifierTest()
      : owner(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr)) {}
  ~MessageBoxNotifierTest() override { DestroyWindow(owner); }

  template <typename Show>
  SeenBox show(Show showBox) {
    SeenBox seen;
    std::thread watcher([&seen, thread = GetCurrentThreadId()] { seen = readAndDismiss(thread); });
    MessageBoxNotifier notifier(owner);
    showBox(notifier);
    watcher.join();
    return seen;
  }

  HWND owner;
};

TEST_F(MessageBoxNotifierTest, AWarningIsAnExclamationBoxOwnedByTheWindow) {
  ASSERT_NE(owner, nullptr);
  const SeenBox seen = show([](Notifier& n) { n.showWarning(u"リネームできなかったファイルがあります。\nC:\\t\\a.txt"); });
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, L"Orvalis");
  EXPECT_EQ(seen.text, L"リネームできなかったファイルがあります。\nC:\\t\\a.txt");
  EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_EXCLAMATION));
  EXPECT_TRUE(seen.okButton);
  EXPECT_FALSE(seen.cancelButton);
  EXPECT_EQ(seen.owner, owner);
}

TEST_F(MessageBoxNotifierTest, TheCompletionMessageIsAPlainBoxWithoutIcon) {
  ASSERT_NE(owner, nullptr);
  const SeenBox seen = show([](Notifier& n) { n.showCompletion(u"リネームが完了しました。"); });
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, L"Orvalis");
  EXPECT_EQ(seen.text, L"リネームが完了しました。");
  EXPECT_EQ(seen.icon, nullptr);
  EXPECT_TRUE(seen.okButton);
  EXPECT_FALSE(seen.cancelButton);
  EXPECT_EQ(seen.owner, owner);
}

}  // namespace
}  // namespace orvalis
