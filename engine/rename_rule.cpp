#include "rename_rule.h"

#include <algorithm>
#include <string>

#include "conversions.h"
#include "extension.h"
#include "messages.h"
#include "name_rewriting.h"
#include "regex_rule.h"
#include "text_services.h"

namespace orvalis {

namespace {

constexpr TextView kNumberPlace = u"{n}";

// The replacement as typed, cut at every "{n}" when numbering is on.
std::vector<Text> piecesOf(TextView replacement, bool numbering) {
  std::vector<Text> pieces;
  if (!numbering) {
    pieces.emplace_back(replacement);
    return pieces;
  }
  std::size_t from = 0;
  for (std::size_t at = replacement.find(kNumberPlace); at != TextView::npos;
       at = replacement.find(kNumberPlace, from)) {
    pieces.emplace_back(replacement.substr(from, at - from));
    from = at + kNumberPlace.size();
  }
  pieces.emplace_back(replacement.substr(from));
  return pieces;
}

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
                       TextView charactersNamesCannotHold)
    : classic_(request.isClassic()),
      replaceAll_(request.replaceAllOn),
      searchText_(request.searchText),
      pieces_(piecesOf(request.replacementText, request.numbering.on)),
      numbering_(request.numbering),
      conversions_(request.conversions),
      services_(services),
      charactersNamesCannotHold_(charactersNamesCannotHold) {
  if (classic_) return;
  if (numbering_.on) {
    problem_ = numberingProblem(numbering_);
    if (problem_ != RuleProblem::None) return;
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
  if (numbering_.on && pieces_.size() < 2) problem_ = RuleProblem::NumberMissing;
}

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
  }
  return {};
}

Text RenameRule::numberText(std::uint64_t number) const {
  const std::string digits = std::to_string(numbering_.start + number * numbering_.step);
  Text text;
  if (digits.size() < numbering_.width) text.assign(numbering_.width - digits.size(), u'0');
  text.append(digits.begin(), digits.end());
  return text;
}

void RenameRule::convert(Text& name) const {
  // A name of ASCII alone (as cameras write them) needs the platform only to be made
  // full-width: script and half-width conversions leave it as it is, and ASCII's case mapping
  // is every platform's. A hundred thousand such names are converted here at no cost.
  const bool makesFullWidth = conversions_.alnum == WidthConversion::Full || conversions_.symbol == WidthConversion::Full ||
                              conversions_.space == WidthConversion::Full || conversions_.kana == WidthConversion::Full;
  if (!makesFullWidth && std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
    const std::size_t stem = conversions_.extensionToo ? name.size() : name.size() - findExtension(name).size();
    for (std::size_t i = 0; i < stem; ++i) {
      char16_t& c = name[i];
      if (conversions_.letterCase == CaseConversion::Lower && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      if (conversions_.letterCase == CaseConversion::Upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return;
  }
  if (services_) name = convertName(name, conversions_, *services_, charactersNamesCannotHold_);
}

RuleMatch RenameRule::apply(TextView name, std::uint64_t number, Text& newName) const {
  if (problem_ != RuleProblem::None) {
    newName.assign(name);
    return RuleMatch::NotFound;
  }
  if (classic_) {
    rewriteNameInto(name, searchText_, pieces_.front(), replaceAll_, newName);
    return RuleMatch::Found;
  }
  // A decomposed name (as a Mac writes が) is matched, and renamed, in composed form.
  const bool compose = conversions_.nfc && services_;
  const Text composed = compose ? composedName(name, *services_) : Text();
  const TextView source = compose ? TextView(composed) : name;
  if (convertOnly_) {
    newName.assign(source);
    convert(newName);
    return RuleMatch::Found;
  }
  const Text numbered = numbering_.on ? numberText(number) : Text();
  if (literal_) {
    if (source.find(searchText_) == TextView::npos) {
      newName.assign(name);
      return RuleMatch::NotFound;
    }
    Text replacement = pieces_.front();
    for (std::size_t i = 1; i < pieces_.size(); ++i) replacement.append(numbered).append(pieces_[i]);
    newName = rewriteName(source, searchText_, replacement, replaceAll_);
  } else {
    const RegexMatch match = regex_->replace(source, replaceAll_, numbered, newName);
    if (match != RegexMatch::Found) {
      newName.assign(name);
      return match == RegexMatch::TooComplex ? RuleMatch::TooComplex : RuleMatch::NotFound;
    }
  }
  if (conversions_.any()) convert(newName);
  return RuleMatch::Found;
}

RuleMatch RenameRule::findsName(TextView name) const {
  if (classic_ || !conversions_.nfc || !services_) return finds(name);
  return finds(composedName(name, *services_));
}

RuleMatch RenameRule::finds(TextView text) const {
  if (problem_ != RuleProblem::None) return RuleMatch::NotFound;
  if (convertOnly_) return RuleMatch::Found;
  if (classic_ || literal_) return text.find(searchText_) != TextView::npos ? RuleMatch::Found : RuleMatch::NotFound;
  switch (regex_->search(text)) {
    case RegexMatch::NotFound: return RuleMatch::NotFound;
    case RegexMatch::Found: return RuleMatch::Found;
    case RegexMatch::TooComplex: return RuleMatch::TooComplex;
  }
  return RuleMatch::NotFound;
}

}  // namespace orvalis
