#include "rename_rule.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "conversions.h"
#include "extension.h"
#include "messages.h"
#include "name_rewriting.h"
#include "photo_date/file_dates.h"
#include "regex_rule.h"
#include "text_services.h"

namespace orvalis {

namespace {

constexpr TextView kNumberPlace = u"{n}";
constexpr TextView kDuplicatePlace = u"{dup}";
constexpr char16_t kDuplicateMarkText[] = {kDuplicateMark, 0};

}  // namespace

// The replacement as typed, cut at every "{n}" when numbering is on and at every date token
// when dates are; false, with the token, for a token that is neither a number nor a date. A
// regular expression's replacement is Boost's format: its groups ("$+{name}", "${1}") and
// escapes ("\{") are its own, never cut.
bool RenameRule::cutReplacement(TextView replacement, bool numbering, bool dates, bool perlFormat) {
  pieces_.clear();
  places_.clear();
  Text piece;
  for (std::size_t at = 0; at < replacement.size();) {
    const TextView rest = replacement.substr(at);
    if (const std::size_t length = perlFormat ? formatSyntaxLength(rest) : 0; length > 0) {
      piece.append(rest.substr(0, length));
      at += length;
      continue;
    }
    if (!numbering && rest.starts_with(kNumberPlace)) {
      // Without numbering "{n}" is text, dates or no dates.
      piece.append(kNumberPlace);
      at += kNumberPlace.size();
      continue;
    }
    if (rest.starts_with(kNumberPlace)) {
      pieces_.push_back(std::move(piece));
      piece.clear();
      places_.push_back(Place{});
      at += kNumberPlace.size();
      continue;
    }
    if (dates && rest.starts_with(kDuplicatePlace)) {
      pieces_.push_back(std::move(piece));
      piece.clear();
      places_.push_back(Place{PlaceKind::Duplicate, {}});
      marksDuplicates_ = true;
      at += kDuplicatePlace.size();
      continue;
    }
    if (const std::size_t length = dates ? dateTokenLength(rest) : 0; length > 0) {
      const TextView typed = rest.substr(0, length);
      std::optional<DateToken> token = parseDateToken(typed.substr(1, length - 2));
      if (!token) {
        badDateToken_.assign(typed);
        return false;
      }
      pieces_.push_back(std::move(piece));
      piece.clear();
      places_.push_back(Place{PlaceKind::Date, std::move(*token)});
      usesDates_ = true;
      at += length;
      continue;
    }
    piece.push_back(replacement[at++]);
  }
  pieces_.push_back(std::move(piece));
  return true;
}

namespace {

TextView patternFaultText(PatternFault fault) {
  switch (fault) {
    case PatternFault::Unknown: return {};
    case PatternFault::MissingParen: return messages::kPatternMissingParen;
    case PatternFault::UnmatchedParen: return messages::kPatternUnmatchedParen;
    case PatternFault::MissingBracket: return messages::kPatternMissingBracket;
    case PatternFault::MissingBrace: return messages::kPatternMissingBrace;
    case PatternFault::BadRepeatCount: return messages::kPatternBadRepeatCount;
    case PatternFault::BadEscape: return messages::kPatternBadEscape;
    case PatternFault::BadClass: return messages::kPatternBadClass;
    case PatternFault::BadCollatingName: return messages::kPatternBadCollatingName;
    case PatternFault::BadBackReference: return messages::kPatternBadBackReference;
    case PatternFault::NothingToRepeat: return messages::kPatternNothingToRepeat;
    case PatternFault::EmptyAlternative: return messages::kPatternEmptyAlternative;
    case PatternFault::BadGroupSyntax: return messages::kPatternBadGroupSyntax;
    case PatternFault::TooLarge: return messages::kPatternTooLarge;
  }
  return {};
}

}  // namespace

RuleProblem numberingProblem(const Numbering& numbering) {
  if (numbering.step == 0) return RuleProblem::NumberStep;
  if (numbering.width == 0 || numbering.width > kWidestNumber) return RuleProblem::NumberWidth;
  return RuleProblem::None;
}

RenameRule::RenameRule(const RenameRequest& request, const TextServices* services,
                       TextView charactersNamesCannotHold, LocalTimeOf localTimeOf)
    : classic_(request.isClassic()),
      replaceAll_(request.replaceAllOn),
      searchText_(request.searchText),
      dateFallback_(request.datesOn && request.dateFallbackModified),
      localTimeOf_(localTimeOf),
      numbering_(request.numbering),
      conversions_(request.conversions),
      services_(services),
      charactersNamesCannotHold_(charactersNamesCannotHold) {
  // The classic request keeps "{n}" and every other token as text.
  const bool cut = cutReplacement(request.replacementText, request.numbering.on && !classic_, request.datesOn,
                                  request.formatsWithGroups());
  if (classic_) return;
  if (!cut) {
    problem_ = RuleProblem::BadDateFormat;
    return;
  }
  if (numbering_.on) {
    problem_ = numberingProblem(numbering_);
    if (problem_ != RuleProblem::None) return;
  }
  if (request.wholeNameOn) {
    // No search: the replacement is the name, and a name of nothing is no name.
    wholeName_ = true;
    if (request.replacementText.empty()) {
      problem_ = RuleProblem::WholeNameEmpty;
      return;
    }
    if (numbering_.on && !numbersSomewhere()) problem_ = RuleProblem::NumberMissing;
    return;
  }
  convertOnly_ = conversions_.any() && request.searchText.empty() && request.replacementText.empty();
  if (convertOnly_) return;
  // An empty search text, case or no case, puts the replacement in front once, as it always has.
  literal_ = !request.regexOn && (!request.ignoreCaseOn || searchText_.empty());
  if (!literal_) {
    regex_ = std::make_unique<RegexRule>(searchText_, pieces_, !request.regexOn, request.ignoreCaseOn, services_);
    switch (regex_->problem()) {
      case RegexProblem::None: break;
      case RegexProblem::BadPattern: problem_ = RuleProblem::BadPattern; return;
      case RegexProblem::TooDeep: problem_ = RuleProblem::PatternTooDeep; return;
      case RegexProblem::MissingGroup: problem_ = RuleProblem::MissingGroup; return;
    }
  }
  if (numbering_.on && !numbersSomewhere()) problem_ = RuleProblem::NumberMissing;
}

// Defined here because the header only declares RegexRule, and unique_ptr needs the complete type
// to delete it.
RenameRule::~RenameRule() = default;

Text RenameRule::problemMessage() const {
  switch (problem_) {
    case RuleProblem::None: return {};
    case RuleProblem::BadPattern:
      return messages::badPatternMessage(regex_->problemPosition(), patternFaultText(regex_->patternFault()));
    case RuleProblem::PatternTooDeep: return messages::patternTooDeepMessage(regex_->problemPosition());
    case RuleProblem::MissingGroup: return messages::missingGroupMessage(regex_->missingGroup(), regex_->groupCount());
    case RuleProblem::NumberMissing: return Text(messages::kNumberMissing);
    case RuleProblem::NumberStep: return Text(messages::kBadNumberStep);
    case RuleProblem::NumberWidth: return Text(messages::kBadNumberWidth);
    case RuleProblem::WholeNameEmpty: return Text(messages::kWholeNameEmpty);
    case RuleProblem::BadDateFormat: return badDateFormatMessage(badDateToken_);
  }
  return {};
}

// With start 5, step 10 and width 3, the file at place 2 gets 5 + 2 * 10 = 25, written "025". The
// width only pads: 1005 keeps its four digits.
Text RenameRule::numberText(std::uint64_t number) const {
  const std::string digits = std::to_string(numbering_.start + number * numbering_.step);
  Text text;
  // The test also keeps the unsigned subtraction from wrapping when there are more digits than the
  // width asks for.
  if (digits.size() < numbering_.width) text.assign(numbering_.width - digits.size(), u'0');
  text.append(digits.begin(), digits.end());
  return text;
}

namespace {

bool isAscii(TextView text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

constexpr char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The spans of a mark of each unit.
NameSpans spansOf(const std::vector<bool>& marked) {
  NameSpans spans;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (!marked[i]) continue;
    if (!spans.empty() && spans.back().start + spans.back().length == i) {
      ++spans.back().length;
    } else {
      spans.push_back({i, 1});
    }
  }
  return spans;
}

// A mark on either half of a surrogate pair covers the pair: a character is written whole.
void markWholeCharacters(std::vector<bool>& marked, TextView text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair && (marked[i] || marked[i + 1])) marked[i] = marked[i + 1] = true;
  }
}

std::vector<bool> marksOf(const NameSpans& spans, std::size_t size) {
  std::vector<bool> marked(size);
  for (const NameSpan& span : spans) {
    for (std::size_t i = span.start; i < span.start + span.length && i < size; ++i) marked[i] = true;
  }
  return marked;
}

}  // namespace

void RenameRule::convertPart(Text& name, std::size_t start, std::size_t length) const {
  // A name of ASCII alone (as cameras write them) needs the platform only to be made
  // full-width: script and half-width conversions leave it as it is, and ASCII's case mapping
  // is every platform's. A hundred thousand such names are converted here at no cost.
  const bool makesFullWidth = conversions_.alnum == WidthConversion::Full || conversions_.symbol == WidthConversion::Full ||
                              conversions_.space == WidthConversion::Full || conversions_.kana == WidthConversion::Full;
  const TextView part = TextView(name).substr(start, length);
  if (!makesFullWidth && isAscii(part)) {
    for (std::size_t i = start; i < start + length; ++i) {
      char16_t& c = name[i];
      switch (conversions_.letterCase) {
        case CaseConversion::None: break;
        case CaseConversion::Upper: c = asciiUpper(c); break;
        case CaseConversion::Lower: c = asciiLower(c); break;
        case CaseConversion::Title: c = startsATitleWord(part, i - start) ? asciiUpper(c) : asciiLower(c); break;
        case CaseConversion::Capitalize: if (i == start) c = asciiUpper(c); break;
      }
    }
    return;
  }
  if (services_) name.replace(start, length, convertText(part, conversions_, *services_, charactersNamesCannotHold_));
}

void RenameRule::convert(Text& name) const {
  const ConvertedPart part = convertedPart(name, conversions_.scope);
  convertPart(name, part.start, part.length);
}

void RenameRule::convertMarking(Text& name, NameSpans& written) const {
  if (!conversions_.any()) return;
  const Text before = name;
  convert(name);
  if (name == before) return;
  // What lies outside the part converted is as it was, and where it was, on either side.
  const ConvertedPart part = convertedPart(before, conversions_.scope);
  const std::size_t after = before.size() - part.start - part.length;
  const std::size_t length = name.size() - part.start - after;
  const std::vector<bool> was = marksOf(written, before.size());
  std::vector<bool> marked(name.size());
  for (std::size_t i = 0; i < part.start; ++i) marked[i] = was[i];
  for (std::size_t i = 0; i < after; ++i) marked[name.size() - after + i] = was[before.size() - after + i];
  const TextView from = TextView(before).substr(part.start, part.length);
  const TextView to = TextView(name).substr(part.start, length);
  if (from.size() == to.size()) {
    // One unit for one, as case and most width and script conversions go: a unit is the rule's
    // when the replacement wrote it or the conversion changed it.
    for (std::size_t i = 0; i < to.size(); ++i) marked[part.start + i] = was[part.start + i] || from[i] != to[i];
    markWholeCharacters(marked, name);
    written = spansOf(marked);
    return;
  }
  // Kana that join their sound marks, or split them off: the part is converted again run by run
  // (the replacement's runs and the name's own), and where that gives what the whole gave, a
  // run the replacement wrote is the rule's whole, and one of the name's own from its first
  // changed unit to its last. Where it does not, the whole part is the rule's.
  struct Run {
    TextView original;
    std::size_t start;  // in to
    std::size_t length;
    bool written;
  };
  std::vector<Run> runs;
  Text joined;
  for (std::size_t i = 0; i < from.size();) {
    const bool writtenRun = was[part.start + i];
    std::size_t end = i + 1;
    while (end < from.size() && was[part.start + end] == writtenRun) ++end;
    Text converted(from.substr(i, end - i));
    convertPart(converted, 0, converted.size());
    runs.push_back({from.substr(i, end - i), joined.size(), converted.size(), writtenRun});
    joined += converted;
    i = end;
  }
  if (joined != to) runs.assign({Run{from, 0, to.size(), true}});
  for (const Run& run : runs) {
    const TextView converted = to.substr(run.start, run.length);
    std::size_t first = 0;
    std::size_t last = converted.size();
    if (!run.written) {
      const TextView original = run.original;
      while (first < last && first < original.size() && converted[first] == original[first]) ++first;
      while (last > first && converted.size() - last < original.size() - first &&
             converted[last - 1] == original[original.size() - (converted.size() - last) - 1]) {
        --last;
      }
    }
    for (std::size_t i = first; i < last; ++i) marked[part.start + run.start + i] = true;
  }
  markWholeCharacters(marked, name);
  written = spansOf(marked);
}

RuleMatch RenameRule::replace(TextView source, std::span<const TextView> places, Text& newName,
                              NameSpans* written) const {
  if (wholeName_) {
    newName.assign(pieces_.front());
    for (std::size_t i = 1; i < pieces_.size(); ++i) newName.append(places[i - 1]).append(pieces_[i]);
    if (written) written->assign({NameSpan{0, newName.size()}});
    newName.append(findExtension(source));
    return RuleMatch::Found;
  }
  if (literal_) {
    if (source.find(searchText_) == TextView::npos) return RuleMatch::NotFound;
    Text replacement = pieces_.front();
    for (std::size_t i = 1; i < pieces_.size(); ++i) replacement.append(places[i - 1]).append(pieces_[i]);
    rewriteNameInto(source, searchText_, replacement, replaceAll_, newName, written);
    return RuleMatch::Found;
  }
  switch (regex_->replace(source, replaceAll_, places, newName, written)) {
    case RegexMatch::NotFound: return RuleMatch::NotFound;
    case RegexMatch::Found: return RuleMatch::Found;
    case RegexMatch::TooComplex: return RuleMatch::TooComplex;
  }
  return RuleMatch::NotFound;
}

RuleMatch RenameRule::applyNumbered(TextView name, std::span<const TextView> places, Text& newName,
                                    NameSpans* written) const {
  if (written) written->clear();
  if (problem_ != RuleProblem::None) {
    newName.assign(name);
    return RuleMatch::NotFound;
  }
  if (classic_) {
    rewriteNameInto(name, searchText_, pieces_.front(), replaceAll_, newName, written);
    return RuleMatch::Found;
  }
  // A decomposed name (as a Mac writes が) is matched, and renamed, in composed form.
  const bool compose = conversions_.nfc && services_;
  const Text composed = compose ? composedName(name, *services_) : Text();
  const TextView source = compose ? TextView(composed) : name;
  if (convertOnly_) {
    newName.assign(source);
  } else {
    const RuleMatch match = replace(source, places, newName, written);
    if (match != RuleMatch::Found) {
      newName.assign(name);
      if (written) written->clear();
      return match;
    }
  }
  if (!conversions_.any()) return RuleMatch::Found;
  if (written) {
    convertMarking(newName, *written);
  } else {
    convert(newName);
  }
  return RuleMatch::Found;
}

RuleMatch RenameRule::applyAt(TextView name, std::uint64_t number, FileDates* dates, Text& newName,
                              NameSpans* written) const {
  if (usesDates_ && problem_ == RuleProblem::None) {
    // A name the search does not find keeps its name: its dates are not read at all.
    if (const RuleMatch found = findsName(name); found != RuleMatch::Found) {
      if (written) written->clear();
      newName.assign(name);
      return found;
    }
  }
  const Text numbered = numbering_.on && !classic_ ? numberText(number) : Text();
  // A replacement has a few places at most: their texts are kept here without the heap.
  constexpr std::size_t kFewPlaces = 8;
  std::array<TextView, kFewPlaces> few;
  std::vector<TextView> many;
  std::array<Text, kFewPlaces> fewDates;
  std::vector<Text> manyDates;
  const std::size_t count = places_.size();
  if (count > kFewPlaces) {
    many.resize(count);
    manyDates.resize(count);
  }
  const std::span<TextView> texts = count > kFewPlaces ? std::span<TextView>(many) : std::span<TextView>(few).first(count);
  const std::span<Text> dateTexts = count > kFewPlaces ? std::span<Text>(manyDates) : std::span<Text>(fewDates).first(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Place& place = places_[i];
    if (place.kind == PlaceKind::Number) {
      texts[i] = numbered;
      continue;
    }
    if (place.kind == PlaceKind::Duplicate) {
      texts[i] = TextView(kDuplicateMarkText, 1);
      continue;
    }
    const std::optional<FileDate> date =
        problem_ == RuleProblem::None && dates ? dates->date(place.date.source) : std::nullopt;
    if (!date) {
      if (written) written->clear();
      newName.assign(name);
      return problem_ == RuleProblem::None ? RuleMatch::NoDate : RuleMatch::NotFound;
    }
    place.date.format.appendTo(date->time, dateTexts[i]);
    texts[i] = dateTexts[i];
  }
  return applyNumbered(name, texts, newName, written);
}

RuleMatch RenameRule::apply(TextView name, std::uint64_t number, Text& newName) const {
  return applyAt(name, number, nullptr, newName, nullptr);
}

RuleMatch RenameRule::apply(TextView name, std::uint64_t number, FileDates& dates, Text& newName) const {
  return applyAt(name, number, &dates, newName, nullptr);
}

RuleMatch RenameRule::apply(TextView name, std::uint64_t number, Text& newName, NameSpans& written) const {
  return applyAt(name, number, nullptr, newName, &written);
}

NameSpans RenameRule::writtenSpans(TextView name, TextView newName) const {
  NameSpans written;
  Text built;
  if (usesDates_ || marksDuplicates_) return written;
  if (numbering_.on && !classic_) {
    // Every number of as many digits gives a new name of the same length, with the same spans:
    // the length that gives newName's is the number's. (The volume may have dropped trailing
    // dots or spaces; then the narrowest number serves, and the spans end where newName does.)
    const std::size_t widest = std::to_string(UINT64_MAX).size();
    NameSpans first;
    for (std::size_t digits = std::max<std::size_t>(numbering_.width, 1); digits <= widest; ++digits) {
      const Text zeros(digits, u'0');
      const std::vector<TextView> places(places_.size(), zeros);
      if (applyNumbered(name, places, built, &written) != RuleMatch::Found) return {};
      if (built.size() == newName.size()) break;
      if (digits == std::max<std::size_t>(numbering_.width, 1)) first = written;
      if (digits == widest) written = first;
    }
  } else if (applyNumbered(name, std::vector<TextView>(places_.size()), built, &written) != RuleMatch::Found) {
    return {};
  }
  while (!written.empty() && written.back().start >= newName.size()) written.pop_back();
  if (!written.empty() && written.back().start + written.back().length > newName.size()) {
    written.back().length = newName.size() - written.back().start;
  }
  return written;
}

RuleMatch RenameRule::findsName(TextView name) const {
  if (wholeName_ && problem_ == RuleProblem::None) return RuleMatch::Found;
  if (classic_ || !conversions_.nfc || !services_) return finds(name);
  return finds(composedName(name, *services_));
}

RuleMatch RenameRule::finds(TextView text) const {
  if (problem_ != RuleProblem::None) return RuleMatch::NotFound;
  if (convertOnly_ || wholeName_) return RuleMatch::Found;
  if (classic_ || literal_) return text.find(searchText_) != TextView::npos ? RuleMatch::Found : RuleMatch::NotFound;
  switch (regex_->search(text)) {
    case RegexMatch::NotFound: return RuleMatch::NotFound;
    case RegexMatch::Found: return RuleMatch::Found;
    case RegexMatch::TooComplex: return RuleMatch::TooComplex;
  }
  return RuleMatch::NotFound;
}

}  // namespace orvalis
