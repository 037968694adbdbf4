// The rename rule: one function from a file's name to its new name, which the check pass, the
// plan, the run and the window's live list all call, so none of them works out a new name by
// rules of its own.
//
// The classic request (every option of the rule off) rewrites names exactly as rewriteName
// does. Otherwise: nfc composes the name first; the search, literal or a regular expression,
// with or without case, finds its matches; the replacement, where numbering is on, has the
// file's number in place of each "{n}" as typed (never one a group brings in); the conversions
// apply to the part of the new name their scope names. With conversions and no search and no
// replacement every name is converted ("convert only"). With the whole name there is no search:
// the replacement, numbered, is every name's new name before its extension. With dates, each
// "{taken}", "{modified}" and "{created}" typed in the replacement (never one a group brings in,
// nor a regular expression's "$+{name}" or "\{") is the file's date in its format
// (date_format.h), and a file without that date is NoDate.
//
// Build it once per job and ask problem() before using it: a rule with a problem renames nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "date_format.h"
#include "name_span.h"
#include "rename_request.h"
#include "text.h"

namespace orvalis {

class FileDates;
class RegexRule;
class TextServices;

enum class RuleProblem {
  None,
  BadPattern,     // the regular expression does not compile
  PatternTooDeep, // the regular expression nests its groups deeper than can be read
  MissingGroup,   // the replacement names a group the pattern lacks
  NumberMissing,  // numbering without "{n}" in the replacement
  NumberStep,     // numbering by a step of 0
  NumberWidth,    // numbering with a width of 0, or past kWidestNumber
  WholeNameEmpty, // the whole name replaced by nothing
  BadDateFormat,  // with dates, a token of an unknown name or a bad format: badDateToken()
};

// Where "{dup}" was in the replacement, in a new name before its suffix is chosen: a character of
// Unicode's private use, which no conversion changes.
inline constexpr char16_t kDuplicateMark = u'\uE000';

// The widest number the rule writes: no file name could hold a wider one.
inline constexpr unsigned kWidestNumber = 255;

// Which of numbering's values is out of its bounds (NumberStep, NumberWidth), or None. The
// start has none: every value of its type is a number to start from. The rule refuses with it;
// a front end that reads the values one at a time asks it of each, as it reads it.
RuleProblem numberingProblem(const Numbering& numbering);

enum class RuleMatch {
  NotFound,    // the rule leaves the name as it is
  Found,       // the rule gives the name a new name (which may equal the name)
  TooComplex,  // the regular expression gave up on the name: the job cannot go on
  NoDate,      // a date the replacement asks for is not to be had: the file is left as it is
};

class RenameRule {
 public:
  // services may be null only for the classic request; it must outlive the rule. The
  // conversions make no half-width form of the characters names cannot hold. localTimeOf turns
  // file times and a video's UTC time into local time for the dates.
  RenameRule(const RenameRequest& request, const TextServices* services, TextView charactersNamesCannotHold = {},
             LocalTimeOf localTimeOf = nullptr);
  ~RenameRule();
  RenameRule(const RenameRule&) = delete;
  RenameRule& operator=(const RenameRule&) = delete;

  RuleProblem problem() const { return problem_; }
  // The warning that refuses the job for problem(); empty without one.
  Text problemMessage() const;

  bool isClassic() const { return classic_; }
  bool numbers() const { return numbering_.on; }
  bool numbersPerFolder() const { return numbering_.on && numbering_.perFolder; }
  bool convertsOnly() const { return convertOnly_; }
  const TextServices* textServices() const { return services_; }
  // Whether a file's new name needs its dates: apply() is then given them.
  bool usesDates() const { return usesDates_; }
  // Whether the replacement holds "{dup}" (with dates): a new name then holds kDuplicateMark
  // where the suffix goes, for the folder's pass to put "", "-2", "-3" … in its place.
  bool marksDuplicates() const { return marksDuplicates_; }
  bool datesFallBackToModified() const { return dateFallback_; }
  LocalTimeOf localTimeOf() const { return localTimeOf_; }
  // The token that refused the rule (BadDateFormat), as typed: "{taken:MMM}".
  const Text& badDateToken() const { return badDateToken_; }
  // Whether the number of the file at this place (from 0) is at most 2^64 - 1, so that apply()
  // gives it without wrapping round.
  bool numberFits(std::uint64_t place) const {
    const std::uint64_t room = UINT64_MAX - numbering_.start;
    return numbering_.step == 0 || place <= room / numbering_.step;
  }

  // The new name of a file; number (the file's place among the files the rule finds, from 0)
  // counts only when numbering is on. newName is the name itself unless Found. A rule that
  // uses dates finds no date here (NoDate): it is given them by the overload with dates.
  RuleMatch apply(TextView name, std::uint64_t number, Text& newName) const;
  RuleMatch apply(TextView name, std::uint64_t number, FileDates& dates, Text& newName) const;
  // The same, and which characters of newName the rule wrote: the replacement's text (what its
  // number and its groups brought in included) and the characters a conversion changed. Empty
  // unless Found.
  RuleMatch apply(TextView name, std::uint64_t number, Text& newName, NameSpans& written) const;
  // Which characters of newName, name's new name as a plan gives it (the rule's, or the form
  // the volume stores it in), the rule wrote, as apply() tells them. The file's number need not
  // be known: only how many digits it has counts, and newName tells that. A rule with dates
  // marks nothing: its dates are not known here.
  NameSpans writtenSpans(TextView name, TextView newName) const;
  // Whether the search finds anything in the text: for the classic request, whether it holds
  // the search text. Convert only finds every name.
  RuleMatch finds(TextView text) const;
  // Whether apply() would find the name, without working out its new name.
  RuleMatch findsName(TextView name) const;

 private:
  Text numberText(std::uint64_t number) const;
  bool cutReplacement(TextView replacement, bool numbering, bool dates, bool perlFormat);
  bool numbersSomewhere() const {
    return std::any_of(places_.begin(), places_.end(), [](const Place& place) { return place.kind == PlaceKind::Number; });
  }
  // A place between two pieces of the replacement: the file's number, one of its dates, or its
  // suffix among files that would share a name.
  enum class PlaceKind : std::uint8_t { Number, Date, Duplicate };
  struct Place {
    PlaceKind kind = PlaceKind::Number;
    DateToken date{};
  };
  RuleMatch applyAt(TextView name, std::uint64_t number, FileDates* dates, Text& newName, NameSpans* written) const;
  RuleMatch applyNumbered(TextView name, std::span<const TextView> places, Text& newName, NameSpans* written) const;
  RuleMatch replace(TextView source, std::span<const TextView> places, Text& newName, NameSpans* written) const;
  void convert(Text& name) const;
  void convertPart(Text& name, std::size_t start, std::size_t length) const;
  void convertMarking(Text& name, NameSpans& written) const;

  bool classic_ = true;
  bool convertOnly_ = false;
  bool wholeName_ = false;
  bool literal_ = true;  // searched with rewriteName, exactly
  bool replaceAll_ = false;
  Text searchText_;
  std::vector<Text> pieces_;  // the replacement, split where the number or a date goes
  std::vector<Place> places_;  // what goes between pieces_[i] and pieces_[i + 1]
  bool usesDates_ = false;
  bool marksDuplicates_ = false;
  bool dateFallback_ = false;
  LocalTimeOf localTimeOf_ = nullptr;
  Text badDateToken_;
  Numbering numbering_;
  Conversions conversions_;
  const TextServices* services_ = nullptr;
  Text charactersNamesCannotHold_;
  std::unique_ptr<RegexRule> regex_;
  RuleProblem problem_ = RuleProblem::None;
};

}  // namespace orvalis
