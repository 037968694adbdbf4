// A regular expression of the rename rule: Perl syntax as Boost.Regex reads it, matched over a
// name's characters (not its UTF-16 units), with one set of character classes and case rules
// on every platform, taken from the text services:
//   \d  0-9 only
//   \w  a letter or digit of any script, or "_"
//   \s  white space, the ideographic space (U+3000) included
//   ignoring case: simple case folding, one character for one
// The replacement is Boost's Perl format ($1, ${1}, $&, $+{name}, $$).
//
// This is the only unit that sees Boost, and nothing it calls throws out of it: a pattern that
// does not compile, a replacement naming a group the pattern lacks, or a match past Boost's
// complexity bound each come back as a result.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "name_span.h"
#include "text.h"

namespace orvalis {

class TextServices;

enum class RegexProblem {
  None,
  BadPattern,    // at problemPosition(), counted in characters from 1, for patternFault()
  TooDeep,       // groups nested past Boost's limit, at problemPosition()
  MissingGroup,  // the replacement names a group the pattern lacks: missingGroup()
};

// What Boost found wrong with a pattern, as far as it tells.
enum class PatternFault {
  Unknown,           // nothing more than that it is wrong
  MissingParen,      // a "(" never closed
  UnmatchedParen,    // a ")" with no "(" before it
  MissingBracket,    // a "[" never closed
  MissingBrace,      // a "{" never closed
  BadRepeatCount,    // what is between "{" and "}"
  BadEscape,         // what follows a "\"
  BadClass,          // a character class's name, or a range of characters
  BadCollatingName,  // [[.name.]]
  BadBackReference,  // \1 or \k<name> of a group the pattern lacks
  NothingToRepeat,   // "*", "+", "?" or "{n}" with nothing before it
  EmptyAlternative,  // a "|" with nothing on one side
  BadGroupSyntax,    // what follows "(?"
  TooLarge,          // past the memory Boost allows a pattern
};

enum class RegexMatch {
  NotFound,
  Found,
  TooComplex,  // past Boost's complexity bound: no answer
};

class RegexRule {
 public:
  // literal: the pattern is plain text (matched as the characters it holds, with or without
  // case); the replacement pieces are then plain text too. replacementPieces are the pieces of
  // the replacement between the places where the file's number or one of its dates goes.
  // Without services (which only a caller that broke its contract leaves out) letters, digits,
  // spaces and case are ASCII's alone.
  RegexRule(TextView pattern, std::span<const Text> replacementPieces, bool literal, bool ignoreCase,
            const TextServices* services);
  ~RegexRule();
  RegexRule(const RegexRule&) = delete;
  RegexRule& operator=(const RegexRule&) = delete;

  RegexProblem problem() const { return problem_; }
  std::size_t problemPosition() const { return problemPosition_; }
  PatternFault patternFault() const { return fault_; }
  // For MissingGroup: the first reference to a group the pattern lacks, as the replacement
  // writes it ("$6", "${6}", "$+{name}"), and how many numbered groups the pattern has.
  const Text& missingGroup() const { return missingGroup_; }
  std::size_t groupCount() const { return groupCount_; }

  // The name with the first match, or with replaceAll every match, replaced; placeTexts[i] goes
  // between the replacement's pieces i and i + 1 (the file's number, its dates), as plain text.
  // NotFound leaves result as the name. replaced, when given, is told where in result each
  // replacement's text went, what its groups brought in included.
  RegexMatch replace(TextView name, bool replaceAll, std::span<const TextView> placeTexts, Text& result,
                     NameSpans* replaced = nullptr) const;
  RegexMatch search(TextView name) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
  RegexProblem problem_ = RegexProblem::None;
  std::size_t problemPosition_ = 0;
  PatternFault fault_ = PatternFault::Unknown;
  Text missingGroup_;
  std::size_t groupCount_ = 0;
};

// The length of the piece of Boost's Perl format at the start of text that holds a brace or
// takes the character after it: "$$", "$+{name}", "${12}", "${^MATCH}", "\x{41}", "\{"; 0
// where text starts with none (a "$" Boost reads as itself included). The replacement's own
// places ("{n}", "{dup}", "{taken}") are looked for only outside these, so that a group's name is
// never read as a token nor an escaped brace as the start of one.
std::size_t formatSyntaxLength(TextView text);

}  // namespace orvalis
