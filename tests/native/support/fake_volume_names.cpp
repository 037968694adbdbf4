/*
 * Supplies the in-memory volumes with three sets of name rules, each a single stateless object
 * handed out by reference. A set decides the key by which two names are compared, the form a name
 * is stored in, and whether a name is accepted and fits. Win32Storing delegates its key to a
 * WindowsMatching member and adds its own refusals to that one's, so both match names alike, while
 * Exact folds nothing.
 */
#include "fake_volume_names.h"

#include <initializer_list>

#include "engine/text.h"

namespace orvalis::testing {

namespace {

char16_t windowsFold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
  // U+00D7 is the multiplication sign; shifting it would give the division sign U+00F7 and make
  // two different names match.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

constexpr TextView kReserved = u":*?\"<>|";

class WindowsMatching final : public VolumeNames {
 public:
  void nameKeyInto(TextView name, Text& key) const override {
    key.assign(name);
    for (char16_t& c : key) c = windowsFold(c);
  }
  void toStoredName(Text&) const override {}
  bool acceptsName(TextView name) const override {
    return acceptedAnywhere(name) && name.find_first_of(kReserved) == TextView::npos;
  }
  bool nameFitsVolume(TextView name) const override { return name.size() <= 255; }
};

// "CON", "com1.txt", "nul .x": the base before the first dot, trailing spaces dropped.
bool isDeviceName(TextView name) {
  // With no dot, find gives npos and substr takes the whole name.
  TextView base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  if (base.size() == 3) {
    for (const TextView device : {u"con", u"prn", u"aux", u"nul"}) {
      if (equalsIgnoringAsciiCase(base, device)) return true;
    }
    return false;
  }
  if (base.size() != 4) return false;
  const char16_t last = base[3];
  // The superscripts one to three count as digits here, so "COM¹.txt" is a device name just as
  // "com1.txt" is, while "comx" is not.
  const bool numbered = (last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' || last == u'\u00B3';
  return numbered && (equalsIgnoringAsciiCase(base.substr(0, 3), u"com") || equalsIgnoringAsciiCase(base.substr(0, 3), u"lpt"));
}

class Win32Storing final : public VolumeNames {
 public:
  void nameKeyInto(TextView name, Text& key) const override { matching_.nameKeyInto(name, key); }
  void toStoredName(Text& name) const override {
    std::size_t length = name.size();
    while (length > 0 && (name[length - 1] == u'.' || name[length - 1] == u' ')) --length;
    // Only the end is cut: "a. ." becomes "a", and a name of nothing but dots and spaces becomes
    // empty.
    name.resize(length);
  }
  bool acceptsName(TextView name) const override {
    if (!matching_.acceptsName(name) || !nameFitsVolume(name) || isDeviceName(name)) return false;
    for (const char16_t c : name) {
      if (c < 0x20) return false;
    }
    return true;
  }
  bool nameFitsVolume(TextView name) const override { return name.size() <= 255; }

 private:
  WindowsMatching matching_;
};

class Exact final : public VolumeNames {
 public:
  void nameKeyInto(TextView name, Text& key) const override { key.assign(name); }
  void toStoredName(Text&) const override {}
  bool acceptsName(TextView name) const override { return acceptedAnywhere(name); }
  bool nameFitsVolume(TextView name) const override { return name.size() <= 255; }
};

}  // namespace

const VolumeNames& windowsMatchingNames() {
  // Built on the first call and kept until the program ends, so a file system may hold the
  // reference for its whole life.
  static const WindowsMatching names;
  return names;
}

const VolumeNames& win32StoringNames() {
  static const Win32Storing names;
  return names;
}

const VolumeNames& exactNames() {
  static const Exact names;
  return names;
}

Text windowsFolded(TextView name) { return windowsMatchingNames().nameKey(name); }

}  // namespace orvalis::testing
