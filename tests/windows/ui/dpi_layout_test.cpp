// The main window at 96 and at 144 DPI (Wine's LogPixels, read by each process as it starts):
// at 144 DPI the dialog grows with its font (dialog units come from the font's size in pixels,
// so about half as large again, not exactly), and every control keeps its share of the window's
// width and height, each still inside the window; the icons are loaded at the sizes the system
// asks for at each DPI. A screenshot at each DPI is kept for people to
// look at.
//
// The DPI is the prefix's, shared by every program that starts meanwhile, so this runs alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "orvalis_process.h"
#include "prefix_dpi.h"
#include "screenshot.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

struct Layout {
  SIZE client{};
  std::map<int, RECT> controls;  // by id, in client coordinates; the labels (-1) left out
  IconWidths icons;
};

Layout layoutAt(DWORD dpi, const wchar_t* screenshot) {
  PrefixDpi prefixDpi(dpi);
  TestFolder root;
  OrvalisProcess program(root.path());
  Layout layout;
  if (!program.start()) return layout;
  const HWND window = program.mainWindow();
  RECT client{};
  GetClientRect(window, &client);
  layout.client = SIZE{client.right, client.bottom};
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    if (id == -1 || id == 0xFFFF) continue;
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    layout.controls[id] = rect;
  }
  if (const auto icons = readWindowIcons(program.processHandle(), window,
                                         hostPathToWindows(SYSTEM_MENU_READER_DLL))) {
    layout.icons = *icons;
  }
  saveScreenshot(window, screenshot);
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  return layout;
}

// A length at 96 DPI, scaled as the whole window scaled, is the length at 144 DPI to within two
// pixels: each is rounded from dialog units on its own.
void expectScaledAsTheWindow(LONG at96, LONG window96, LONG at144, LONG window144,
                             const std::string& what) {
  EXPECT_NEAR(at144, static_cast<double>(at96) * window144 / window96, 2.0) << what;
}

TEST(DpiLayout, MainWindowAt144DpiIsTheLayoutAt96DpiScaledWithItsFont) {
  const Layout normal = layoutAt(96, L"main-window-96dpi.bmp");
  const Layout large = layoutAt(144, L"main-window-144dpi.bmp");
  ASSERT_EQ(normal.controls.size(), 12u);  // the ten working controls and the two buttons
  ASSERT_EQ(large.controls.size(), normal.controls.size());
  // The font of 8 points is 11 pixels high at 96 DPI and 16 at 144.
  const double widthScale = static_cast<double>(large.client.cx) / normal.client.cx;
  const double heightScale = static_cast<double>(large.client.cy) / normal.client.cy;
  EXPECT_GT(widthScale, 1.35);
  EXPECT_LT(widthScale, 1.6);
  EXPECT_GT(heightScale, 1.35);
  EXPECT_LT(heightScale, 1.6);

  const SIZE n = normal.client, l = large.client;
  for (const auto& [id, at96] : normal.controls) {
    const RECT at144 = large.controls.at(id);
    const std::string control = "control " + std::to_string(id);
    expectScaledAsTheWindow(at96.left, n.cx, at144.left, l.cx, control + " left");
    expectScaledAsTheWindow(at96.top, n.cy, at144.top, l.cy, control + " top");
    expectScaledAsTheWindow(at96.right, n.cx, at144.right, l.cx, control + " right");
    // A combo box's height is its edit part's, set from the font, not from dialog units.
    if (id != 1001 && id != 1002) {
      expectScaledAsTheWindow(at96.bottom, n.cy, at144.bottom, l.cy, control + " bottom");
    }
    for (const auto& [client, rect] : {std::pair{n, at96}, std::pair{l, at144}}) {
      EXPECT_GE(rect.left, 0) << control;
      EXPECT_GE(rect.top, 0) << control;
      EXPECT_LE(rect.right, client.cx) << control;
      EXPECT_LE(rect.bottom, client.cy) << control;
    }
  }
  // The icons are loaded at the sizes the system asks for at each DPI.
  for (const Layout* layout : {&normal, &large}) {
    EXPECT_EQ(layout->icons.large, layout->icons.systemLarge);
    EXPECT_EQ(layout->icons.small, layout->icons.systemSmall);
  }
  EXPECT_EQ(normal.icons.large, 32);
  EXPECT_EQ(normal.icons.small, 16);
  EXPECT_EQ(large.icons.large, 48);
  EXPECT_EQ(large.icons.small, 24);
}

// Moved to a screen of another DPI, the window is told so with WM_DPICHANGED, the new DPI and
// the rectangle the system suggests; Wine never sends it, so the test does, with the rectangle
// in the program's memory.
TEST(DpiLayout, WindowMovedToAScreenOf144DpiLoadsItsIconsAtThatDpisSizes) {
  TestFolder root;
  OrvalisProcess program(root.path());
  ASSERT_TRUE(program.start());
  const RECT suggested = program.windowRect();
  void* remote = VirtualAllocEx(program.processHandle(), nullptr, sizeof suggested,
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(WriteProcessMemory(program.processHandle(), remote, &suggested, sizeof suggested, nullptr));
  DWORD_PTR ignored = 0;
  EXPECT_TRUE(SendMessageTimeoutW(program.mainWindow(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                                  reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 20000, &ignored));
  const auto icons = readWindowIcons(program.processHandle(), program.mainWindow(),
                                     hostPathToWindows(SYSTEM_MENU_READER_DLL));
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->large, 48);
  EXPECT_EQ(icons->small, 24);
  VirtualFreeEx(program.processHandle(), remote, 0, MEM_RELEASE);
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace orvalis::e2e
