/*
 * Parses the arguments into a ParseResult: help, version, short usage, a usage error, or a command
 * line ready to run. Table lookups turn each long or short spelling into an Option, and one lambda
 * stores its value in the request and marks it in a shared array of flags. After the loop those
 * flags alone decide which options clash, which need another, and which are missing, so the order
 * of the arguments does not matter to these rules. The first problem found ends the parse.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/rename_rule.h"
#include "engine/selection/selection.h"

namespace orvalis::cli {

namespace {

// The values double as indexes into the seen array of parseCommandLine, which has as many places
// as kOptions has rows. They must stay dense from 0, with one row for each.
enum class Option {
  Folder, Extension, Search, Replace, Subfolders, All, DryRun, Undo, Resume, Journal, NoJournal,
  Regex, IgnoreCase, Number, NumberStart, NumberStep, NumberWidth, NumberPerFolder, Convert, ConvertExtension, Keep,
  WholeName, ConvertScope, ExportList, Force, Include, Exclude, Depth, Hidden, Dates, DateFallback, FromList,
  ListEncoding, Edit,
};

// One spelling of an option, and whether it consumes a value. The parser relies on takesValue to
// guarantee that a value is there before the option is stored.
struct OptionName {
  TextView name;
  Option option;
  bool takesValue;
  char16_t shortName = 0;  // the one-letter form, -n for --dry-run; 0 for none
};

// Searched from the front, so the rows need not follow the order of the enum. A new option needs
// an enumerator, a row here with the array size raised, a case in the parser's switch, and a place
// in those lists below that should refuse it.
constexpr std::array<OptionName, 34> kOptions{{
    {u"--folder", Option::Folder, true},
    {u"--ext", Option::Extension, true, u'e'},
    {u"--search", Option::Search, true},
    {u"--replace", Option::Replace, true},
    {u"--subfolders", Option::Subfolders, false, u's'},
    {u"--all", Option::All, false, u'a'},
    {u"--dry-run", Option::DryRun, false, u'n'},
    {u"--undo", Option::Undo, false},
    {u"--resume", Option::Resume, false},
    {u"--journal", Option::Journal, true},
    {u"--no-journal", Option::NoJournal, false},
    {u"--regex", Option::Regex, false, u'r'},
    {u"--ignore-case", Option::IgnoreCase, false, u'i'},
    {u"--number", Option::Number, false},
    {u"--number-start", Option::NumberStart, true},
    {u"--number-step", Option::NumberStep, true},
    {u"--number-width", Option::NumberWidth, true},
    {u"--number-per-folder", Option::NumberPerFolder, false},
    {u"--convert", Option::Convert, true},
    {u"--convert-extension", Option::ConvertExtension, false},
    {u"--keep", Option::Keep, false},
    {u"--whole-name", Option::WholeName, false},
    {u"--convert-scope", Option::ConvertScope, true},
    {u"--export-list", Option::ExportList, true},
    {u"--force", Option::Force, false},
    {u"--include", Option::Include, true},
    {u"--exclude", Option::Exclude, true},
    {u"--depth", Option::Depth, true},
    {u"--hidden", Option::Hidden, false},
    {u"--dates", Option::Dates, false},
    {u"--date-fallback", Option::DateFallback, true},
    {u"--from-list", Option::FromList, true},
    {u"--list-encoding", Option::ListEncoding, true},
    {u"--edit", Option::Edit, false},
}};

// The options of a rename request, which an undo or a resume does not take.
constexpr std::array<Option, 28> kRequestOptions{
    Option::Folder,      Option::Extension,  Option::Search,      Option::Replace,     Option::Subfolders,
    Option::All,         Option::Regex,      Option::IgnoreCase,  Option::Number,      Option::NumberStart,
    Option::NumberStep,  Option::NumberWidth, Option::NumberPerFolder, Option::Convert, Option::ConvertExtension,
    Option::WholeName,   Option::ConvertScope, Option::ExportList, Option::Force,
    Option::Include,     Option::Exclude,    Option::Depth,       Option::Hidden,      Option::Dates,
    Option::DateFallback, Option::FromList,  Option::ListEncoding, Option::Edit};

// What chooses the files or gives them new names, which a list does by itself.
constexpr std::array<Option, 24> kNotWithList{
    Option::Extension,  Option::Search,       Option::Replace,    Option::Subfolders,  Option::All,
    Option::Regex,      Option::IgnoreCase,   Option::Number,     Option::NumberStart, Option::NumberStep,
    Option::NumberWidth, Option::NumberPerFolder, Option::Convert, Option::ConvertExtension, Option::WholeName,
    Option::ConvertScope, Option::Include,    Option::Exclude,    Option::Depth,       Option::Hidden,
    Option::ExportList, Option::Edit,         Option::Dates,      Option::DateFallback};

// The options of a search, which the whole name has none of.
constexpr std::array<Option, 4> kSearchOptions{Option::Search, Option::Regex, Option::IgnoreCase, Option::All};

// The options that shape numbering, which mean nothing without --number.
constexpr std::array<Option, 4> kNumberingOptions{Option::NumberStart, Option::NumberStep, Option::NumberWidth,
                                                  Option::NumberPerFolder};

// Gives the long form for messages about combinations, so a clash caused by -n is reported as
// --dry-run. An option with no row would give an empty name.
TextView nameOf(Option option) {
  for (const OptionName& candidate : kOptions) {
    if (candidate.option == option) return candidate.name;
  }
  return {};
}

// Matches whole names only: --sub is unknown rather than short for --subfolders. The pointer is
// into the constant table and stays valid.
const OptionName* findOption(TextView name) {
  for (const OptionName& candidate : kOptions) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

// The test for 0 keeps a null character in an argument from matching the options that have no
// short form.
const OptionName* findShortOption(char16_t letter) {
  for (const OptionName& candidate : kOptions) {
    if (candidate.shortName != 0 && candidate.shortName == letter) return &candidate;
  }
  return nullptr;
}

bool isHelp(TextView argument) { return argument == u"--help" || argument == u"-h"; }

// "-" names standard input to most tools; a folder cannot be read from there, and a folder of
// that name is reached by a path ("./-").
constexpr TextView kDashFolder = u"フォルダに - は指定できません（- という名前のフォルダはパスで指定します）";

// Sets the problem only, so ParseResult's default outcome has to be UsageError; a successful parse
// sets Run itself. Both views are copied into the result, which lets callers pass temporaries.
ParseResult usageError(TextView what, TextView argument) {
  ParseResult result;
  result.problem = Text(what) + Text(argument);
  return result;
}

// A whole number of decimal digits; empty for anything else (a sign, a space, a value past 64
// bits). Its bounds are the rule's to check.
std::optional<std::uint64_t> numberOf(TextView value) {
  // Without this an empty value would pass the loop untouched and count as 0.
  if (value.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char16_t c : value) {
    // Only ASCII digits pass, so full-width digits are refused too. Leading zeros are harmless:
    // 007 gives 7.
    if (c < u'0' || c > u'9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
    // Tested before multiplying, as the product could wrap. After 1844674407370955161 a digit 5
    // fits, giving the largest 64-bit value; with a digit 6 the limit drops to 1844674407370955160
    // and the number is refused.
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// A name and the function that turns its conversion on. The lambdas in the table capture nothing,
// which is what lets them convert to plain function pointers.
struct ConversionName {
  TextView name;
  void (*set)(Conversions&);
};

// Each function sets one field, so names for different fields combine freely, such as katakana
// with half-alnum. Two names for the same field would leave the later one in force, so a new name
// that shares a field also needs its pairs in kOppositeConversions.
constexpr std::array<ConversionName, 15> kConversionNames{{
    {u"katakana", [](Conversions& c) { c.script = ScriptConversion::Katakana; }},
    {u"hiragana", [](Conversions& c) { c.script = ScriptConversion::Hiragana; }},
    {u"half-alnum", [](Conversions& c) { c.alnum = WidthConversion::Half; }},
    {u"half-symbol", [](Conversions& c) { c.symbol = WidthConversion::Half; }},
    {u"half-space", [](Conversions& c) { c.space = WidthConversion::Half; }},
    {u"half-kana", [](Conversions& c) { c.kana = WidthConversion::Half; }},
    {u"full-alnum", [](Conversions& c) { c.alnum = WidthConversion::Full; }},
    {u"full-symbol", [](Conversions& c) { c.symbol = WidthConversion::Full; }},
    {u"full-space", [](Conversions& c) { c.space = WidthConversion::Full; }},
    {u"full-kana", [](Conversions& c) { c.kana = WidthConversion::Full; }},
    {u"upper", [](Conversions& c) { c.letterCase = CaseConversion::Upper; }},
    {u"lower", [](Conversions& c) { c.letterCase = CaseConversion::Lower; }},
    {u"title", [](Conversions& c) { c.letterCase = CaseConversion::Title; }},
    {u"capitalize", [](Conversions& c) { c.letterCase = CaseConversion::Capitalize; }},
    {u"nfc", [](Conversions& c) { c.nfc = true; }},
}};

// The two directions of one class, which one name cannot go both ways in, and the case
// conversions, of which a name takes one.
constexpr std::array<std::pair<TextView, TextView>, 11> kOppositeConversions{{
    {u"katakana", u"hiragana"},
    {u"half-alnum", u"full-alnum"},
    {u"half-symbol", u"full-symbol"},
    {u"half-space", u"full-space"},
    {u"half-kana", u"full-kana"},
    {u"upper", u"lower"},
    {u"upper", u"title"},
    {u"upper", u"capitalize"},
    {u"lower", u"title"},
    {u"lower", u"capitalize"},
    {u"title", u"capitalize"},
}};

// The values --convert-scope accepts, matched exactly, lower case included.
struct ScopeName {
  TextView name;
  ConversionScope scope;
};
constexpr std::array<ScopeName, 3> kScopeNames{{
    {u"name", ConversionScope::Name},
    {u"extension", ConversionScope::Extension},
    {u"both", ConversionScope::Both},
}};

// A comma-separated list of conversions, in any order; false with what was wrong.
bool readConversions(TextView list, Conversions& conversions, Text& problem) {
  // Views into the list, with no copies; the names are kept because the check for opposites needs
  // all of them at once.
  std::vector<TextView> names;
  // Splits at each comma and keeps empty pieces: "upper,,nfc" gives "upper", "" and "nfc", and an
  // empty list gives one empty name. Those are then refused as unknown, not skipped.
  for (std::size_t from = 0;;) {
    const std::size_t comma = list.find(u',', from);
    names.push_back(list.substr(from, comma == TextView::npos ? TextView::npos : comma - from));
    if (comma == TextView::npos) break;
    from = comma + 1;
  }
  for (const TextView name : names) {
    const auto known = std::find_if(kConversionNames.begin(), kConversionNames.end(),
                                    [name](const ConversionName& c) { return c.name == name; });
    if (known == kConversionNames.end()) {
      // An empty name is shown as (空), since nothing would be visible in its place. The message
      // goes on to list the names that are accepted, taken from the table so that it stays in step
      // with it.
      problem = u"--convert に不明な変換があります: " + Text(name.empty() ? TextView(u"(空)") : name) +
                u"（使える変換: ";
      for (std::size_t k = 0; k < kConversionNames.size(); ++k) {
        if (k > 0) problem += u", ";
        problem += kConversionNames[k].name;
      }
      problem += u"）";
      return false;
    }
    // Applied before opposites are looked for, so conversions can be partly filled when false is
    // returned. The caller drops the whole request in that case.
    known->set(conversions);
  }
  // Works on the names as typed, because the fields no longer show that two were given.
  // "lower,upper" is reported as upper and lower, in the order of the table. The same name twice
  // passes, as it sets the same value again.
  for (const auto& [one, other] : kOppositeConversions) {
    const bool both = std::find(names.begin(), names.end(), one) != names.end() &&
                      std::find(names.begin(), names.end(), other) != names.end();
    if (both) {
      problem = u"--convert で一緒には使えません: " + Text(one) + u" と " + Text(other);
      return false;
    }
  }
  return true;
}

}  // namespace

// Works in three steps: help and version first, then the arguments one by one, then the rules on
// combinations. Only a result that passes them all comes back with the outcome Run.
ParseResult parseCommandLine(std::span<const Text> arguments) {
  if (arguments.empty()) return ParseResult{ParseOutcome::ShortUsage, {}, {}};
  bool versionAsked = false;
  for (const Text& argument : arguments) {
    // Help wins wherever it stands, even after a mistake or in the place of a value: --search
    // --help shows the help. Version waits for the end of the loop, so --version --help shows the
    // help as well.
    if (isHelp(argument)) return ParseResult{ParseOutcome::Help, {}, {}};
    if (argument == u"--version") versionAsked = true;
  }
  if (versionAsked) return ParseResult{ParseOutcome::Version, {}, {}};

  ParseResult result;
  result.outcome = ParseOutcome::Run;
  // Refers into the result, so what is stored through it is returned without a further copy step.
  RenameRequest& request = result.commandLine.request;
  // Which options were given, by Option value. It is kept apart from the request because a stored
  // value cannot tell an option left out from one given as empty, such as --replace ''.
  std::array<bool, kOptions.size()> seen{};

  // The folder may come first without --folder, as a path comes first to most tools.
  std::size_t first = 0;
  // Held back until the options are read, so that a --folder anywhere later is noticed as a second
  // folder.
  std::optional<Text> folderArgument;
  // Only the first argument can be a bare folder. An empty one counts too, since it has no leading
  // hyphen, and is turned down later as a folder not found.
  if (!arguments[0].starts_with(u'-')) {
    folderArgument = arguments[0];
    first = 1;
  } else if (arguments[0] == u"-") {
    return usageError(kDashFolder, u"");
  }

  // One option as given (its name as typed, for the messages) and its value, if it takes one.
  const auto take = [&](const OptionName& option, TextView name, std::optional<Text> value) -> std::optional<ParseResult> {
    const std::size_t index = static_cast<std::size_t>(option.option);
    // Both spellings share one place, so -n --dry-run is a repeat just as -n -n is.
    if (seen[index]) return usageError(u"同じオプションが二度指定されています: ", name);
    seen[index] = true;
    switch (option.option) {
      case Option::Folder:
        // The value is read without a test here and below: both callers return an error before
        // this point when an option that takes a value has none.
        if (*value == u"-") return usageError(kDashFolder, u"");
        request.folder = std::move(*value);
        break;
      case Option::Extension: request.extensionFilter = std::move(*value); break;
      case Option::Search: request.searchText = std::move(*value); break;
      case Option::Replace: request.replacementText = std::move(*value); break;
      case Option::Subfolders: request.subfoldersOn = true; break;
      case Option::All: request.replaceAllOn = true; break;
      case Option::DryRun: result.commandLine.dryRunOn = true; break;
      // A later action overwrites an earlier one. That does no harm, because two actions together
      // are refused from the seen flags after the loop.
      case Option::Undo: result.commandLine.action = Action::Undo; break;
      case Option::Resume: result.commandLine.action = Action::Resume; break;
      case Option::Journal: result.commandLine.journal = std::move(*value); break;
      case Option::NoJournal: result.commandLine.noJournal = true; break;
      case Option::Regex: request.regexOn = true; break;
      case Option::IgnoreCase: request.ignoreCaseOn = true; break;
      case Option::Number: request.numbering.on = true; break;
      case Option::NumberPerFolder: request.numbering.perFolder = true; break;
      case Option::NumberStart:
      case Option::NumberStep:
      case Option::NumberWidth: {
        const bool start = option.option == Option::NumberStart;
        const bool width = option.option == Option::NumberWidth;
        // Empty for text that is not a number, in which case the numbering stays as it was and the
        // error below is returned.
        const std::optional<std::uint64_t> number = numberOf(*value);
        Numbering& numbering = request.numbering;
        if (number) {
          // The width is capped before the cast. With a 32-bit unsigned, 4294967297 would
          // otherwise become 1 and pass as a good width; capped, it stays too large and is
          // refused.
          if (start) numbering.start = *number;
          else if (width) numbering.width = static_cast<unsigned>(std::min<std::uint64_t>(*number, UINT_MAX));
          else numbering.step = *number;
        }
        // The rule holds the bounds; told of a value that breaks them here, it is a usage error.
        if (!number || numberingProblem(numbering) != RuleProblem::None) {
          // The wording follows the option at hand: --number-width 0 is answered with the range 1
          // to 255, --number-step 0 with 1 or more, while 0 is a valid start.
          const TextView wanted = start ? TextView(u"0 以上の整数")
                                  : width ? TextView(u"1 から 255 までの整数")
                                          : TextView(u"1 以上の整数");
          return usageError(Text(name) + u" には " + Text(wanted) + u"を指定してください: ", *value);
        }
        break;
      }
      case Option::Convert: {
        Text problem;
        // The problem is already a full sentence, so nothing is added to it.
        if (!readConversions(*value, request.conversions, problem)) return usageError(problem, u"");
        break;
      }
      // Writes the same field as --convert-scope. The two are refused together after the loop, so
      // neither can silently override the other.
      case Option::ConvertExtension: request.conversions.scope = ConversionScope::Both; break;
      case Option::ConvertScope: {
        const auto known = std::find_if(kScopeNames.begin(), kScopeNames.end(),
                                        [&value](const ScopeName& s) { return s.name == *value; });
        if (known == kScopeNames.end()) {
          return usageError(u"--convert-scope には name、extension、both のどれかを指定してください: ", *value);
        }
        request.conversions.scope = known->scope;
        break;
      }
      case Option::WholeName: request.wholeNameOn = true; break;
      case Option::Dates: request.datesOn = true; break;
      case Option::DateFallback:
        // Only one fallback is known, but it is spelled out as a value and anything else is
        // refused.
        if (*value != u"modified") return usageError(u"--date-fallback には modified を指定してください: ", *value);
        request.dateFallbackModified = true;
        break;
      case Option::Keep: result.commandLine.action = Action::Keep; break;
      case Option::ExportList: result.commandLine.exportList = std::move(*value); break;
      case Option::Force: result.commandLine.force = true; break;
      case Option::Include: request.includePatterns = std::move(*value); break;
      case Option::Exclude: request.excludePatterns = std::move(*value); break;
      case Option::Depth:
        // An empty depth afterwards means the text was not acceptable, so a bad value cannot be
        // mistaken for no limit.
        request.depth = parseDepth(*value);
        if (!request.depth) return usageError(u"--depth には 0 以上の整数を指定してください: ", *value);
        // Levels of subfolders below the folder are walked only with subfolders on.
        request.subfoldersOn = true;
        break;
      case Option::Hidden: request.hiddenOn = true; break;
      case Option::FromList: result.commandLine.fromList = std::move(*value); break;
      case Option::ListEncoding:
        // The names are compared exactly, so UTF-8 in capitals or utf8 without the hyphen is
        // refused.
        if (*value == u"utf-8") {
          result.commandLine.listEncoding = ListEncodingChoice::Utf8;
        } else if (*value == u"cp932") {
          result.commandLine.listEncoding = ListEncodingChoice::Cp932;
        } else if (*value == u"utf-16") {
          result.commandLine.listEncoding = ListEncodingChoice::Utf16;
        } else {
          return usageError(u"--list-encoding には utf-8、cp932、utf-16 のどれかを指定してください: ", *value);
        }
        break;
      case Option::Edit: result.commandLine.edit = true; break;
    }
    // Empty means the option was stored; a result means parsing has to end with it.
    return std::nullopt;
  };

  // The index also moves inside the loop, when an option takes the next argument as its value.
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const TextView argument = arguments[i];
    if (argument.starts_with(u"--")) {
      // The first equals sign ends the name, so --search=a=b searches for "a=b". Without one,
      // substr up to npos keeps the whole argument as the name.
      const std::size_t equals = argument.find(u'=');
      const TextView name = argument.substr(0, equals);
      const OptionName* option = findOption(name);
      if (!option) return usageError(u"不明な引数です: ", argument);
      std::optional<Text> value;
      if (equals != TextView::npos) {
        if (!option->takesValue) return usageError(u"値をとらないオプションです: ", name);
        // May be empty: --replace= gives an empty replacement, which counts as given.
        value = Text(argument.substr(equals + 1));
      } else if (option->takesValue) {
        if (i + 1 >= arguments.size()) return usageError(u"値がありません: ", name);
        // Taken whatever it looks like, so --replace -x replaces with "-x" instead of reading a
        // short option.
        value = arguments[++i];
      }
      if (std::optional<ParseResult> problem = take(*option, name, std::move(value))) return *problem;
      continue;
    }
    // A bare word after the first argument, or a lone hyphen, is neither an option nor a folder.
    // The message says where a folder may stand.
    if (!argument.starts_with(u'-') || argument.size() == 1) {
      return usageError(u"不明な引数です: ", Text(argument) + u"（フォルダは最初の引数か --folder で指定します）");
    }
    // Short options, one letter each and several in one argument (-nr is -n -r), as getopt reads
    // them: a letter that takes a value takes the rest of the argument, or else the next one.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const Text name = Text(u"-") + argument[k];
      const OptionName* option = findShortOption(argument[k]);
      // A wrong first letter shows the argument as typed, since it may be a long option short of a
      // hyphen: -undo is reported whole. Further in, -nq names just -q.
      if (!option) return usageError(u"不明な引数です: ", k == 1 ? Text(argument) : name);
      std::optional<Text> value;
      if (option->takesValue) {
        // Both -ejpg and -e jpg give "jpg", and so does -re jpg, which also turns on --regex. An
        // equals sign is not special here: -e=jpg gives "=jpg".
        if (k + 1 < argument.size()) {
          value = Text(argument.substr(k + 1));
        } else if (i + 1 < arguments.size()) {
          value = arguments[++i];
        } else {
          return usageError(u"値がありません: ", name);
        }
        // The value used up the rest of the argument, so its characters must not be read as more
        // letters.
        k = argument.size();
      }
      if (std::optional<ParseResult> problem = take(*option, name, std::move(value))) return *problem;
    }
  }

  // Runs after the loop so that both ways of naming the folder are known. The message shows the
  // two values side by side.
  if (folderArgument) {
    if (seen[static_cast<std::size_t>(Option::Folder)]) {
      return usageError(u"フォルダが二度指定されています: ", *folderArgument + u" と --folder " + request.folder);
    }
    request.folder = *folderArgument;
    // Marks the bare folder as if --folder had been typed, so the checks below need no second
    // case: a folder followed by --undo is refused, and a rename finds its folder given.
    seen[static_cast<std::size_t>(Option::Folder)] = true;
  }

  const auto given = [&seen](Option option) { return seen[static_cast<std::size_t>(option)]; };
  if (given(Option::Undo) && given(Option::Resume)) {
    return usageError(u"一緒には使えません: ", u"--undo --resume");
  }
  // Undo with resume has been refused already, so at most one of the two is set and the message
  // can name it.
  if (given(Option::Keep) && (given(Option::Undo) || given(Option::Resume))) {
    return usageError(u"一緒には使えません: ", Text(nameOf(given(Option::Undo) ? Option::Undo : Option::Resume)) + u" --keep");
  }
  if (given(Option::Journal) && given(Option::NoJournal)) {
    return usageError(u"一緒には使えません: ", u"--journal --no-journal");
  }
  // From here on exactly one of undo, resume and keep was given, since every pair of them has been
  // refused.
  if (result.commandLine.action != Action::Rename) {
    const TextView action = nameOf(given(Option::Undo)     ? Option::Undo
                                   : given(Option::Resume) ? Option::Resume
                                                           : Option::Keep);
    // Stops at the first clash in the order of the list, not in the order typed. --journal is
    // absent from the list because these actions may need to be told where the journal is.
    for (const Option option : kRequestOptions) {
      if (given(option)) return usageError(Text(action) + u" と一緒には使えません: ", nameOf(option));
    }
    // Undo and resume act on what a journal recorded; without one there is nothing to act on.
    if (given(Option::NoJournal)) return usageError(Text(action) + u" と一緒には使えません: ", u"--no-journal");
    // Of the three actions only undo has a dry run.
    if (!given(Option::Undo) && given(Option::DryRun)) {
      return usageError(Text(action) + u" と一緒には使えません: ", u"--dry-run");
    }
    // Returns before the rename rules, which would demand a folder and a search that these actions
    // must not have.
    return result;
  }
  // Refused rather than ignored: --number-start 5 alone would otherwise rename without numbers and
  // say nothing.
  for (const Option option : kNumberingOptions) {
    if (given(option) && !given(Option::Number)) return usageError(u"--number と一緒に指定してください: ", nameOf(option));
  }
  for (const Option option : {Option::ConvertExtension, Option::ConvertScope}) {
    if (given(option) && !given(Option::Convert)) return usageError(u"--convert と一緒に指定してください: ", nameOf(option));
  }
  if (given(Option::DateFallback) && !given(Option::Dates)) {
    return usageError(u"--dates と一緒に指定してください: ", nameOf(Option::DateFallback));
  }
  // --convert-extension is --convert-scope both under its old name: one of the two says it.
  if (given(Option::ConvertExtension) && given(Option::ConvertScope)) {
    return usageError(u"一緒には使えません: ", u"--convert-extension --convert-scope");
  }
  // The whole name is replaced, so there is no search for these options to shape.
  if (given(Option::WholeName)) {
    for (const Option option : kSearchOptions) {
      if (given(option)) return usageError(u"--whole-name と一緒には使えません: ", nameOf(option));
    }
  }
  if (given(Option::Force) && !given(Option::ExportList)) {
    return usageError(u"--export-list と一緒に指定してください: ", u"--force");
  }
  // An export already writes the plan without renaming, so the two would ask for different outputs
  // of one job.
  if (given(Option::ExportList) && given(Option::DryRun)) {
    return usageError(u"一緒には使えません: ", u"--export-list --dry-run");
  }
  if (given(Option::ListEncoding) && !given(Option::FromList)) {
    return usageError(u"--from-list と一緒に指定してください: ", u"--list-encoding");
  }
  // --dry-run, the journal options and --list-encoding stay allowed with a list, as they choose
  // neither files nor names.
  if (given(Option::FromList)) {
    for (const Option option : kNotWithList) {
      if (given(option)) return usageError(u"--from-list と一緒には使えません: ", nameOf(option));
    }
  }
  if (given(Option::Edit) && given(Option::ExportList)) return usageError(u"一緒には使えません: ", u"--edit --export-list");
  // Comes before the return for a list below, because a list needs its folder as well.
  if (!given(Option::Folder)) return usageError(u"指定が必要です: ", u"--folder");
  // The list decides every file and every new name.
  if (given(Option::FromList)) return result;
  // --replace alone does not count as a rule. Lists are handed this flag so that they can tell a
  // request with new names from one that only collects files.
  result.commandLine.ruleGiven = given(Option::Search) || given(Option::Convert) || given(Option::WholeName);
  // The whole name needs its replacement; it has no search.
  if (given(Option::WholeName)) {
    if (!given(Option::Replace)) return usageError(u"指定が必要です: ", u"--replace");
    return result;
  }
  // A list is written (or edited) with or without a rule: without one each file's new name is its name.
  if ((given(Option::ExportList) || given(Option::Edit)) && !given(Option::Search) && !given(Option::Replace)) {
    // Only without both --search and --replace. With one of them the checks below still apply, so
    // --edit --replace x is refused for its missing --search unless --convert is given.
    return result;
  }
  // Conversions alone need neither: without a search every selected file is converted.
  if (!given(Option::Convert)) {
    if (!given(Option::Search)) return usageError(u"指定が必要です: ", u"--search");
    // A missing --replace once removed the search text from every name without a word.
    if (!given(Option::Replace)) {
      // An empty replacement is valid but has to be typed, and the message shows how.
      return usageError(u"--replace がありません（検索文字列を消すには --replace '' と指定します）", u"");
    }
  }
  return result;
}

}  // namespace orvalis::cli
