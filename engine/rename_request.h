// One rename job as the user asked for it, built fresh for every run.
//
// The first six fields are the classic request. The rest make it a rename rule (regular
// expressions, ignoring case, the whole name, numbering, conversions); with every one of them
// off the job runs exactly as the classic request always has, through the same plan, run,
// journal and undo.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "text.h"

namespace orvalis {

struct NamesFromList;  // name_list/name_list.h
struct FileIdentity;   // file_system.h

enum class ScriptConversion { None, Katakana, Hiragana };
enum class WidthConversion { None, Half, Full };
// Title: each word's first character upper case and the rest lower, words split at spaces,
// "_", "-" and "."; Capitalize: the first character upper case and the rest as it is.
enum class CaseConversion { None, Upper, Lower, Title, Capitalize };
// Which part of a new name the conversions change: the name before its extension (as the
// extension filter reads it), the extension after its dot, or the whole name.
enum class ConversionScope { Name, Extension, Both };

// Applied after the replacement, always in this order: script, then width (class by class),
// then case. nfc is the exception: it composes the name before the search.
struct Conversions {
  ScriptConversion script = ScriptConversion::None;
  WidthConversion alnum = WidthConversion::None;   // letters and digits
  WidthConversion symbol = WidthConversion::None;  // the other ASCII punctuation and its twins
  WidthConversion space = WidthConversion::None;   // the space and the ideographic space
  WidthConversion kana = WidthConversion::None;    // katakana and their sound marks
  CaseConversion letterCase = CaseConversion::None;
  bool nfc = false;
  ConversionScope scope = ConversionScope::Name;

  bool any() const {
    return script != ScriptConversion::None || alnum != WidthConversion::None ||
           symbol != WidthConversion::None || space != WidthConversion::None ||
           kana != WidthConversion::None || letterCase != CaseConversion::None || nfc;
  }
  friend bool operator==(const Conversions&, const Conversions&) = default;
};

// "{n}" in the replacement, as typed, is the file's number when on.
struct Numbering {
  bool on = false;
  std::uint64_t start = 1;  // 0 allowed
  std::uint64_t step = 1;   // at least 1
  unsigned width = 1;       // zero-padded to at least this many digits, at least 1
  bool perFolder = false;   // start again in each folder
  friend bool operator==(const Numbering&, const Numbering&) = default;
};

struct RenameRequest {
  Text folder{};           // as typed, not trimmed
  // Empty selects every file; "jpg" and ".jpg" select the same; several are separated by ";",
  // "," or a space ("jpg;JPEG;.heic").
  Text extensionFilter{};
  Text searchText{};
  Text replacementText{};
  bool subfoldersOn = false;
  bool replaceAllOn = false;

  bool regexOn = false;       // searchText is a Perl regular expression (Boost.Regex)
  bool ignoreCaseOn = false;  // letters match without case, in both modes
  bool wholeNameOn = false;   // the replacement is the whole new name before the extension: no search
  Numbering numbering{};
  Conversions conversions{};
  // "{taken}", "{modified}" and "{created}" in the replacement, as typed, are the file's dates
  // (date_format.h); a file without the date a token asks for is left as it is.
  bool datesOn = false;
  // {taken} of a file whose photo date cannot be read is its modified time, and says so.
  bool dateFallbackModified = false;

  // The rest of the selection (selection/selection.h): ";"-separated wildcards of the names to
  // take (any of them, when given) and to leave out, hidden and system files too, and how many
  // levels of subfolders below the folder (a depth means subfoldersOn; none: every level).
  Text includePatterns{};
  Text excludePatterns{};
  bool hiddenOn = false;
  std::optional<unsigned> depth{};
  // These files only, by their paths (the files Explorer sent), when there are any: each is
  // taken whatever the fields above choose, no other file is renamed, and every other keeps a
  // name the chosen ones cannot take. The folder is theirs or one above them, walked only
  // towards them.
  std::vector<Text> chosenFiles{};
  // Files left out by path, whatever else chooses them (Selection::leaveOut): shared, since a
  // workbench plans its request again at every keystroke.
  std::shared_ptr<const std::vector<Text>> leftOutFiles{};
  // The same by the files' lasting identities (file_system.h), which a rename does not change:
  // a file renamed since it was left out is still left out. An identity that is not lasting is
  // not looked at; such files are left out by path.
  std::shared_ptr<const std::vector<FileIdentity>> leftOutIdentities{};

  // New names from a list in place of the rule, when given: each row names a file by its path
  // relative to the folder and gives its new name. The list alone decides which files the job
  // touches, whatever their attributes, however deep; the selection and the rule above are not
  // looked at. A file no row names keeps its name and holds it for the others.
  std::shared_ptr<const NamesFromList> namesFromList{};

  // Whether the replacement is Boost's Perl format, groups and escapes in it: the search's, when
  // it is a regular expression (with the whole name there is no search).
  bool formatsWithGroups() const { return regexOn && !wholeNameOn; }

  // The classic request: every option of the rule off, so today's checks hold word for word.
  bool isClassic() const {
    return !regexOn && !ignoreCaseOn && !wholeNameOn && !numbering.on && !conversions.any() && !datesOn;
  }
};

}  // namespace orvalis
