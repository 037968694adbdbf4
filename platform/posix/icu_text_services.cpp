#include "icu_text_services.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <iconv.h>

#include <cstdint>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {
namespace {

icu::UnicodeString toIcu(TextView text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

Text fromIcu(const icu::UnicodeString& text) {
  return Text(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

template <typename Map>
Text mapEachCodePoint(TextView text, Map map) {
  Text out;
  out.reserve(text.size());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    const UChar32 mapped = map(c);
    if (U_IS_BMP(mapped)) {
      out.push_back(static_cast<char16_t>(mapped));
    } else {
      out.push_back(U16_LEAD(mapped));
      out.push_back(U16_TRAIL(mapped));
    }
  }
  return out;
}

std::unique_ptr<icu::Transliterator> transliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
  return U_SUCCESS(status) ? std::move(made) : nullptr;
}

bool inRange(UChar32 c, UChar32 first, UChar32 last) { return c >= first && c <= last; }

constexpr UChar32 kSmallKaHiragana = 0x3095;  // ゕ
constexpr UChar32 kSmallKeHiragana = 0x3096;  // ゖ
constexpr UChar32 kKatakanaAfterHiragana = 0x60;  // ヵ is ゕ + 0x60

// The collator ordering names as Explorer does, or null where ICU cannot make it.
std::unique_ptr<icu::Collator> naturalCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !collator) return nullptr;
  // Digit runs by value; secondary strength leaves letter case (a tertiary difference) out.
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  collator->setStrength(icu::Collator::SECONDARY);
  // StrCmpLogicalW puts a digit before any other character, the space and punctuation too.
  // (ICU takes the special groups' order only when all of them are named.)
  const int32_t digitsFirst[] = {UCOL_REORDER_CODE_DIGIT, UCOL_REORDER_CODE_SPACE,
                                 UCOL_REORDER_CODE_PUNCTUATION, UCOL_REORDER_CODE_SYMBOL,
                                 UCOL_REORDER_CODE_CURRENCY};
  collator->setReorderCodes(digitsFirst, 5, status);
  return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// One transliterator, made on its first use: ICU loads its rules then, a few megabytes that a
// run whose rule converts nothing never needs.
class LazyTransliterator {
 public:
  explicit LazyTransliterator(const char* id) : id_(id) {}

  const icu::Transliterator* get() const {
    std::call_once(madeOnce_, [this] { transliterator_ = transliterator(id_); });
    return transliterator_.get();
  }

 private:
  const char* id_;
  mutable std::once_flag madeOnce_;
  mutable std::unique_ptr<icu::Transliterator> transliterator_;
};

class IcuTextServices final : public TextServices {
 public:
  char32_t foldCase(char32_t c) const override {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
  }

  // Letter numbers (Ⅻ, 〇) are letters here, as Windows has them.
  bool isLetterOrDigit(char32_t c) const override {
    const auto code = static_cast<UChar32>(c);
    return u_isalnum(code) || u_charType(code) == U_LETTER_NUMBER;
  }

  bool isSpace(char32_t c) const override { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

  int compareNatural(TextView a, TextView b) const override {
    if (const icu::Collator* collator = naturalCollatorOnce()) {
      UErrorCode status = U_ZERO_ERROR;
      const UCollationResult order =
          collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), status);
      if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    }
    // Names the collator ties ("a01" and "a1", "A" and "a") still need one order.
    const int units = a.compare(b);
    return units < 0 ? -1 : (units > 0 ? 1 : 0);
  }

  // ICU's sort key of each name, made once, stands for the name in every comparison; the code
  // units still break ties, as in compareNatural. The keys lie end to end in one string, as a
  // folder of a million names would otherwise hold a million allocations beside its plan.
  std::vector<std::size_t> naturalOrder(const std::vector<TextView>& names) const override {
    const icu::Collator* collator = naturalCollatorOnce();
    if (!collator) return TextServices::naturalOrder(names);
    std::string keys;
    std::vector<std::uint32_t> ends(names.size());
    std::string key;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!sortKey(*collator, names[i], key)) return TextServices::naturalOrder(names);
      keys += key;
      ends[i] = static_cast<std::uint32_t>(keys.size());
    }
    const auto keyOf = [&](std::size_t i) {
      const std::size_t start = i == 0 ? 0 : ends[i - 1];
      return std::string_view(keys).substr(start, ends[i] - start);
    };
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const int byKey = keyOf(a).compare(keyOf(b));
      return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    return order;
  }

  Text composed(TextView text) const override {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return Text(text);
    const icu::UnicodeString result = nfc->normalize(toIcu(text), status);
    return U_SUCCESS(status) ? fromIcu(result) : Text(text);
  }

  Text toHalfWidth(TextView text) const override { return transliterate(toHalf_.get(), text); }
  Text toFullWidth(TextView text) const override { return transliterate(toFull_.get(), text); }

  // ICU's kana transliterators also read half-width katakana, spell out the digraphs ゟ and ヿ
  // and decompose ヷ; the port's promise is one full-width kana for one, so each kana goes
  // through alone and keeps its form unless it comes back as one kana of the other script.
  // ICU reads the small ヵ and ヶ as the counters か and け (3ヵ月) and has no katakana for ゕ
  // and ゖ; they are each other's twins, as Unicode names them and Windows converts them.
  Text toKatakana(TextView text) const override {
    return mapEachCodePoint(text, [this](UChar32 c) {
      if (c == kSmallKaHiragana || c == kSmallKeHiragana) return c + kKatakanaAfterHiragana;
      const bool hiragana = inRange(c, 0x3041, 0x3096) || c == 0x309D || c == 0x309E;
      return hiragana ? kanaTwin(toKatakana_.get(), c, 0x30A1, 0x30FE) : c;
    });
  }
  Text toHiragana(TextView text) const override {
    return mapEachCodePoint(text, [this](UChar32 c) {
      if (c == kSmallKaHiragana + kKatakanaAfterHiragana ||
          c == kSmallKeHiragana + kKatakanaAfterHiragana) {
        return c - kKatakanaAfterHiragana;
      }
      const bool katakana = inRange(c, 0x30A1, 0x30F6) || c == 0x30FD || c == 0x30FE;
      return katakana ? kanaTwin(toHiragana_.get(), c, 0x3041, 0x309E) : c;
    });
  }

  Text toUpper(TextView text) const override {
    return mapEachCodePoint(text, [](UChar32 c) { return u_toupper(c); });
  }
  Text toLower(TextView text) const override {
    return mapEachCodePoint(text, [](UChar32 c) { return u_tolower(c); });
  }

  std::optional<Text> decodeCp932(std::string_view bytes) const override {
    std::lock_guard<std::mutex> lock(cp932Mutex_);
    if (!cp932_) cp932_ = iconv_open("UTF-16LE", "CP932");
    if (cp932_ == reinterpret_cast<iconv_t>(-1)) {
      cp932_ = nullptr;
      return std::nullopt;
    }
    iconv(cp932_, nullptr, nullptr, nullptr, nullptr);
    // CP932 never takes more than two bytes for one UTF-16 unit, nor fewer than one.
    std::string converted(bytes.size() * 2, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    if (iconv(cp932_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return std::nullopt;
    }
    Text text((converted.size() - outLeft) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(converted[2 * i]) |
                                      (static_cast<unsigned char>(converted[2 * i + 1]) << 8));
    }
    return text;
  }

  ~IcuTextServices() override {
    if (cp932_) iconv_close(cp932_);
  }

 private:
  // A transliterator keeps no state between calls but ICU does not promise that two threads
  // may share one, so they take turns.
  Text transliterate(const icu::Transliterator* by, TextView text) const {
    if (!by) return Text(text);
    icu::UnicodeString converted = toIcu(text);
    std::lock_guard<std::mutex> lock(mutex_);
    by->transliterate(converted);
    return fromIcu(converted);
  }

  const icu::Collator* naturalCollatorOnce() const {
    std::call_once(collatorMade_, [this] { collator_ = naturalCollator(); });
    return collator_.get();
  }

  static bool sortKey(const icu::Collator& collator, TextView name, std::string& key) {
    const auto length = static_cast<int32_t>(name.size());
    uint8_t buffer[256];
    const int32_t needed = collator.getSortKey(name.data(), length, buffer, sizeof buffer);
    if (needed <= 0) return false;
    if (needed <= static_cast<int32_t>(sizeof buffer)) {
      key.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(needed));
      return true;
    }
    std::vector<uint8_t> large(static_cast<std::size_t>(needed));
    if (collator.getSortKey(name.data(), length, large.data(), needed) != needed) return false;
    key.assign(reinterpret_cast<const char*>(large.data()), large.size());
    return true;
  }

  UChar32 kanaTwin(const icu::Transliterator* by, UChar32 c, UChar32 first, UChar32 last) const {
    if (!by) return c;
    icu::UnicodeString converted(c);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      by->transliterate(converted);
    }
    if (converted.countChar32() != 1) return c;
    const UChar32 twin = converted.char32At(0);
    return inRange(twin, first, last) ? twin : c;
  }

  const LazyTransliterator toHalf_{"Fullwidth-Halfwidth"};
  const LazyTransliterator toFull_{"Halfwidth-Fullwidth"};
  const LazyTransliterator toKatakana_{"Hiragana-Katakana"};
  const LazyTransliterator toHiragana_{"Katakana-Hiragana"};
  // The collator, too, loads its data only when names are first ordered.
  mutable std::once_flag collatorMade_;
  mutable std::unique_ptr<icu::Collator> collator_;
  mutable std::mutex mutex_;
  // glibc's converter, opened on first use (it loads its tables from disk then) and shared in
  // turns: one descriptor keeps a state of its own.
  mutable std::mutex cp932Mutex_;
  mutable iconv_t cp932_ = nullptr;
};

}  // namespace

std::unique_ptr<TextServices> makePlatformTextServices() {
  return std::make_unique<IcuTextServices>();
}

}  // namespace orvalis
