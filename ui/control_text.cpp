#include "ui/control_text.h"

namespace orvalis::ui {
namespace {

constexpr int kTextBufferSize = 260;

}  // namespace

std::wstring controlText(HWND control) {
  wchar_t text[kTextBufferSize] = {};
  GetWindowTextW(control, text, kTextBufferSize);
  return text;
}

void setCheck(HWND box, int on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

}  // namespace orvalis::ui
