// One table of rename rules, run three ways: through the engine on the in-memory volume, through
// the native orvalis-cli on a temporary folder, and through orvalis-cli.exe under Wine. Each row
// gives the names in a folder ("sub/x" is x in the subfolder sub), orvalis-cli's options after
// --folder, and either each file's name afterwards or the warning that refuses the job (then
// nothing changes). Each file is made holding its own old name, so a check reads which file
// holds each new name: a swap leaves the same names, every one on another file. Texts are UTF-8.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace orvalis::testing {

struct RuleCase {
  std::string title;  // the test's name: letters, digits and "_"
  std::vector<std::string> names;
  std::vector<std::string> options;
  std::vector<std::string> expected;  // names[i]'s path afterwards, for each i; empty when refused
  std::string refusal;                // the warning, or empty
  std::string refusedName;            // a refusal that names a file ends with its path
  bool longDigitRuns = false;         // digit runs past 32 bits, which Wine's natural order misreads
};

// So that test lists and failures name a row by its title, not by its bytes.
inline void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.title; }

// The sorted tree that files at these paths make: each path, and each folder on the way with a
// trailing "/", once.
inline std::vector<std::string> sortedTree(const std::vector<std::string>& paths) {
  std::vector<std::string> tree;
  for (const std::string& path : paths) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      tree.push_back(path.substr(0, slash + 1));
    }
    tree.push_back(path);
  }
  std::sort(tree.begin(), tree.end());
  tree.erase(std::unique(tree.begin(), tree.end()), tree.end());
  return tree;
}

inline RuleCase renamed(std::string title, std::vector<std::string> names, std::vector<std::string> options,
                        std::vector<std::string> expected) {
  return RuleCase{std::move(title), std::move(names), std::move(options), std::move(expected), {}, {}, false};
}

inline RuleCase refused(std::string title, std::vector<std::string> names, std::vector<std::string> options,
                        std::string refusal, std::string refusedName = {}) {
  return RuleCase{std::move(title), std::move(names), std::move(options), {}, std::move(refusal),
                  std::move(refusedName), false};
}

inline const std::vector<RuleCase>& ruleCases() {
  static const std::vector<RuleCase> cases = {
      // Groups move parts of a name.
      renamed("RegexGroups", {"IMG_0001.jpg", "IMG_0002.jpg", "x.txt"}, {"--regex", "--search", "IMG_(\\d+)", "--replace", "trip_$1"},
       {"trip_0001.jpg", "trip_0002.jpg", "x.txt"}),
      renamed("NamedGroups", {"2024-05 旅.jpg"}, {"--regex", "--search", "(?<y>\\d{4})-(?<m>\\d\\d)", "--replace", "$+{m}月$+{y}"},
       {"05月2024 旅.jpg"}),
      // $$ is a dollar; a pattern that matches the empty string is accepted.
      renamed("DollarAndEmptyMatch", {"a.txt"}, {"--regex", "--search", "^", "--replace", "$$_"}, {"$_a.txt"}),
      renamed("EmptyMatchesEverywhereWithAll", {"ab"}, {"--regex", "--search", "x*", "--replace", "-", "--all"}, {"-a-b-"}),
      renamed("BracedGroupAndWholeMatch", {"a1.txt"}, {"--regex", "--search", "(\\d)", "--replace", "${1}0$&"}, {"a101.txt"}),
      // Without --all only the first match.
      renamed("FirstMatchOnly", {"a1b2.txt"}, {"--regex", "--search", "\\d", "--replace", "#"}, {"a#b2.txt"}),
      // \d is 0-9 only, \w any script's letters and digits, \s the ideographic space too.
      renamed("DigitIsAsciiOnly", {"a１2.txt"}, {"--regex", "--search", "\\d+", "--replace", "N", "--all"}, {"a１N.txt"}),
      renamed("WordIsAnyScript", {"写真_１ a.txt"}, {"--regex", "--search", "^\\w+", "--replace", "W"}, {"W a.txt"}),
      renamed("SpaceIncludesIdeographicSpace", {"a　b c.txt"}, {"--regex", "--search", "\\s", "--replace", "_", "--all"},
       {"a_b_c.txt"}),
      // Ignoring case holds for full-width and accented letters, in both modes.
      renamed("IgnoreCaseFullWidth", {"ｉｍｇ_1.jpg"}, {"--ignore-case", "--search", "ＩＭＧ", "--replace", "img"}, {"img_1.jpg"}),
      renamed("IgnoreCaseAccented", {"ÄB.txt"}, {"--ignore-case", "--search", "äb", "--replace", "x", "--all"}, {"x.txt"}),
      renamed("IgnoreCaseRegex", {"IMG_1.JPG"}, {"--regex", "--ignore-case", "--search", "img_(\\d)", "--replace", "x$1"}, {"x1.JPG"}),
      // A rule that leaves a name as it is leaves it without a word, even where it matches.
      renamed("EveryNameMatchedAndKept", {"a.txt", "b.txt"}, {"--regex", "--search", "(.*)", "--replace", "$1"}, {"a.txt", "b.txt"}),
      // The classic request keeps its checks word for word: a new name equal to the name that
      // still holds the search text is refused.
      refused("ClassicKeepsItsCheck", {"a.txt"}, {"--search", "a", "--replace", "a"},
       "置換すると存在するファイル名になるファイルがあります。\na.txt → a.txt"),
      // Another file at the new name, which the search still matches, refuses the job.
      // A new name something the job leaves in place holds (here a folder) is taken, and refuses
      // the job while the search still finds something in it...
      refused("NewNameOfAnotherFile", {"a.txt", "ab.txt/x"}, {"--regex", "--search", "^a", "--replace", "ab"},
       "置換すると存在するファイル名になるファイルがあります。\na.txt → ab.txt"),
      // ... but a name another file of the job leaves is free once it has left.
      renamed("NewNameAnotherFileLeaves", {"a.txt", "ab.txt"}, {"--regex", "--search", "^a", "--replace", "ab"},
              {"ab.txt", "abb.txt"}),
      // Numbers shifted up by one: made from the chain's free end, the last file first.
      renamed("ShiftUpByOne", {"f_1.jpg", "f_2.jpg", "f_3.jpg"},
              {"--regex", "--search", "^f_\\d+", "--replace", "f_{n}", "--number", "--number-start", "2"},
              {"f_2.jpg", "f_3.jpg", "f_4.jpg"}),
      // A swap and a rotation go through one temporary name each, which none outlives.
      renamed("SwapOfTwoNames", {"a_b.txt", "b_a.txt", "c.txt"}, {"--regex", "--search", "^(\\w)_(\\w)\\.", "--replace", "$2_$1."},
              {"b_a.txt", "a_b.txt", "c.txt"}),
      renamed("RotationOfThreeNames", {"a_b_c", "b_c_a", "c_a_b"},
              {"--regex", "--search", "^(\\w)_(\\w)_(\\w)$", "--replace", "$2_$3_$1"}, {"b_c_a", "c_a_b", "a_b_c"}),
      // The file itself under its new letter case never takes its new name.
      renamed("CaseOnlyIgnoringCase", {"A.txt"}, {"--ignore-case", "--search", "a", "--replace", "a"}, {"a.txt"}),
      renamed("CaseOnlyRegex", {"img_1.jpg"}, {"--regex", "--search", "^img", "--replace", "IMG"}, {"IMG_1.jpg"}),
      // ... for every letter, not only ASCII's.
      renamed("CaseOnlyOfAnyLetter", {"ä.txt"}, {"--regex", "--search", "ä", "--replace", "Ä"}, {"Ä.txt"}),
      renamed("CaseOnlyByConversion", {"ａｂ.txt"}, {"--convert", "upper"}, {"ＡＢ.txt"}),
      // Numbers follow Explorer's order: natural order, case ignored, never from a group's text.
      renamed("NumberingInNaturalOrder", {"IMG_10.jpg", "IMG_9.jpg", "img_11.jpg"},
              {"--regex", "--ignore-case", "--search", "img_(\\d+)", "--replace", "{n}_$1", "--number", "--number-width", "3"},
              {"002_10.jpg", "001_9.jpg", "003_11.jpg"}),
      // Photo names: digit runs compared by value whatever their length.
      [] {
        RuleCase c = renamed("NumberingPhotoNames", {"IMG_20240101123046.jpg", "IMG_9.jpg", "IMG_20240101123045.jpg"},
                             {"--regex", "--search", "^IMG_", "--replace", "{n}_", "--number"},
                             {"3_20240101123046.jpg", "1_9.jpg", "2_20240101123045.jpg"});
        c.longDigitRuns = true;
        return c;
      }(),
      // A folder's own files first, then its subfolders depth first, each in natural order.
      renamed("NumberingAcrossFolders", {"z.jpg", "b/x.jpg", "a/y.jpg", "a/c/w.jpg"},
              {"--subfolders", "--regex", "--search", "^(\\w)", "--replace", "{n}$1", "--number"},
              {"1z.jpg", "b/4x.jpg", "a/2y.jpg", "a/c/3w.jpg"}),
      renamed("NumberingPerFolder", {"z.jpg", "b/x.jpg", "a/y.jpg", "a/v.jpg"},
              {"--subfolders", "--regex", "--search", "^(\\w)", "--replace", "{n}$1", "--number", "--number-per-folder"},
              {"1z.jpg", "b/1x.jpg", "a/2y.jpg", "a/1v.jpg"}),
      renamed("NumberingStartStepWidth", {"b.txt", "a.txt"},
              {"--search", "", "--replace", "{n}_", "--number", "--number-start", "0", "--number-step", "5", "--number-width", "2"},
              {"05_b.txt", "00_a.txt"}),
      // A name that comes out as it was keeps its number, so the sequence has no hole.
      renamed("NumberKeptByAnUnchangedName", {"1.txt", "5.txt"}, {"--regex", "--search", "^\\d+", "--replace", "{n}", "--number"},
              {"1.txt", "2.txt"}),
      renamed("NumberNeverFromAGroup", {"{n}a.txt"}, {"--regex", "--search", "^(\\{n\\})a", "--replace", "$1-{n}", "--number"},
              {"{n}-1.txt"}),
      renamed("EveryPlaceInANameTheSameNumber", {"ba.txt", "a.txt"}, {"--search", "a", "--replace", "{n}{n}", "--number"},
              {"b22.txt", "11.txt"}),
      // Conversions: after the replacement, without the extension unless asked, in a fixed order.
      renamed("ConvertOnlyToHalfWidthAndLower", {"ＩＭＧ００１.JPG"}, {"--convert", "lower,half-alnum"}, {"img001.JPG"}),
      renamed("ConvertAfterTheReplacement", {"IMG_1.JPG"}, {"--search", "IMG", "--replace", "ＰＩＣ", "--convert", "half-alnum"},
              {"PIC_1.JPG"}),
      renamed("AsciiNameToLowerCaseKeepsItsExtension", {"IMG_1.JPG"}, {"--convert", "lower"}, {"img_1.JPG"}),
      renamed("AsciiNameToFullWidth", {"ab1.txt"}, {"--convert", "full-alnum"}, {"ａｂ１.txt"}),
      renamed("ConvertTheExtensionToo", {"PHOTO.JPG"}, {"--convert", "lower", "--convert-extension"}, {"photo.jpg"}),
      // The scope: the extension alone (after its dot), or the whole name.
      renamed("ConvertOnlyTheExtension", {"IMG_0001_Paris.JPG"},
              {"--search", "IMG", "--replace", "旅行", "--convert", "lower", "--convert-scope", "extension"},
              {"旅行_0001_Paris.jpg"}),
      renamed("ConvertScopeBoth", {"PHOTO.JPG"}, {"--convert", "lower", "--convert-scope", "both"}, {"photo.jpg"}),
      // Title case word by word, split at spaces, "_", "-" and "."; capitalize the first letter alone.
      renamed("TitleCaseOfEachWord", {"my holiday_PHOTO-one.x.JPG"}, {"--convert", "title"},
              {"My Holiday_Photo-One.X.JPG"}),
      renamed("TitleCaseAfterTheReplacement", {"IMG_ÄRGER two.jpg"}, {"--search", "IMG", "--replace", "photo", "--convert", "title"},
              {"Photo_Ärger Two.jpg"}),
      renamed("CapitalizeTheFirstLetterOnly", {"paris TRIP.jpg"}, {"--convert", "capitalize"}, {"Paris TRIP.jpg"}),
      renamed("HalfWidthKanaJoinTheirSoundMarks", {"ｶﾞｸｾｲ.txt"}, {"--convert", "full-kana"}, {"ガクセイ.txt"}),
      renamed("ScriptBeforeCase", {"ひらがなABC.txt"}, {"--convert", "lower,katakana"}, {"ヒラガナabc.txt"}),
      renamed("SlashStaysFullWidth", {"ａ！／.txt"}, {"--convert", "half-symbol,half-alnum"}, {"a!／.txt"}),
      // nfc composes a decomposed name (as a Mac writes it) before the search.
      renamed("ComposedBeforeTheSearch", {"か\u3099.txt"}, {"--convert", "nfc", "--search", "が", "--replace", "ga"}, {"ga.txt"}),
      refused("ConvertedNameOfAnotherFile", {"Ａ.txt", "A.txt"}, {"--convert", "half-alnum"},
              "置換すると存在するファイル名になるファイルがあります。\nＡ.txt → A.txt"),
      // The whole name before the extension is the replacement: renumbering needs no pattern.
      renamed("WholeNameRenumbersWithoutAPattern", {"DSC_10.jpg", "DSC_9.jpg", "notes.txt"},
              {"--ext", "jpg", "--whole-name", "--replace", "京都_{n}", "--number", "--number-width", "3"},
              {"京都_002.jpg", "京都_001.jpg", "notes.txt"}),
      renamed("WholeNameKeepsTheExtensionAndConverts", {"a.JPG", "README"},
              {"--whole-name", "--replace", "ｔｒｉｐ{n}", "--number", "--convert", "half-alnum"},
              {"trip1.JPG", "trip2"}),
      // A new name held by something outside the job (here a folder) refuses the job.
      refused("WholeNameHeldOutsideTheJob", {"a.jpg", "trip.jpg/x.txt"}, {"--whole-name", "--replace", "trip"},
              "置換すると存在するファイル名になるファイルがあります。\na.jpg → trip.jpg"),
      // The rule's refusals.
      // A pattern's fault says where it is and, as Boost tells it, what is wrong there.
      refused("PatternThatDoesNotCompile", {"a.txt"}, {"--regex", "--search", "a(b", "--replace", "x"},
       "正規表現が正しくありません（4 文字目: ) がありません）。"),
      refused("PatternErrorCountsCharacters", {"a.txt"}, {"--regex", "--search", "写真(", "--replace", "x"},
       "正規表現が正しくありません（4 文字目: ) がありません）。"),
      refused("GroupTheReplacementLacks", {"a.txt"}, {"--regex", "--search", "(a)(b)(c)(d)", "--replace", "$1$6"},
       "置換文字列が正規表現にないグループを参照しています。（$6 に当たるグループがありません。グループは 4 個です。）"),
      refused("NamedGroupTheReplacementLacks", {"a.txt"}, {"--regex", "--search", "(?<x>a)", "--replace", "$+{y}"},
       "置換文字列が正規表現にないグループを参照しています。（$+{y} に当たるグループがありません。）"),
      refused("NumberingWithoutItsPlace", {"a.txt"}, {"--number", "--search", "a", "--replace", "b"},
       "連番を使うには置換文字列に {n} を書いてください。"),
      // A match Boost must give up on refuses the whole job and names the file.
      refused("MatchTooComplex", {"b.txt", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
       {"--regex", "--search", "(a|aa)*(a|aa)*(a|aa)*c", "--replace", "x"},
       "正規表現の照合が複雑すぎるため実行できません。",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
      // ... and so does one that would take a second a name, just below Boost's own bound.
      refused("MatchOfASecondIsTooComplex", {"b.txt", "aaaaaaaaaaaaaaaaaaaaaaaa"},
       {"--regex", "--search", "(a|aa)*(a|aa)*c", "--replace", "x"},
       "正規表現の照合が複雑すぎるため実行できません。", "aaaaaaaaaaaaaaaaaaaaaaaa"),
  };
  return cases;
}

}  // namespace orvalis::testing
