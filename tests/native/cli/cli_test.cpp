// orvalis-cli driven from outside, as a script would: the real binary on real temporary folders.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// A run's last lines on standard output: its sentence and how many files it renamed.
std::string completed(int renamed) {
  return "リネームが完了しました。\n" + std::to_string(renamed) + " 件のファイル名を変更しました。\n";
}


// Empty lines inside the text are kept, but a final line feed adds none: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    result.push_back(text.substr(start, end - start));
    // Without this break, end + 1 would wrap from npos to 0 and the loop would start again at the
    // beginning of the text.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

TEST(CliUsage, HelpPrintsTheUsageWithThePlanFormatAndSucceeds) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--bogus", "--help"}, {"--folder", "x", "--help"}, {"x", "-h"}}) {
    const ChildResult result = runCli(arguments);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.output.starts_with("orvalis-cli --folder DIR [--ext EXT] --search TEXT --replace TEXT\n"))
        << result.output;
    EXPECT_NE(result.output.find("skipped<TAB>旧パス<TAB>新パス"), std::string::npos);
    EXPECT_EQ(result.error, "");
  }
}

// Columns as a terminal counts them: a character of three UTF-8 bytes (kana, kanji, full-width
// forms, every one this text uses) takes two, the rest one.
std::size_t columnsOf(const std::string& line) {
  // For example, "使い方: " is 11 bytes: three characters of three bytes and two of one, which makes
  // 3 * 2 + 2 = 8 columns.
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    // Where char is signed, a lead byte such as 0xE3 would be negative, pass for less than 0x80
    // and be counted as a character of one byte.
    const unsigned char lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    columns += length == 3 ? 2 : 1;
    i += length;
  }
  return columns;
}

TEST(CliUsage, HelpFitsEightyColumns) {
  const ChildResult result = runCli({"--help"});
  for (const std::string& line : lines(result.output)) EXPECT_LE(columnsOf(line), 80u) << line;
}

TEST(CliUsage, AUsageErrorSaysInOneLineWhatWasWrongAndWhereToReadMoreAndExitsTwo) {
  const std::string kConversionsKnown =
      "（使える変換: katakana, hiragana, half-alnum, half-symbol, half-space, half-kana, full-alnum, "
      "full-symbol, full-space, full-kana, upper, lower, title, capitalize, nfc）";
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {{"--folder", "/tmp"}, "指定が必要です: --search"},
      {{"--search", "a"}, "指定が必要です: --folder"},
      // A missing replacement once removed the search text from every name without a word.
      {{"--folder", "/tmp", "--search", "a"}, "--replace がありません（検索文字列を消すには --replace '' と指定します）"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "", "--bogus"}, "不明な引数です: --bogus"},
      // Only the first argument may be the folder without --folder.
      {{"--folder", "/tmp", "--search", "a", "stray"}, "不明な引数です: stray（フォルダは最初の引数か --folder で指定します）"},
      {{"--search", "a", "--replace", "b", "/tmp"}, "不明な引数です: /tmp（フォルダは最初の引数か --folder で指定します）"},
      {{"/tmp", "--folder", "/var", "--search", "a", "--replace", "b"}, "フォルダが二度指定されています: /tmp と --folder /var"},
      // "-" is standard input to most tools, never a folder.
      {{"-", "--search", "a", "--replace", "b"}, "フォルダに - は指定できません（- という名前のフォルダはパスで指定します）"},
      {{"--folder", "-", "--search", "a", "--replace", "b"}, "フォルダに - は指定できません（- という名前のフォルダはパスで指定します）"},
      {{"/tmp", "--search", "a", "--replace", "b", "-"}, "不明な引数です: -（フォルダは最初の引数か --folder で指定します）"},
      // Short options: unknown letters, alone or among others, a value missing, one given twice.
      {{"/tmp", "--search", "a", "--replace", "b", "-x"}, "不明な引数です: -x"},
      {{"/tmp", "--search", "a", "--replace", "b", "-nx"}, "不明な引数です: -x"},
      {{"/tmp", "--search", "a", "--replace", "b", "-e"}, "値がありません: -e"},
      {{"/tmp", "--search", "a", "--replace", "b", "-n", "--dry-run"}, "同じオプションが二度指定されています: --dry-run"},
      {{"/tmp", "--search", "a", "--replace", "b", "-nrn"}, "同じオプションが二度指定されています: -n"},
      {{"--folder", "/tmp", "--search"}, "値がありません: --search"},  // value missing at the end
      {{"--folder", "/tmp", "--folder", "/tmp", "--search", "a"},
       "同じオプションが二度指定されています: --folder"},
      {{"--folder", "/tmp", "--search", "a", "--all=yes"}, "値をとらないオプションです: --all"},
      {{"-f", "/tmp", "--search", "a"}, "不明な引数です: -f"},
      // Every value of the rule's options is checked.
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-width", "0"},
       "--number-width には 1 から 255 までの整数を指定してください: 0"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-width", "256"},
       "--number-width には 1 から 255 までの整数を指定してください: 256"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-step", "-1"},
       "--number-step には 1 以上の整数を指定してください: -1"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-step", "0"},
       "--number-step には 1 以上の整数を指定してください: 0"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-start", "x"},
       "--number-start には 0 以上の整数を指定してください: x"},
      // One past the largest 64-bit number.
      {{"--folder", "/tmp", "--search", "a", "--replace", "{n}", "--number", "--number-start", "18446744073709551616"},
       "--number-start には 0 以上の整数を指定してください: 18446744073709551616"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "b", "--number-start", "3"},
       "--number と一緒に指定してください: --number-start"},
      // An unknown conversion is told with the ones there are.
      {{"--folder", "/tmp", "--convert", "lower,bogus"}, "--convert に不明な変換があります: bogus" + kConversionsKnown},
      {{"--folder", "/tmp", "--convert", "lower,"}, "--convert に不明な変換があります: (空)" + kConversionsKnown},
      {{"--folder", "/tmp", "--convert", "half-kana,full-kana"}, "--convert で一緒には使えません: half-kana と full-kana"},
      {{"--folder", "/tmp", "--convert", "hiragana,lower,katakana"}, "--convert で一緒には使えません: katakana と hiragana"},
      {{"--folder", "/tmp", "--convert", "upper,lower"}, "--convert で一緒には使えません: upper と lower"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "b", "--convert-extension"},
       "--convert と一緒に指定してください: --convert-extension"},
      // The scope of the conversions, and its old spelling beside it.
      {{"--folder", "/tmp", "--convert", "lower", "--convert-scope", "stem"},
       "--convert-scope には name、extension、both のどれかを指定してください: stem"},
      {{"--folder", "/tmp", "--search", "a", "--replace", "b", "--convert-scope", "both"},
       "--convert と一緒に指定してください: --convert-scope"},
      {{"--folder", "/tmp", "--convert", "lower", "--convert-scope", "both", "--convert-extension"},
       "一緒には使えません: --convert-extension --convert-scope"},
      {{"--folder", "/tmp", "--convert", "title,lower"}, "--convert で一緒には使えません: lower と title"},
      // The whole name has no search, and needs its replacement.
      {{"--folder", "/tmp", "--whole-name", "--search", "a", "--replace", "b"}, "--whole-name と一緒には使えません: --search"},
      {{"--folder", "/tmp", "--whole-name", "--replace", "b", "--regex"}, "--whole-name と一緒には使えません: --regex"},
      {{"--folder", "/tmp", "--ignore-case", "--whole-name", "--replace", "b"},
       "--whole-name と一緒には使えません: --ignore-case"},
      {{"--folder", "/tmp", "--whole-name", "--replace", "b", "--all"}, "--whole-name と一緒には使えません: --all"},
      {{"--folder", "/tmp", "--whole-name"}, "指定が必要です: --replace"},
  };
  for (const Case& c : cases) {
    const ChildResult result = runCli(c.arguments);
    EXPECT_EQ(result.exitStatus, 2) << c.problem;
    EXPECT_EQ(result.error, "orvalis-cli: " + c.problem + "\n詳しくは orvalis-cli --help\n");
    EXPECT_EQ(result.output, "");
  }
}

// With no argument at all the synopsis alone goes to standard error, as a usage error does.
TEST(CliUsage, NoArgumentAtAllPrintsTheSynopsisOfTheHelpAndExitsTwo) {
  const ChildResult bare = runCli({});
  const ChildResult help = runCli({"--help"});
  EXPECT_EQ(bare.exitStatus, 2);
  EXPECT_EQ(bare.output, "");
  ASSERT_TRUE(bare.error.ends_with("\n詳しくは orvalis-cli --help\n")) << bare.error;
  const std::string synopsis = bare.error.substr(0, bare.error.size() - std::string("詳しくは orvalis-cli --help\n").size());
  EXPECT_TRUE(synopsis.starts_with("orvalis-cli --folder DIR [--ext EXT] --search TEXT --replace TEXT\n")) << synopsis;
  EXPECT_TRUE(help.output.starts_with(synopsis + "\n")) << help.output;
  EXPECT_EQ(lines(synopsis).size(), 12u);
}

TEST(CliUsage, HelpEndsWithThreeExamples) {
  const ChildResult help = runCli({"--help"});
  const std::size_t examples = help.output.find("\n例:\n");
  ASSERT_NE(examples, std::string::npos) << help.output;
  std::size_t calls = 0;
  for (const std::string& line : lines(help.output.substr(examples + 1))) calls += line.starts_with("  orvalis-cli ");
  EXPECT_EQ(calls, 3u);
}

// The letters and the folder first give the very request their long forms give.
TEST(CliShortOptions, LettersAndTheFolderFirstMeanWhatTheLongOptionsMean) {
  TempFolder folder;
  const std::string root = folder.path();
  for (const char* name : {"IMG_1.jpg", "img_2.JPG", "IMG_3.png", "sub/IMG_4.jpg", "IMG_IMG_5.jpg"}) folder.addFile(name);
  const std::vector<std::string> before = folder.tree();
  struct Case {
    std::vector<std::string> shortForm;
    std::vector<std::string> longForm;
  };
  const Case cases[] = {
      {{root, "--search", "IMG_", "--replace", "a_", "-n"},
       {"--folder", root, "--search", "IMG_", "--replace", "a_", "--dry-run"}},
      {{root, "--search", "img_", "--replace", "a_", "-n", "-i", "-s", "-a", "-e", "jpg"},
       {"--folder", root, "--search", "img_", "--replace", "a_", "--dry-run", "--ignore-case", "--subfolders",
        "--all", "--ext", "jpg"}},
      // Letters combine as getopt reads them; a letter that takes a value takes the rest, or the next.
      {{root, "-nrisa", "--search", "(?i)IMG_", "--replace", "a_", "-ejpg"},
       {"--folder", root, "--dry-run", "--regex", "--ignore-case", "--subfolders", "--all", "--search", "(?i)IMG_",
        "--replace", "a_", "--ext", "jpg"}},
      {{"--search", "IMG_(\\d)", "--replace", "$1", "-nre", "jpg", "--folder", root},
       {"--search", "IMG_(\\d)", "--replace", "$1", "--dry-run", "--regex", "--ext", "jpg", "--folder", root}},
  };
  for (const Case& c : cases) {
    const ChildResult shortRun = runCli(c.shortForm);
    const ChildResult longRun = runCli(c.longForm);
    EXPECT_EQ(longRun.exitStatus, 0) << longRun.error;
    EXPECT_NE(longRun.output, "");
    EXPECT_EQ(shortRun.exitStatus, longRun.exitStatus) << shortRun.error;
    EXPECT_EQ(shortRun.output, longRun.output);
    EXPECT_EQ(shortRun.error, longRun.error);
  }
  EXPECT_EQ(folder.tree(), before);
}

// The call the help shows first: the folder, then the search and the replacement.
TEST(CliShortOptions, TheFolderAsTheFirstArgumentIsRenamedIn) {
  TempFolder folder;
  folder.addFile("IMG_1.jpg");
  folder.addFile("IMG_2.jpg");
  const ChildResult result = runCli({folder.path(), "--search", "IMG_", "--replace", "trip_", "--no-journal"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(result.output, completed(2));
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"trip_1.jpg", "trip_2.jpg"}));
}

// The byte 0xFF occurs in no UTF-8 text. The message names neither the option nor its value,
// unlike the usage errors above.
TEST(CliUsage, ArgumentsThatAreNotUtf8AreAUsageError) {
  const ChildResult result = runCli({"--folder", "/tmp", "--search", "\xff"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.error, "orvalis-cli: 引数が UTF-8 ではありません。\n詳しくは orvalis-cli --help\n");
}

TEST(CliRun, ValidationRefusesWithItsMessageExitsOneAndTouchesNothing) {
  TempFolder folder;
  folder.addFile("a.txt");
  folder.addFolder("back\\slash");
  folder.addFile("back\\slash/a.txt");
  struct Case {
    std::string folder;
    std::string replacement;
    std::string message;
  };
  const Case cases[] = {
      // The message names the folder on a line of its own, once it has a name.
      {folder.path() + "/missing", "b", "フォルダが見つかりません。\n" + folder.path() + "/missing\n"},
      // Named as the run would look for it: whole and clean.
      {folder.path() + "/./sub/..//missing/", "b", "フォルダが見つかりません。\n" + folder.path() + "/missing\n"},
      {folder.path() + "/a.txt", "b", "フォルダが見つかりません。\n" + folder.path() + "/a.txt\n"},  // a file
      {"", "b", "フォルダが見つかりません。\n"},
      {folder.path() + "/missing", "b:c", "フォルダが見つかりません。\n" + folder.path() + "/missing\n"},
      {folder.path(), "b:c", "ファイル名に使えない文字が含まれます。\n"},
      {folder.path(), "b?c", "ファイル名に使えない文字が含まれます。\n"},
      {folder.path(), "b/c", "ファイル名に使えない文字が含まれます。\n"},
      // "\" separates engine paths; a folder named with one is out of this program's reach.
      {folder.path() + "/back\\slash", "b", "フォルダが見つかりません。\n" + folder.path() + "/back\\slash\n"},
  };
  const std::vector<std::string> before = folder.tree();
  for (const Case& c : cases) {
    for (const char* dryRun : {"--all", "--dry-run"}) {
      const ChildResult result =
          runCli({"--folder", c.folder, "--search", "a", "--replace", c.replacement, dryRun});
      EXPECT_EQ(result.exitStatus, 1) << c.folder << " " << c.replacement;
      EXPECT_EQ(result.error, c.message);
      EXPECT_EQ(result.output, "");
    }
  }
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliRun, ACollisionInASubfolderRefusesTheWholeJob) {
  TempFolder folder;
  folder.addFile("a0.txt");
  folder.addFile("deep/er/a1.txt");
  folder.addFile("deep/er/b1.txt");  // a1 would become b1, the name of a selected sibling
  const std::vector<std::string> before = folder.tree();
  const ChildResult result =
      runCli({"--folder", folder.path(), "--search", "a", "--replace", "b", "--subfolders"});
  EXPECT_EQ(result.exitStatus, 1);
  // The first file of the two it names, as the volume lists them, and that there is one more.
  EXPECT_TRUE(result.error == "置換すると同じファイル名になるファイルがあります。\na1.txt → b1.txt ほか 1 件\n" ||
              result.error == "置換すると同じファイル名になるファイルがあります。\nb1.txt → b1.txt ほか 1 件\n")
      << result.error;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(folder.tree(), before);

  TempFolder taken;
  taken.addFile("aXa.txt");
  taken.addFile("bXa.txt");  // the new name still holds "a" and is taken
  const ChildResult takenResult = runCli({"--folder", taken.path(), "--search", "a", "--replace", "b"});
  EXPECT_EQ(takenResult.exitStatus, 1);
  EXPECT_EQ(takenResult.error, "置換すると存在するファイル名になるファイルがあります。\naXa.txt → bXa.txt\n");
}

TEST(CliRun, RenamesWithTheOptionsGivenAndPrintsTheCompletion) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> expected;
    int renamed;
  };
  const Case cases[] = {
      {{"--replace", "trip_"},
       {".IMG_h.jpg", "sub/", "sub/IMG_4.jpg", "trip_1.jpg", "trip_3.png", "trip_IMG_2.JPG"}, 3},
      {{"--replace", "trip_", "--ext", "jpg", "--all", "--subfolders"},
       {".IMG_h.jpg", "IMG_3.png", "sub/", "sub/trip_4.jpg", "trip_1.jpg", "trip_trip_2.JPG"}, 3},
      {{"--ext=.png", "--replace=", "--subfolders"},  // "=" forms, an empty replacement
       {".IMG_h.jpg", "3.png", "IMG_1.jpg", "IMG_IMG_2.JPG", "sub/", "sub/IMG_4.jpg"}, 1},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const char* name : {"IMG_1.jpg", "IMG_IMG_2.JPG", "IMG_3.png", ".IMG_h.jpg", "sub/IMG_4.jpg"}) {
      folder.addFile(name);
    }
    std::vector<std::string> arguments{"--folder", folder.path(), "--search", "IMG_"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ChildResult result = runCli(arguments);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, completed(c.renamed));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(folder.tree(), c.expected);
  }
}

TEST(CliRun, JapaneseAndEmojiNamesAreRenamedThroughUtf8) {
  TempFolder folder;
  folder.addFile("写真_01.jpg");
  folder.addFile("😀_02.jpg");
  const ChildResult result =
      runCli({"--folder", folder.path(), "--search", "_0", "--replace", "🎌旅行"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, completed(2));
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"写真🎌旅行1.jpg", "😀🎌旅行2.jpg"}));
}

TEST(CliRun, ACaseOnlyRenameOntoAnotherEntryLeavesTheFileAloneSilently) {
  // On a case-sensitive volume "ABC.txt" is not abc.txt: its new name is taken.
  TempFolder folder;
  folder.addFile("abc.txt");
  // A folder, not a file, holds the new name. That leaves abc.txt alone with status 0, whereas
  // aXa.txt above, whose new name is held by a file, gets the whole job refused with status 1.
  folder.addFolder("ABC.txt");
  const ChildResult result = runCli({"--folder", folder.path(), "--search", "abc", "--replace", "ABC"});
  EXPECT_EQ(result.exitStatus, 0);
  // A run that renames nothing says so, as a note.
  EXPECT_EQ(result.error, "変更するファイルはありませんでした。\n");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"ABC.txt/", "abc.txt"}));
}

TEST(CliDryRun, PrintsThePlanInRenameOrderMarksWhatItLeavesAloneAndChangesNothing) {
  TempFolder folder;
  const std::string root = folder.path();
  for (const char* name : {"IMG_1.jpg", "IMG_2.jpg", "IMG_5.jpg", ".IMG_h.jpg", "IMG_\xff.jpg",
                           "IMG_\\b.jpg", "notes.txt", "sub/IMG_3.jpg", "sub/IMG_4.jpg"}) {
    folder.addFile(name);
  }
  folder.addFolder("trip_5.jpg");  // taken by a folder: IMG_5.jpg stays as it is
  folder.addFolder("bad\xfe");    // a folder the engine cannot name is not entered either
  folder.addFile("bad\xfe/IMG_6.jpg");
  const std::vector<std::string> before = folder.tree();

  const std::vector<std::string> arguments{"--folder", root,   "--search",     "IMG_", "--replace",
                                           "trip_",    "--ext", "jpg",         "--subfolders"};
  std::vector<std::string> dryRun = arguments;
  dryRun.push_back("--dry-run");
  const ChildResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0);
  EXPECT_EQ(plan.error, "4 件を変更します（4 件はそのまま）。\n");
  EXPECT_EQ(folder.tree(), before);

  const std::vector<std::string> planned = lines(plan.output);
  std::vector<std::string> sorted = planned;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{
                        root + "/IMG_1.jpg\t" + root + "/trip_1.jpg",
                        root + "/IMG_2.jpg\t" + root + "/trip_2.jpg",
                        root + "/sub/IMG_3.jpg\t" + root + "/sub/trip_3.jpg",
                        root + "/sub/IMG_4.jpg\t" + root + "/sub/trip_4.jpg",
                        "skipped\t" + root + "/IMG_5.jpg\t" + root + "/trip_5.jpg",
                        "skipped\t" + root + "/IMG_\\b.jpg",
                        "skipped\t" + root + "/IMG_\xff.jpg",
                        "skipped\t" + root + "/bad\xfe",
                    }));
  // A folder's own files are renamed before any file of its subfolders.
  const auto lastTopLevelMove = std::find_if(planned.rbegin(), planned.rend(), [&](const std::string& line) {
    return line.starts_with(root + "/IMG_") && !line.starts_with(root + "/IMG_\\") &&
           !line.starts_with(root + "/IMG_\xff");
  });
  const auto firstSubfolderMove = std::find_if(planned.begin(), planned.end(), [&](const std::string& line) {
    return line.starts_with(root + "/sub/");
  });
  ASSERT_NE(firstSubfolderMove, planned.end());
  EXPECT_LE(lastTopLevelMove.base() - planned.begin(), firstSubfolderMove - planned.begin());

  // The real run does what the plan said, and leaves the names it cannot represent alone, with a
  // word on each and the exit status of a run in which not everything was renamed.
  const ChildResult run = runCli(arguments);
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.output, completed(4) + "1 件は新しい名前がすでに使われていたため、そのままにしました。\n");
  std::vector<std::string> warning = lines(run.error);
  ASSERT_FALSE(warning.empty());
  std::sort(warning.begin() + 1, warning.end());
  EXPECT_EQ(warning, (std::vector<std::string>{"名前を扱えないため、名前を変えなかったファイルがあります。",
                                               root + "/IMG_\\b.jpg", root + "/IMG_\xff.jpg", root + "/bad\xfe"}));
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{
                               ".IMG_h.jpg", "IMG_5.jpg", "IMG_\\b.jpg", "IMG_\xff.jpg", "bad\xfe/",
                               "bad\xfe/IMG_6.jpg", "notes.txt", "sub/", "sub/trip_3.jpg",
                               "sub/trip_4.jpg", "trip_1.jpg", "trip_2.jpg", "trip_5.jpg/"}));
}

TEST(CliDryRun, ARefusedJobListsEveryFileThatMakesItRefusedAndKeepsTheMessageAndExitOne) {
  TempFolder folder;
  const std::string root = folder.path();
  folder.addFile("aXa.txt");
  folder.addFile("bXa.txt");  // aXa.txt's new name still holds "a" and is taken
  folder.addFile("sub/a1.txt");
  folder.addFile("sub/b1.txt");  // a1.txt would take b1.txt's name
  const std::vector<std::string> before = folder.tree();
  const ChildResult result = runCli(
      {"--folder", root, "--search", "a", "--replace", "b", "--subfolders", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.error, "置換すると存在するファイル名になるファイルがあります。\naXa.txt → bXa.txt ほか 2 件\n");
  std::vector<std::string> refused;
  for (const std::string& line : lines(result.output)) {
    if (line.starts_with("refused\t")) refused.push_back(line);
  }
  std::sort(refused.begin(), refused.end());
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "refused\tsame\t" + root + "/sub/a1.txt\t" + root + "/sub/b1.txt",
                         "refused\tsame\t" + root + "/sub/b1.txt\t" + root + "/sub/b1.txt",
                         "refused\ttaken\t" + root + "/aXa.txt\t" + root + "/bXa.txt",
                     }));
  EXPECT_TRUE(result.output.starts_with("refused\t")) << "the reasons come first";
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliDryRun, ShowsACaseOnlyRenameOntoAnotherEntryAsSkipped) {
  TempFolder folder;
  folder.addFile("abc.txt");
  folder.addFolder("ABC.txt");
  const ChildResult result =
      runCli({"--folder", folder.path(), "--search", "abc", "--replace", "ABC", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output,
            "skipped\t" + folder.path() + "/abc.txt\t" + folder.path() + "/ABC.txt\n");
  EXPECT_EQ(result.error, "0 件を変更します（1 件はそのまま）。\n");
}

// Whatever order the volume lists them in: a folder's own files in natural order, then its
// subfolders, each in natural order.
TEST(CliDryRun, WritesItsLinesInTheOrderExplorerShowsTheTree) {
  TempFolder folder;
  for (const char* name : {"DSC_10.jpg", "DSC_2.jpg", "b10/DSC_1.jpg", "DSC_1.jpg", "b9/DSC_1.jpg", "dsc_3.jpg"}) {
    folder.addFile(name);
  }
  const ChildResult result =
      runCli({"--folder", folder.path(), "--search", "_", "--replace", "-", "--subfolders", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 0);
  std::string expected;
  for (const char* name : {"DSC_1.jpg", "DSC_2.jpg", "dsc_3.jpg", "DSC_10.jpg", "b9/DSC_1.jpg", "b10/DSC_1.jpg"}) {
    std::string renamed = name;
    renamed[renamed.find('_')] = '-';
    expected += folder.path() + "/" + name + "\t" + folder.path() + "/" + renamed + "\n";
  }
  EXPECT_EQ(result.output, expected);
}

}  // namespace
}  // namespace orvalis::testing

namespace orvalis::testing {
namespace {

// A folder that is there but cannot be listed gets one answer whether or not its path ends in a
// separator. Root may list any folder, so as root the program runs as nobody.
TEST(CliDryRun, AFolderThatCannotBeListedIsNamedTheSameWayWithOrWithoutATrailingSlash) {
  TempFolder folder;
  folder.addFile("locked/a.txt");
  const std::string locked = folder.path() + "/locked";
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const bool asRoot = geteuid() == 0;
  if (asRoot && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as nobody";
  auto run = [&](std::vector<std::string> arguments) {
    if (!asRoot) return runCli(arguments);
    arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", kCli});
    return runChild("/usr/bin/setpriv", arguments);
  };
  for (const std::string& given : {locked, locked + "/"}) {
    const ChildResult plan = run({"--folder", given, "--search", "a", "--replace", "b", "--dry-run"});
    EXPECT_EQ(plan.exitStatus, 1) << given;
    EXPECT_EQ(plan.error, "該当するファイルが見つかりません。\n" + locked + "\n") << given;
    EXPECT_EQ(plan.output, "refused\tunlistable\t" + locked + "\n");
    const ChildResult renamed = run({"--folder", given, "--search", "a", "--replace", "b", "--no-journal"});
    EXPECT_EQ(renamed.exitStatus, 1) << given;
    // The refusal names the folder, as a path that is whole and clean, however it was typed.
    EXPECT_EQ(renamed.error, "該当するファイルが見つかりません。\n" + locked + "\n") << given;
  }
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
}

}  // namespace
}  // namespace orvalis::testing
