#include "ui/about_box.h"

#include <string>

#include "orvalis_version.h"
#include "resources/resource.h"

namespace orvalis::ui {
namespace {

// The version as the wide text the box shows; it is plain ASCII digits and dots.
std::wstring versionText() {
  const std::string version = ORVALIS_VERSION_TEXT;
  return std::wstring(version.begin(), version.end());
}

}  // namespace

void showAboutBox(HWND mainWindow) {
  const std::wstring text = L"Orvalis バージョン " + versionText() +
                            L"\nファイル名の一括置換\n\n"
                            L"Copyright (c) 2026 The Orvalis authors\n"
                            L"MIT ライセンスのもとで配布しています。";
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = mainWindow;
  box.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  box.lpszText = text.c_str();
  box.lpszCaption = L"Orvalis のバージョン情報";
  box.dwStyle = MB_OK | MB_USERICON;
  box.lpszIcon = MAKEINTRESOURCEW(IDI_LARGE);
  MessageBoxIndirectW(&box);
}

}  // namespace orvalis::ui
