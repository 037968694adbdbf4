#include "win32_text_services.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "wide_text.h"

namespace orvalis {
namespace {

// Width and kana follow the Japanese rules; case follows no language's (no Turkish i).
const wchar_t kJapanese[] = L"ja-JP";

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

Text mapString(const wchar_t* locale, DWORD flags, TextView text) {
  if (text.empty()) return Text();
  const std::wstring source = toWide(text);
  const int sourceLength = static_cast<int>(source.size());
  const int length =
      LCMapStringEx(locale, flags, source.data(), sourceLength, nullptr, 0, nullptr, nullptr, 0);
  if (length <= 0) return Text(text);
  std::wstring mapped(static_cast<std::size_t>(length), L'\0');
  const int written = LCMapStringEx(locale, flags, source.data(), sourceLength, mapped.data(),
                                    length, nullptr, nullptr, 0);
  if (written <= 0) return Text(text);
  mapped.resize(static_cast<std::size_t>(written));
  return fromWide(mapped);
}

// A text as StrCmpLogicalW takes it, ended by a NUL. A name fits in the room on the stack, so that
// sorting a large folder (one comparison after another, maybe on several threads) does not go to
// the heap, which the whole process shares, twice for each comparison.
class TerminatedText {
 public:
  explicit TerminatedText(TextView text) {
    if (text.size() < kRoom) {
      std::copy(text.begin(), text.end(), room_);
      room_[text.size()] = L'\0';
      text_ = room_;
    } else {
      long_ = toWide(text);
      text_ = long_.c_str();
    }
  }
  TerminatedText(const TerminatedText&) = delete;
  TerminatedText& operator=(const TerminatedText&) = delete;
  const wchar_t* get() const { return text_; }

 private:
  static constexpr std::size_t kRoom = 264;
  wchar_t room_[kRoom];
  std::wstring long_;
  const wchar_t* text_;
};

Text codePointText(char32_t c) {
  if (c < 0x10000) return Text(1, static_cast<char16_t>(c));
  const char32_t offset = c - 0x10000;
  return Text{static_cast<char16_t>(0xD800 + (offset >> 10)),
              static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

// The code point text holds when it holds exactly one; otherwise fallback.
char32_t singleCodePoint(const Text& text, char32_t fallback) {
  if (text.size() == 1 && !isHighSurrogate(text[0]) && !isLowSurrogate(text[0])) return text[0];
  if (text.size() == 2 && isHighSurrogate(text[0]) && isLowSurrogate(text[1])) {
    return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(text[1]) - 0xDC00);
  }
  return fallback;
}

WORD characterType(char32_t c) {
  const Text unit = codePointText(c);
  WORD types[2] = {0, 0};
  if (!GetStringTypeW(CT_CTYPE1, reinterpret_cast<const wchar_t*>(unit.data()),
                      static_cast<int>(unit.size()), types)) {
    return 0;
  }
  return types[0];
}

// NormalizeString refuses text that is not well-formed UTF-16 as a whole; a name may hold half
// of a surrogate pair, which stays as it is while the text around it is composed.
bool normalizeWellFormed(TextView text, Text& out) {
  if (text.empty()) return true;
  const std::wstring source = toWide(text);
  const int sourceLength = static_cast<int>(source.size());
  int estimate = NormalizeString(NormalizationC, source.data(), sourceLength, nullptr, 0);
  for (int attempt = 0; attempt < 4 && estimate > 0; ++attempt) {
    std::wstring normalized(static_cast<std::size_t>(estimate), L'\0');
    const int written = NormalizeString(NormalizationC, source.data(), sourceLength,
                                        normalized.data(), estimate);
    if (written > 0) {
      normalized.resize(static_cast<std::size_t>(written));
      out += fromWide(normalized);
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    estimate = -written;
  }
  return false;
}

// Windows has no simple case folding of its own; upper case and then lower case of the one
// code point gives both letters of a case pair the same fold.
char32_t foldOne(char32_t c) {
  const Text one = codePointText(c);
  const Text upper = mapString(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, one);
  const Text folded = mapString(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, upper);
  return singleCodePoint(folded, c);
}

// Every UTF-16 unit but the surrogates, in order: the text the tables below are made from.
Text everyBmpCharacter() {
  Text all;
  all.reserve(0x10000 - 0x800);
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) all.push_back(static_cast<char16_t>(c));
  }
  return all;
}

// A folder of 100,000 photos is ordered at every plan the workbench makes, and each comparison
// asks the system's collation character by character: a long list is ordered on a few threads,
// a stretch each, and a list already in order (a listing read in that order before) is only
// checked, one comparison a name.
constexpr std::size_t kStretch = 16384;
constexpr std::size_t kMostThreads = 4;

// Where the runs two texts begin with alike end: the start of the last number both have at the
// same place after the same characters (an ASCII character that is not a digit just before it),
// 0 when there is none. Up to there both are the same units, so the same runs.
std::size_t sharedRuns(TextView a, TextView b) {
  const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t cut = 0;
  for (std::size_t i = 1; i < shorter; ++i) {
    if (a[i - 1] != b[i - 1]) break;
    if (a[i - 1] < 0x80 && !digit(a[i - 1]) && digit(a[i]) && digit(b[i])) cut = i;
  }
  return cut;
}

template <typename Task>
void onThreads(std::size_t parts, const Task& task) {
  std::vector<std::thread> helpers;
  for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(task, part);
  task(std::size_t{0});
  for (std::thread& helper : helpers) helper.join();
}

template <typename Before>
std::vector<std::size_t> orderOnThreads(std::size_t count, const Before& before) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::size_t parts = std::max<std::size_t>(1, std::min(kMostThreads, count / kStretch));
  const auto bound = [&](std::size_t part) { return count * part / parts; };
  std::atomic<bool> inOrder{true};
  onThreads(parts, [&](std::size_t part) {
    for (std::size_t i = std::max<std::size_t>(bound(part), 1); i < bound(part + 1) && inOrder.load(std::memory_order_relaxed); ++i) {
      if (before(i, i - 1)) inOrder = false;
    }
  });
  if (inOrder) return order;
  // Each stretch sorted on its own thread, then merged; std::merge takes the first stretch's on a
  // tie, so equal names keep their places.
  onThreads(parts, [&](std::size_t part) {
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(bound(part)),
                     order.begin() + static_cast<std::ptrdiff_t>(bound(part + 1)), before);
  });
  std::vector<std::size_t> merged(count);
  for (std::size_t width = 1; width < parts; width *= 2) {
    const std::size_t pairs = (parts + 2 * width - 1) / (2 * width);
    onThreads(pairs, [&](std::size_t pair) {
      const std::size_t first = pair * 2 * width;
      const auto at = [&](std::size_t part) {
        return static_cast<std::ptrdiff_t>(bound(std::min(part, parts)));
      };
      std::merge(order.begin() + at(first), order.begin() + at(first + width), order.begin() + at(first + width),
                 order.begin() + at(first + 2 * width), merged.begin() + at(first), before);
    });
    order.swap(merged);
  }
  return order;
}

class Win32TextServices final : public TextServices {
 public:
  // A regular expression that ignores case folds every character it compares, and asks the
  // classes of every one: the answers for U+0000-U+FFFF are asked of Windows once, for all of
  // them in one call each, and kept.
  char32_t foldCase(char32_t c) const override {
    if (c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF)) return foldOne(c);
    return tables().fold[c];
  }

  bool isLetterOrDigit(char32_t c) const override {
    return (typeOf(c) & (C1_ALPHA | C1_DIGIT)) != 0;
  }

  bool isSpace(char32_t c) const override { return (typeOf(c) & C1_SPACE) != 0; }

  int compareNatural(TextView a, TextView b) const override {
    // StrCmpLogicalW reads the texts a run at a time, digits or not, and asks the collation of
    // each character it compares: neighbours in a sorted list share most of their names
    // ("IMG_20240101_0001" and "..._0002"), so the runs both texts begin with alike are left out,
    // up to the start of a number both have there, which is then read whole.
    const std::size_t cut = sharedRuns(a, b);
    const TerminatedText first(a.substr(cut));
    const TerminatedText second(b.substr(cut));
    const int order = StrCmpLogicalW(first.get(), second.get());
    if (order != 0) return order < 0 ? -1 : 1;
    // StrCmpLogicalW ties "a01" and "a1", and "A" and "a"; the order must still be total.
    const int units = a.compare(b);
    return units < 0 ? -1 : (units > 0 ? 1 : 0);
  }

  std::vector<std::size_t> naturalOrder(const std::vector<TextView>& names) const override {
    return orderOnThreads(names.size(),
                          [&](std::size_t a, std::size_t b) { return compareNatural(names[a], names[b]) < 0; });
  }

  Text composed(TextView text) const override {
    Text out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      bool lone = false;
      if (i < text.size()) {
        if (isHighSurrogate(text[i])) {
          if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
            continue;
          }
          lone = true;
        } else {
          lone = isLowSurrogate(text[i]);
        }
      }
      if (i < text.size() && !lone) continue;
      if (!normalizeWellFormed(text.substr(start, i - start), out)) {
        out += text.substr(start, i - start);
      }
      if (i < text.size()) out += text[i];
      start = i + 1;
    }
    return out;
  }

  Text toHalfWidth(TextView text) const override {
    return mapString(kJapanese, LCMAP_HALFWIDTH, text);
  }
  Text toFullWidth(TextView text) const override {
    return mapString(kJapanese, LCMAP_FULLWIDTH, text);
  }
  Text toKatakana(TextView text) const override {
    return mapString(kJapanese, LCMAP_KATAKANA, text);
  }
  Text toHiragana(TextView text) const override {
    return mapString(kJapanese, LCMAP_HIRAGANA, text);
  }
  Text toUpper(TextView text) const override {
    return mapString(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text);
  }
  Text toLower(TextView text) const override {
    return mapString(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text);
  }

  std::optional<Text> decodeCp932(std::string_view bytes) const override {
    if (bytes.empty()) return Text();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), needed) != needed) {
      return std::nullopt;
    }
    return fromWide(wide);
  }

 private:
  struct BmpTables {
    std::vector<char32_t> fold = std::vector<char32_t>(0x10000);
    std::vector<WORD> types = std::vector<WORD>(0x10000);
  };

  WORD typeOf(char32_t c) const {
    if (c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF)) return characterType(c);
    return tables().types[c];
  }

  const BmpTables& tables() const {
    std::call_once(tablesMade_, [this] { makeTables(); });
    return tables_;
  }

  void makeTables() const {
    for (char32_t c = 0xD800; c <= 0xDFFF; ++c) tables_.fold[c] = c;
    const Text all = everyBmpCharacter();
    const Text upper = mapString(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, all);
    const Text folded = mapString(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, upper);
    // Case maps one unit for one here; should a Windows version ever not, each character is
    // asked alone.
    const bool oneForOne = folded.size() == all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      tables_.fold[all[i]] = oneForOne ? folded[i] : foldOne(all[i]);
    }
    std::vector<WORD> types(all.size(), 0);
    if (GetStringTypeW(CT_CTYPE1, reinterpret_cast<const wchar_t*>(all.data()),
                       static_cast<int>(all.size()), types.data())) {
      for (std::size_t i = 0; i < all.size(); ++i) tables_.types[all[i]] = types[i];
    } else {
      for (const char16_t c : all) tables_.types[c] = characterType(c);
    }
  }

  mutable std::once_flag tablesMade_;
  mutable BmpTables tables_;
};

}  // namespace

std::unique_ptr<TextServices> makePlatformTextServices() {
  return std::make_unique<Win32TextServices>();
}

}  // namespace orvalis
