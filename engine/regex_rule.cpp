#include "regex_rule.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

// Boost counts the states a match visits and gives up past this many (it makes the count its
// bound whatever the name's length, since a name's characters are read through a bidirectional
// iterator). Six million states are about 50 ms of matching: a name that needs more refuses the
// job as too complex, rather than costing a second a name just below Boost's own bound of a
// hundred million. A count, not a clock, so both builds and every machine draw the line alike.
#define BOOST_REGEX_MAX_STATE_COUNT 6000000

#include <boost/regex.hpp>

#include "text_services.h"

namespace orvalis {

namespace {

constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A name's characters, read from its UTF-16 units in place. Half of a surrogate pair standing
// alone (Windows allows them in names) is a character of its own, so every name can be matched
// and written back unit for unit.
class CharacterIterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = char32_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const char32_t*;
  using reference = char32_t;

  // Boost default-constructs iterators inside empty match results and end-of-sequence iterators,
  // so this must exist. Such an iterator points nowhere and must not be dereferenced or moved.
  CharacterIterator() = default;
  // begin and end are the limits of the whole name, not of a match. Both moves and reads look at a
  // neighbouring unit to recognise a pair, and these limits keep that look inside the name.
  CharacterIterator(const char16_t* position, const char16_t* begin, const char16_t* end)
      : position_(position), begin_(begin), end_(end) {}

  const char16_t* base() const { return position_; }

  // A pair is put together from the low ten bits of each half: D83D DE00 gives 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600. Must not be called at the end, where there is no unit to read.
  char32_t operator*() const {
    const char16_t unit = *position_;
    if (isHighSurrogate(unit) && position_ + 1 != end_ && isLowSurrogate(position_[1])) {
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (position_[1] - 0xDC00);
    }
    return unit;
  }
  CharacterIterator& operator++() {
    // The step has to agree with operator*: two units where a pair was read, otherwise one. The
    // end test comes before position_[1], so a high half as the last unit is passed as a single
    // character.
    position_ += isHighSurrogate(*position_) && position_ + 1 != end_ && isLowSurrogate(position_[1]) ? 2 : 1;
    return *this;
  }
  CharacterIterator operator++(int) {
    CharacterIterator before = *this;
    ++*this;
    return before;
  }
  // Mirrors the forward step, so both directions stop at the same places. In D83D D83D DE00, going
  // back from the end passes the last two units as one pair and then the first alone, just as
  // going forward does. Must not be called at the beginning.
  CharacterIterator& operator--() {
    --position_;
    if (isLowSurrogate(*position_) && position_ != begin_ && isHighSurrogate(position_[-1])) --position_;
    return *this;
  }
  CharacterIterator operator--(int) {
    CharacterIterator before = *this;
    --*this;
    return before;
  }
  // Compares positions alone, so both iterators must belong to the same name.
  friend bool operator==(const CharacterIterator& a, const CharacterIterator& b) {
    return a.position_ == b.position_;
  }

 private:
  const char16_t* position_ = nullptr;
  const char16_t* begin_ = nullptr;
  const char16_t* end_ = nullptr;
};

// The reverse of CharacterIterator's reading: 0x1F600 less 0x10000 is 0xF600, whose upper bits
// give D83D and lower ten bits DE00. A lone surrogate lies below 0x10000 and goes back as the one
// unit it was.
void appendCharacter(Text& text, char32_t c) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(c));
  }
}

// Writes the characters a format produces into a name, as UTF-16 units.
class TextWriter {
 public:
  using iterator_category = std::output_iterator_tag;
  using value_type = void;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = void;

  // Keeps a pointer, so the copies Boost makes while formatting all append to the same text, which
  // must outlive them.
  explicit TextWriter(Text& text) : text_(&text) {}
  TextWriter& operator=(char32_t c) {
    appendCharacter(*text_, c);
    return *this;
  }
  // Dereferencing and incrementing do nothing but return the writer, so that "*out++ = c" ends in
  // the assignment above, which does the appending.
  TextWriter& operator*() { return *this; }
  TextWriter& operator++() { return *this; }
  TextWriter& operator++(int) { return *this; }

 private:
  Text* text_;
};

// A pair becomes one character, so the unit count reserved here is an upper bound. Because the
// pattern is compiled from this form, the error positions Boost reports count characters.
std::u32string charactersOf(TextView text) {
  std::u32string characters;
  characters.reserve(text.size());
  for (CharacterIterator i(text.data(), text.data(), text.data() + text.size()),
       end(text.data() + text.size(), text.data(), text.data() + text.size());
       i != end; ++i) {
    characters.push_back(*i);
  }
  return characters;
}

// Boost's regex traits, over characters, with the classes and case rules pinned for every
// platform. The text services reach it as its "locale".
class RuleTraits {
 public:
  using char_type = char32_t;
  using size_type = std::size_t;
  using string_type = std::u32string;
  using locale_type = const TextServices*;
  using char_class_type = std::uint32_t;
  // Its presence tells Boost that these traits supply the extended members, such as the syntax
  // lookups, the two-argument translate and toi, instead of leaving them to defaults.
  struct boost_extensions_tag {};

  // Each class is one bit, so that a bracket expression can ask for several at once with a single
  // mask in isctype().
  static constexpr char_class_type kLetter = 1u << 0;
  static constexpr char_class_type kAsciiDigit = 1u << 1;
  static constexpr char_class_type kAnyDigit = 1u << 2;
  static constexpr char_class_type kSpace = 1u << 3;
  static constexpr char_class_type kBlank = 1u << 4;
  static constexpr char_class_type kControl = 1u << 5;
  static constexpr char_class_type kGraph = 1u << 6;
  static constexpr char_class_type kHorizontal = 1u << 7;
  static constexpr char_class_type kLower = 1u << 8;
  static constexpr char_class_type kUpper = 1u << 9;
  static constexpr char_class_type kPrint = 1u << 10;
  static constexpr char_class_type kPunct = 1u << 11;
  static constexpr char_class_type kUnicode = 1u << 12;
  static constexpr char_class_type kVertical = 1u << 13;
  static constexpr char_class_type kUnderscore = 1u << 14;
  static constexpr char_class_type kHexDigit = 1u << 15;

  static size_type length(const char_type* p) { return std::char_traits<char32_t>::length(p); }

  // Only ASCII can be pattern syntax. The range test also keeps the cast to char lossless; a
  // full-width "（" (U+FF08) is an ordinary character to match.
  boost::regex_constants::syntax_type syntax_type(char_type c) const {
    return c > 0 && c < 0x7F ? boost::BOOST_REGEX_DETAIL_NS::get_default_syntax_type(static_cast<char>(c))
                             : boost::regex_constants::syntax_char;
  }
  boost::regex_constants::escape_syntax_type escape_syntax_type(char_type c) const {
    return c > 0 && c < 0x7F ? boost::BOOST_REGEX_DETAIL_NS::get_default_escape_syntax_type(static_cast<char>(c))
                             : boost::regex_constants::syntax_char;
  }
  char_type translate(char_type c) const { return c; }
  char_type translate_nocase(char_type c) const { return fold(c); }
  char_type translate(char_type c, bool icase) const { return icase ? fold(c) : c; }
  // Boost asks for these only for \l, \u, \L and \U in a format, which a file name's
  // replacement cannot hold ("\" is refused first); folding is the one case rule there is.
  char_type tolower(char_type c) const { return fold(c); }
  char_type toupper(char_type c) const { return c; }
  string_type transform(const char_type* p1, const char_type* p2) const { return string_type(p1, p2); }
  // The key for equivalence classes such as [[=a=]]: folding gives "a" and "A" the same key, so
  // they count as equivalent.
  string_type transform_primary(const char_type* p1, const char_type* p2) const {
    string_type folded(p1, p2);
    for (char32_t& c : folded) c = fold(c);
    return folded;
  }

  char_class_type lookup_classname(const char_type* p1, const char_type* p2) const {
    // In the order of Boost's class names: none, alnum, alpha, blank, cntrl, d, digit, graph, h,
    // l, lower, print, punct, s, space, u, unicode, upper, v, w, word, xdigit.
    static constexpr char_class_type kMasks[] = {
        0,
        kLetter | kAnyDigit,
        kLetter,
        kBlank,
        kControl,
        kAsciiDigit,
        kAsciiDigit,
        kGraph,
        kHorizontal,
        kLower,
        kLower,
        kPrint,
        kPunct,
        kSpace,
        kSpace,
        kUpper,
        kUnicode,
        kUpper,
        kVertical,
        kLetter | kAnyDigit | kUnderscore,
        kLetter | kAnyDigit | kUnderscore,
        kHexDigit,
    };
    // The id is -1 for an unknown name, and adding 1 moves that to slot 0, whose empty mask means
    // there is no such class. "alnum" has id 0 and so reads slot 1.
    const int id = boost::BOOST_REGEX_DETAIL_NS::get_default_class_id(p1, p2);
    if (id < 0 || static_cast<std::size_t>(id + 1) >= std::size(kMasks)) return 0;
    return kMasks[id + 1];
  }

  // Resolves the name in [[.name.]]. Boost's table knows ASCII names only, so a non-ASCII
  // character can stand just for itself, and a longer name that holds one is unknown. An empty
  // result means unknown.
  string_type lookup_collatename(const char_type* p1, const char_type* p2) const {
    std::string ascii;
    for (const char_type* p = p1; p != p2; ++p) {
      if (*p >= 0x80) return p2 - p1 == 1 ? string_type(p1, p2) : string_type();
      ascii.push_back(static_cast<char>(*p));
    }
    const std::string named = boost::BOOST_REGEX_DETAIL_NS::lookup_default_collate_name(ascii);
    if (!named.empty()) return string_type(named.begin(), named.end());
    return p2 - p1 == 1 ? string_type(p1, p2) : string_type();
  }

  // Classes with fixed ranges are tested first, since they need no call to the services; the rest
  // build on isSpace and isLetterOrDigit.
  bool isctype(char_type c, char_class_type classes) const {
    if ((classes & kAsciiDigit) && c >= U'0' && c <= U'9') return true;
    if ((classes & kUnderscore) && c == U'_') return true;
    if ((classes & kHexDigit) && ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'))) {
      return true;
    }
    if ((classes & kUnicode) && c >= 0x100) return true;
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if ((classes & kControl) && control) return true;
    const bool vertical = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    if ((classes & kVertical) && vertical) return true;
    // Whatever is left needs the services. For \d, whose mask is kAsciiDigit alone, a letter is
    // turned down here without a call to them.
    if (!(classes & (kLetter | kAnyDigit | kSpace | kBlank | kHorizontal | kGraph | kPrint | kPunct | kLower | kUpper))) {
      return false;
    }
    const bool space = services_ ? services_->isSpace(c) : (c == U' ' || (c >= 0x09 && c <= 0x0D));
    if ((classes & kSpace) && space) return true;
    // Blank is white space that does not break a line: a tab passes, a line feed does not.
    if ((classes & (kBlank | kHorizontal)) && space && !vertical) return true;
    if ((classes & kPrint) && !control) return true;
    if ((classes & kGraph) && !control && !space) return true;
    // std::isalnum is defined only for values an unsigned char can hold, so the test for ASCII
    // must come first.
    const bool letterOrDigit = services_ ? services_->isLetterOrDigit(c)
                                         : (c < 0x80 && (std::isalnum(static_cast<int>(c)) != 0));
    if ((classes & kPunct) && !control && !space && !letterOrDigit && c != U'_') return true;
    if ((classes & (kLetter | kAnyDigit | kLower | kUpper)) && letterOrDigit) {
      if (classes & kAnyDigit) return true;
      // The services tell letters from digits only for 0-9: the rest of the digits of other
      // scripts count as letters in [[:alpha:]], [[:lower:]] and [[:upper:]].
      if (c >= U'0' && c <= U'9') return false;
      if (classes & kLetter) return true;
      // A letter is upper case when it folds to another one; every other letter counts as lower.
      const bool upper = fold(c) != c;
      return (classes & kUpper) ? upper : !upper;
    }
    return false;
  }

  // Gives -1 for a character that is no digit in this radix: "f" is 15 in radix 16, but -1 in
  // radix 10.
  int value(char_type c, int radix) const {
    int digit = -1;
    if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
    else if (c >= U'a' && c <= U'z') digit = static_cast<int>(c - U'a') + 10;
    else if (c >= U'A' && c <= U'Z') digit = static_cast<int>(c - U'A') + 10;
    return digit < radix ? digit : -1;
  }
  // Moves p1 past the digits it reads, and calls value() above for each of them.
  std::intmax_t toi(const char_type*& p1, const char_type* p2, int radix) const {
    return boost::BOOST_REGEX_DETAIL_NS::global_toi(p1, p2, radix, *this);
  }
  std::string error_string(boost::regex_constants::error_type e) const {
    return boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(e);
  }

  // The services are borrowed, not owned, and are asked again during every match, so they must
  // outlive the rule.
  locale_type imbue(locale_type services) {
    const locale_type before = services_;
    services_ = services;
    return before;
  }
  locale_type getloc() const { return services_; }

 private:
  // ASCII is folded here without the services, so it behaves alike with and without them; "A"
  // (0x41) plus 0x20 is "a" (0x61).
  char32_t fold(char32_t c) const {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return services_ ? services_->foldCase(c) : c;
  }

  const TextServices* services_ = nullptr;
};

using Pattern = boost::basic_regex<char32_t, RuleTraits>;
using Matches = boost::match_results<CharacterIterator>;
using Iterator = boost::regex_iterator<CharacterIterator, char32_t, RuleTraits>;

// The first reference of the replacement, the way Boost's Perl format reads it, to a group the
// pattern lacks, as the replacement writes it; empty when every group it names is there.
std::u32string missingGroupOf(const Pattern& pattern, const std::u32string& format) {
  const std::size_t groups = pattern.mark_count();
  auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != U'$' || i + 1 == format.size()) continue;
    const char32_t next = format[i + 1];
    if (next == U'$') {
      ++i;
      continue;
    }
    if (next == U'+' && i + 2 < format.size() && format[i + 2] == U'{') {
      const std::size_t close = format.find(U'}', i + 3);
      if (close == std::u32string::npos) continue;
      if (pattern.get_named_subs()->get_id(format.data() + i + 3, format.data() + close) < 0) {
        return format.substr(i, close + 1 - i);
      }
      i = close;
      continue;
    }
    const bool brace = next == U'{';
    std::size_t digits = i + 1 + (brace ? 1 : 0);
    std::size_t end = digits;
    std::size_t number = 0;
    while (end < format.size() && isDigit(format[end])) {
      // A number past every group is missing however large it grows.
      if (number <= groups) number = number * 10 + (format[end] - U'0');
      ++end;
    }
    if (end == digits) continue;  // $&, $`, $' and the like, or a literal "$"
    if (brace && (end == format.size() || format[end] != U'}')) continue;
    if (number > groups) return format.substr(i, end + (brace ? 1 : 0) - i);
    i = end - 1;
  }
  return {};
}

// What Boost's error kind says of a pattern; the character at the error tells an unclosed
// bracket from a stray closing one, which Boost gives one kind.
PatternFault faultOf(boost::regex_constants::error_type error, const std::u32string& pattern, std::size_t at) {
  namespace e = boost::regex_constants;
  const char32_t there = at < pattern.size() ? pattern[at] : 0;
  switch (error) {
    case e::error_paren: return there == U')' ? PatternFault::UnmatchedParen : PatternFault::MissingParen;
    case e::error_brack: return PatternFault::MissingBracket;
    case e::error_brace: return PatternFault::MissingBrace;
    case e::error_badbrace: return PatternFault::BadRepeatCount;
    case e::error_escape: return PatternFault::BadEscape;
    case e::error_ctype:
    case e::error_range: return PatternFault::BadClass;
    case e::error_collate: return PatternFault::BadCollatingName;
    case e::error_backref: return PatternFault::BadBackReference;
    case e::error_badrepeat: return PatternFault::NothingToRepeat;
    case e::error_empty: return PatternFault::EmptyAlternative;
    case e::error_perl_extension: return PatternFault::BadGroupSyntax;
    case e::error_space:
    case e::error_size:
    case e::error_stack: return PatternFault::TooLarge;
    default: break;
  }
  return PatternFault::Unknown;
}

Text textOf(const std::u32string& characters) {
  Text text;
  for (const char32_t c : characters) appendCharacter(text, c);
  return text;
}

}  // namespace

// Defined here so that the header needs no Boost type. A file's number goes between neighbouring
// pieces, so one piece means no number and three pieces mean it is written twice.
struct RegexRule::Compiled {
  Pattern pattern;
  std::vector<std::u32string> pieces;
  bool literal = false;
  boost::match_flag_type formatFlags = boost::format_perl;
};

RegexRule::RegexRule(TextView pattern, std::span<const Text> replacementPieces, bool literal, bool ignoreCase,
                     const TextServices* services)
    : compiled_(std::make_unique<Compiled>()) {
  compiled_->literal = literal;

  for (const Text& piece : replacementPieces) compiled_->pieces.push_back(charactersOf(piece));
  const std::u32string characters = charactersOf(pattern);
  boost::regex_constants::syntax_option_type flags = literal ? boost::regex_constants::literal : boost::regex_constants::perl;
  if (ignoreCase) flags |= boost::regex_constants::icase;
  try {
    compiled_->pattern.imbue(services);
    compiled_->pattern.assign(characters.data(), characters.data() + characters.size(), flags);
  } catch (const boost::regex_error& error) {
    const std::size_t position =
        std::min(error.position() < 0 ? std::size_t{0} : static_cast<std::size_t>(error.position()), characters.size());
    // While reading a pattern, Boost's one complexity bound is how deep groups nest.
    problem_ = error.code() == boost::regex_constants::error_complexity ? RegexProblem::TooDeep : RegexProblem::BadPattern;
    problemPosition_ = position + 1;
    fault_ = faultOf(error.code(), characters, position);
    return;
  } catch (...) {
    problem_ = RegexProblem::BadPattern;
    problemPosition_ = 1;
    return;
  }
  if (!literal) {
    for (const std::u32string& piece : compiled_->pieces) {
      const std::u32string missing = missingGroupOf(compiled_->pattern, piece);
      if (!missing.empty()) {
        problem_ = RegexProblem::MissingGroup;
        missingGroup_ = textOf(missing);
        groupCount_ = compiled_->pattern.mark_count();
        return;
      }
    }
  }
}

// Stands here because unique_ptr can only delete Compiled where the struct is complete.
RegexRule::~RegexRule() = default;

// Boost's formatter (basic_regex_formatter::format_perl and format_escape), read for what each
// sequence takes of the text: a sequence Boost does not know leaves its "$" as a character.
std::size_t formatSyntaxLength(TextView text) {
  if (text.size() < 2) return 0;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  const auto isHexDigit = [&](char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
  if (text[0] == u'\\') {
    if (text[1] == u'c') return std::min<std::size_t>(3, text.size());  // \cX takes the X
    if (text[1] != u'x' || text.size() < 3 || text[2] != u'{') return 2;
    std::size_t end = 3;
    while (end < text.size() && isHexDigit(text[end])) ++end;
    // "\x{" without a digit is the text "x{"; with digits but no "}" only the "x" is taken.
    if (end == 3) return 3;
    return end < text.size() && text[end] == u'}' ? end + 1 : 2;
  }
  if (text[0] != u'$') return 0;
  if (text[1] == u'$') return 2;
  if (text[1] == u'+') {
    // A name runs to the first "}", whatever it holds; without one "$+" is the last group.
    const std::size_t close = text.size() > 2 && text[2] == u'{' ? text.find(u'}', 3) : TextView::npos;
    return close == TextView::npos ? 2 : close + 1;
  }
  if (text[1] != u'{' || text.size() < 3) return 0;
  std::size_t end = 2;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end > 2) return end < text.size() && text[end] == u'}' ? end + 1 : 0;
  static constexpr TextView kVerbs[] = {u"MATCH", u"PREMATCH", u"POSTMATCH", u"LAST_PAREN_MATCH",
                                        u"LAST_SUBMATCH_RESULT", u"^N"};
  const std::size_t verb = text[2] == u'^' ? 3 : 2;
  for (const TextView name : kVerbs) {
    if (text.substr(verb).starts_with(name) && text.substr(verb + name.size()).starts_with(u'}')) {
      return verb + name.size() + 1;
    }
  }
  return 0;
}

RegexMatch RegexRule::replace(TextView name, bool replaceAll, std::span<const TextView> placeTexts, Text& result,
                              NameSpans* replaced) const {
  const char16_t* begin = name.data();
  const char16_t* end = name.data() + name.size();
  result.assign(name);
  if (problem_ != RegexProblem::None) return RegexMatch::NotFound;
  try {
    Text built;
    const char16_t* copied = begin;
    if (replaced) replaced->clear();
    auto replaceOne = [&](const Matches& found) {
      if (built.empty()) built.reserve(name.size() + 16);
      built.append(copied, found[0].first.base());
      const std::size_t from = built.size();
      for (std::size_t piece = 0; piece < compiled_->pieces.size(); ++piece) {
        if (piece > 0 && piece - 1 < placeTexts.size()) built.append(placeTexts[piece - 1]);
        if (compiled_->literal) {
          for (char32_t c : compiled_->pieces[piece]) appendCharacter(built, c);
        } else {
          found.format(TextWriter(built), compiled_->pieces[piece], compiled_->formatFlags, compiled_->pattern);
        }
      }
      copied = found[0].second.base();
      if (!replaced || built.size() == from) return;
      if (!replaced->empty() && replaced->back().start + replaced->back().length == from) {
        replaced->back().length += built.size() - from;
      } else {
        replaced->push_back({from, built.size() - from});
      }
    };
    if (replaceAll) {
      // Boost's iterator decides where the next match may start after an empty one.
      Iterator match(CharacterIterator(begin, begin, end), CharacterIterator(end, begin, end), compiled_->pattern);
      const Iterator noMore;
      if (match == noMore) return RegexMatch::NotFound;
      for (; match != noMore; ++match) replaceOne(*match);
    } else {
      // The first match is the search's own; the results are kept from name to name, since a
      // folder's names are matched one after another and each fresh set would be allocated.
      thread_local Matches found;
      if (!boost::regex_search(CharacterIterator(begin, begin, end), CharacterIterator(end, begin, end), found,
                               compiled_->pattern)) {
        return RegexMatch::NotFound;
      }
      replaceOne(found);
    }
    built.append(copied, end);
    result = std::move(built);
    return RegexMatch::Found;
  } catch (...) {
    // Boost gives up on a match past its complexity bound (or out of memory for its stack):
    // there is no answer for this name.
    result.assign(name);
    if (replaced) replaced->clear();
    return RegexMatch::TooComplex;
  }
}

// Gives the same verdict as replace() without building a name, for callers that only need to know
// whether the pattern occurs.
RegexMatch RegexRule::search(TextView name) const {
  if (problem_ != RegexProblem::None) return RegexMatch::NotFound;
  const char16_t* begin = name.data();
  const char16_t* end = name.data() + name.size();
  try {
    thread_local Matches found;  // kept from name to name, as in replace()
    return boost::regex_search(CharacterIterator(begin, begin, end), CharacterIterator(end, begin, end), found,
                               compiled_->pattern)
               ? RegexMatch::Found
               : RegexMatch::NotFound;
  } catch (...) {
    return RegexMatch::TooComplex;
  }
}

}  // namespace orvalis
