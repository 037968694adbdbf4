#include "conversions.h"

#include "extension.h"

namespace orvalis {
namespace {

constexpr bool inRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

bool isAsciiAlnum(char16_t c) {
  return inRange(c, u'0', u'9') || inRange(c, u'A', u'Z') || inRange(c, u'a', u'z');
}

// The full-width twins of ASCII sit at a fixed distance from it (Ａ is A + 0xFEE0).
constexpr char16_t kFullWidthOffset = 0xFEE0;

bool isFullWidthAscii(char16_t c) { return inRange(c, u'\uFF01', u'\uFF5E'); }

// A full-width character whose half-width form the platform's names cannot hold.
bool halfFormForbidden(char16_t c, TextView charactersNamesCannotHold) {
  return isFullWidthAscii(c) &&
         charactersNamesCannotHold.find(static_cast<char16_t>(c - kFullWidthOffset)) !=
             TextView::npos;
}

WidthConversion conversionFor(WidthClass widthClass, const Conversions& conversions) {
  switch (widthClass) {
    case WidthClass::Alnum: return conversions.alnum;
    case WidthClass::Symbol: return conversions.symbol;
    case WidthClass::Space: return conversions.space;
    case WidthClass::Kana: return conversions.kana;
    case WidthClass::None: break;
  }
  return WidthConversion::None;
}

// The characters that are already the half-width form of their class.
bool isHalfWidthForm(char16_t c) {
  switch (c) {
    case u'\u00A2': case u'\u00A3': case u'\u00A5': case u'\u00A6': case u'\u00AC':
    case u'\u00AF': case u'\u20A9':
      return true;
    default: break;
  }
  return c < 0x80 || inRange(c, u'\uFF61', u'\uFF9F');
}

// Whether the platform has anything to do with a run: most names are all ASCII, and a run
// already in the width asked for is left as it is without a call.
bool needsConversion(TextView run, WidthConversion conversion) {
  if (conversion == WidthConversion::Half) {
    for (const char16_t c : run) {
      if (!isHalfWidthForm(c)) return true;
    }
    return false;
  }
  for (const char16_t c : run) {
    if (isHalfWidthForm(c)) return true;
  }
  return false;
}

bool containsAny(TextView text, TextView characters) {
  return text.find_first_of(characters) != TextView::npos;
}

// A run of one class converted to half width, keeping full-width any character whose half form
// would be one the platform's names cannot hold.
void appendHalfWidth(TextView run, const TextServices& services,
                     TextView charactersNamesCannotHold, Text& out) {
  const Text converted = services.toHalfWidth(run);
  if (!containsAny(converted, charactersNamesCannotHold)) {
    out += converted;
    return;
  }
  for (const char16_t c : run) {
    const TextView one(&c, 1);
    const Text half = services.toHalfWidth(one);
    if (containsAny(half, charactersNamesCannotHold)) {
      out += one;
    } else {
      out += half;
    }
  }
}

Text convertWidth(TextView text, const Conversions& conversions, const TextServices& services,
                  TextView charactersNamesCannotHold) {
  Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const WidthClass widthClass = widthClassOf(text[i]);
    const WidthConversion conversion = conversionFor(widthClass, conversions);
    std::size_t end = i + 1;
    while (end < text.size() && widthClassOf(text[end]) == widthClass) ++end;
    const TextView run = text.substr(i, end - i);
    if (conversion == WidthConversion::None || !needsConversion(run, conversion)) {
      out += run;
    } else if (conversion == WidthConversion::Half) {
      // The characters that must stay full-width split the run, so the rest of it still goes
      // to the platform in one piece.
      std::size_t start = 0;
      for (std::size_t k = 0; k <= run.size(); ++k) {
        if (k == run.size() || halfFormForbidden(run[k], charactersNamesCannotHold)) {
          if (k > start) {
            appendHalfWidth(run.substr(start, k - start), services, charactersNamesCannotHold,
                            out);
          }
          if (k < run.size()) out += run[k];
          start = k + 1;
        }
      }
    } else {
      out += services.toFullWidth(run);
    }
    i = end;
  }
  return out;
}

bool isHalfWidthKanaLetter(char16_t c) { return inRange(c, u'\uFF66', u'\uFF9D'); }
bool isHalfWidthSoundMark(char16_t c) { return c == u'\uFF9E' || c == u'\uFF9F'; }
bool isHiragana(TextView text) {
  return text.size() == 1 && (inRange(text[0], u'\u3041', u'\u3096') ||
                              text[0] == u'\u309D' || text[0] == u'\u309E');
}

// Half-width katakana have no hiragana twins of their own: each one, with the sound mark that
// follows it, is made full-width and then hiragana, where that hiragana exists (ｶﾞ is が, ﾜﾞ
// stays as it is). The prolonged sound mark ｰ serves hiragana too and becomes ー.
Text halfWidthKatakanaToHiragana(TextView text, const TextServices& services) {
  Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isHalfWidthKanaLetter(text[i])) {
      out += text[i++];
      continue;
    }
    const std::size_t length = (i + 1 < text.size() && isHalfWidthSoundMark(text[i + 1])) ? 2 : 1;
    const TextView kana = text.substr(i, length);
    const Text full = services.toFullWidth(kana);
    const Text hiragana = services.toHiragana(full);
    if (isHiragana(hiragana)) {
      out += hiragana;
    } else if (full == u"\u30FC") {
      out += full;
    } else {
      out += kana;
    }
    i += length;
  }
  return out;
}

Text convertScript(TextView text, ScriptConversion script, const TextServices& services) {
  switch (script) {
    case ScriptConversion::Katakana: return services.toKatakana(text);
    case ScriptConversion::Hiragana:
      return services.toHiragana(halfWidthKatakanaToHiragana(text, services));
    case ScriptConversion::None: break;
  }
  return Text(text);
}

// The character at at, with the other half of its surrogate pair.
std::size_t characterLength(TextView text, std::size_t at) {
  const char16_t c = text[at];
  return c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF ? 2 : 1;
}

// The text with the first character of each word (or of the whole, when only the first) in
// upper case; the rest as it is.
Text upperFirstCharacters(TextView text, bool everyWord, const TextServices& services) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = characterLength(text, i);
    const TextView character = text.substr(i, length);
    if (i == 0 || (everyWord && startsATitleWord(text, i))) {
      out += services.toUpper(character);
    } else {
      out += character;
    }
    i += length;
  }
  return out;
}

Text convertCase(TextView text, CaseConversion letterCase, const TextServices& services) {
  switch (letterCase) {
    case CaseConversion::Upper: return services.toUpper(text);
    case CaseConversion::Lower: return services.toLower(text);
    case CaseConversion::Title: return upperFirstCharacters(services.toLower(text), true, services);
    case CaseConversion::Capitalize: return upperFirstCharacters(text, false, services);
    case CaseConversion::None: break;
  }
  return Text(text);
}

}  // namespace

WidthClass widthClassOf(char16_t c) {
  if (c < 0x80) {
    if (c == u' ') return WidthClass::Space;
    if (isAsciiAlnum(c)) return WidthClass::Alnum;
    if (inRange(c, u'!', u'~')) return WidthClass::Symbol;
    return WidthClass::None;
  }
  if (isFullWidthAscii(c)) {
    return isAsciiAlnum(static_cast<char16_t>(c - kFullWidthOffset)) ? WidthClass::Alnum
                                                                      : WidthClass::Symbol;
  }
  switch (c) {
    case u'\u3000': return WidthClass::Space;
    // The signs with a twin of the other width: ¢ £ ¬ ¯ ¦ ¥ ₩. (ICU has no width for the white
    // parentheses ｟｠, which Windows converts; they are in no class, so both keep them.)
    case u'\u00A2': case u'\u00A3': case u'\u00A5': case u'\u00A6': case u'\u00AC':
    case u'\u00AF': case u'\u20A9':
      return WidthClass::Symbol;
    // Japanese punctuation that half-width katakana text uses: 、。「」.
    case u'\u3001': case u'\u3002': case u'\u300C': case u'\u300D':
      return WidthClass::Kana;
    default: break;
  }
  if (inRange(c, u'\uFFE0', u'\uFFE6')) return WidthClass::Symbol;
  // Katakana with ・ and ー, the sound marks (combining and spacing), and the half-width block.
  if (inRange(c, u'\u30A1', u'\u30FC') || inRange(c, u'\u3099', u'\u309C') ||
      inRange(c, u'\uFF61', u'\uFF9F')) {
    return WidthClass::Kana;
  }
  return WidthClass::None;
}

bool startsATitleWord(TextView text, std::size_t at) {
  if (at == 0) return true;
  // The ideographic space is the space of Japanese text: a word after it is a word.
  const char16_t before = text[at - 1];
  return before == u' ' || before == u'\u3000' || before == u'_' || before == u'-' || before == u'.';
}

ConvertedPart convertedPart(TextView name, ConversionScope scope) {
  const std::size_t extension = findExtension(name).size();
  switch (scope) {
    case ConversionScope::Name: return {0, name.size() - extension};
    // The dot stays, whatever the conversions: it is what makes the rest an extension.
    case ConversionScope::Extension:
      return extension == 0 ? ConvertedPart{name.size(), 0} : ConvertedPart{name.size() - extension + 1, extension - 1};
    case ConversionScope::Both: break;
  }
  return {0, name.size()};
}

Text convertText(TextView text, const Conversions& conversions, const TextServices& services,
                 TextView charactersNamesCannotHold) {
  Text converted = convertScript(text, conversions.script, services);
  converted = convertWidth(converted, conversions, services, charactersNamesCannotHold);
  return convertCase(converted, conversions.letterCase, services);
}

Text convertName(TextView name, const Conversions& conversions, const TextServices& services,
                 TextView charactersNamesCannotHold) {
  const ConvertedPart part = convertedPart(name, conversions.scope);
  Text converted(name.substr(0, part.start));
  converted += convertText(name.substr(part.start, part.length), conversions, services, charactersNamesCannotHold);
  converted += name.substr(part.start + part.length);
  return converted;
}

Text composedName(TextView name, const TextServices& services) { return services.composed(name); }

}  // namespace orvalis
