/*
 * Finds a dialog resource in a module and walks its bytes once from front to back, copying out
 * what a test compares. readDialogTemplate drives a TemplateReader whose position moves with each
 * read, so the calls must follow the order of the template's fields exactly; unwanted fields are
 * still taken, just to step over them. One read missed or of the wrong width shifts everything
 * after it.
 */
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace orvalis::e2e {
namespace {

// Walks a DLGTEMPLATEEX: a fixed header, then names or ordinals, each item on a DWORD boundary
// from the start of the template.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* base) : base_(base), at_(base) {}
  template <typename T>
  T take() {
    T value;
    // Copied rather than read through a cast pointer, because a field that follows a string need
    // not lie at an address aligned for its type.
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::wstring text() {
    std::wstring value;
    for (wchar_t c = take<wchar_t>(); c != 0; c = take<wchar_t>()) value += c;
    return value;
  }
  // A menu, class or title: empty, an ordinal (0xFFFF then a number), or a string.
  std::wstring nameOrOrdinal() {
    WORD first;
    // Looks at the word without moving on: if it is not 0xFFFF it is already the string's first
    // character, or the zero of an empty one, and text() must read it again.
    std::memcpy(&first, at_, sizeof first);
    if (first != 0xFFFF) return text();
    take<WORD>();
    return L"#" + std::to_wstring(take<WORD>());
  }
  // The offset counts from base_, not from address zero. At offset 70 this moves two bytes on to
  // 72; at 72 it stays.
  void alignToDword() {
    while ((at_ - base_) % 4 != 0) ++at_;
  }

 private:
  const BYTE* base_;
  const BYTE* at_;
};

}  // namespace

void PrintTo(const TemplateControl& c, std::ostream* out) {
  *out << "{id " << c.id << ", style 0x" << std::hex << c.style << std::dec << ", at " << c.x
       << "," << c.y << " size " << c.cx << "x" << c.cy << ", text length " << c.text.size() << "}";
}

DialogTemplate readDialogTemplate(HMODULE module, int id) {
  DialogTemplate dialog;
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog template " << id;
    return dialog;
  }
  TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(module, found))));
  const WORD version = reader.take<WORD>();
  const WORD signature = reader.take<WORD>();
  if (version != 1 || signature != 0xFFFF) {
    ADD_FAILURE() << "dialog template " << id << " is not in the extended form";
    return dialog;
  }
  reader.take<DWORD>();  // helpID
  reader.take<DWORD>();  // exStyle
  dialog.style = reader.take<DWORD>();
  const WORD count = reader.take<WORD>();
  reader.take<short>();  // x
  reader.take<short>();  // y
  dialog.cx = reader.take<short>();
  dialog.cy = reader.take<short>();
  reader.nameOrOrdinal();  // menu
  reader.nameOrOrdinal();  // class
  dialog.caption = reader.text();
  dialog.pointSize = reader.take<WORD>();
  reader.take<WORD>();  // weight
  reader.take<BYTE>();  // italic
  reader.take<BYTE>();  // charset
  dialog.font = reader.text();
  for (WORD i = 0; i < count; ++i) {
    reader.alignToDword();
    TemplateControl control;
    reader.take<DWORD>();  // helpID
    reader.take<DWORD>();  // exStyle
    control.style = reader.take<DWORD>();
    control.x = reader.take<short>();
    control.y = reader.take<short>();
    control.cx = reader.take<short>();
    control.cy = reader.take<short>();
    control.id = static_cast<int>(reader.take<int32_t>());
    control.windowClass = reader.nameOrOrdinal();
    control.text = reader.nameOrOrdinal();
    reader.take<WORD>();  // no creation data
    dialog.controls.push_back(control);
  }
  return dialog;
}

}  // namespace orvalis::e2e
