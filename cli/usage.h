// The usage text --help prints. It also documents the dry-run plan's line format, which
// scripts read.
#pragma once

#include "engine/text.h"
#include "orvalis_version.h"

namespace orvalis::cli {

// What --version prints: the project version, so scripts can tell which release they run.
inline constexpr TextView kVersionLine = u"orvalis-cli " ORVALIS_VERSION_TEXT;

// The synopsis: --help's first lines, and all that a call with no argument at all prints.
#define ORVALIS_CLI_SYNOPSIS                                                          \
  u"orvalis-cli --folder DIR [--ext EXT] --search TEXT --replace TEXT\n"            \
  u"            [--subfolders] [--all] [規則のオプション] [--dry-run]\n"             \
  u"            [--journal FILE | --no-journal]\n"                                   \
  u"orvalis-cli DIR --search TEXT --replace TEXT ...   (--folder DIR と同じ)\n"      \
  u"orvalis-cli --folder DIR --convert LIST [規則のオプション] ...\n"                \
  u"orvalis-cli --folder DIR [規則] --export-list FILE [--force]\n"                  \
  u"orvalis-cli --folder DIR --from-list FILE [--list-encoding ENC] [--dry-run]\n"   \
  u"orvalis-cli --folder DIR [--ext EXT] [規則] --edit [--dry-run]\n"                \
  u"orvalis-cli --undo [--dry-run] [--journal FILE]\n"                               \
  u"orvalis-cli --resume [--journal FILE]\n"                                         \
  u"orvalis-cli --keep [--journal FILE]\n"                                           \
  u"orvalis-cli --help | --version\n"

// The synopsis is a macro because neighbouring string literals are joined at compile time, which a
// TextView constant cannot take part in. That lets this constant and kUsage share one wording, so
// an option changed in the macro changes in both. Each piece carries the u prefix and its own \n;
// a piece without the \n would run into the next line.
inline constexpr TextView kSynopsis = ORVALIS_CLI_SYNOPSIS;

// One literal, joined from the pieces up to the semicolon; the #ifdef inside works because the
// preprocessor picks a journal path before the pieces are joined. The row words in the --dry-run
// part must stay equal to those PlanPrinter writes, with <TAB> spelled out for a real tab.
// Backslashes are doubled in the source, so 'DSC_\\d+' prints as 'DSC_\d+'. In that example the
// pattern matches DSC_1, and {n} gives 1 padded to width 3, hence 京都_001.jpg. The editor order,
// VISUAL before EDITOR, is the one runEditor follows.
inline constexpr TextView kUsage =
    ORVALIS_CLI_SYNOPSIS
    u"\n"
u"  --folder DIR          名前を変えるファイルのあるフォルダ (最初の引数なら\n"
    u"                        --folder は省ける)\n"
    u"  -e, --ext EXT         この拡張子のファイルだけを対象にする (jpg と .jpg は\n"
    u"                        同じ。いくつかなら ; か , か空白で区切る: jpg;jpeg)\n"
    u"  --search TEXT         ファイル名の中で探す文字列 (大文字と小文字を区別する)\n"
    u"  --replace TEXT        置き換える文字列 (検索文字列を消すには --replace '')\n"
    u"  -s, --subfolders      サブフォルダのファイルも対象にする\n"
    u"  --include PATTERNS    名前がどれかに合うファイルだけを対象にする (; で区切る。\n"
    u"                        * は任意の文字列、? は 1 文字、ほかの文字はその文字。\n"
    u"                        大文字と小文字はボリュームと同じに比べる)\n"
    u"  --exclude PATTERNS    名前がどれかに合うファイルを対象から外す\n"
    u"  --depth N             フォルダから N 階層下までのサブフォルダを対象にする\n"
    u"                        (0 はフォルダだけ。--subfolders を含む)\n"
    u"  --hidden              隠しファイルとシステムファイルも対象にする\n"
    u"                        (desktop.ini と Thumbs.db は除く)\n"
    u"  -a, --all             すべて置換する (省略すると最初の 1 か所だけ)\n"
    u"\n"
    u"規則のオプション:\n"
    u"  -r, --regex           検索文字列を正規表現 (Perl の書き方) として読む。置換\n"
    u"                        文字列では $1 ${1} $& $+{名前} $$ が使える\n"
    u"  -i, --ignore-case     大文字と小文字を区別せずに探す\n"
    u"  --whole-name          探さずに、拡張子の前の名前全体を置換文字列にする\n"
    u"                        (--search --regex --ignore-case --all とは使えない)\n"
    u"  --number              置換文字列の {n} を番号にする。番号はエクスプローラーの\n"
    u"                        並び順 (フォルダのファイル、次にサブフォルダ) で振る\n"
    u"  --number-start N      最初の番号 (省略すると 1。0 も使える)\n"
    u"  --number-step N       番号の増え方 (1 以上。省略すると 1)\n"
    u"  --number-width N      番号の桁数。足りない桁は 0 で埋める (省略すると 1)\n"
    u"  --number-per-folder   フォルダごとに番号を最初から数える\n"
    u"  --dates               置換文字列の {taken} {modified} {created} を\n"
    u"                        撮影日時、更新日時、作成日時にする。書式は\n"
    u"                        {taken:yyyy-MM-dd} のように書く (yyyy yy MM M dd d\n"
    u"                        HH H mm ss fff。省略すると yyyyMMdd_HHmmss)。\n"
    u"                        日付のないファイルはそのままにする。{dup} は同じ名前に\n"
    u"                        なるファイルに -2 -3 … を付ける\n"
    u"  --date-fallback modified\n"
    u"                        撮影日時が読めないファイルの {taken} に更新日時を使う\n"
    u"  --convert LIST        置換のあとで名前を変換する (拡張子は変えない):\n"
    u"                        katakana hiragana, half-alnum full-alnum,\n"
    u"                        half-symbol full-symbol, half-space full-space,\n"
    u"                        half-kana full-kana, upper lower, title (単語の\n"
    u"                        頭を大文字、残りを小文字に。単語は空白 _ - . で区切る),\n"
    u"                        capitalize (名前の頭を大文字に), nfc (検索の前に\n"
    u"                        名前を合成済みの形にする)。--search も --replace も\n"
    u"                        なければ、対象のファイルをすべて変換する\n"
    u"  --convert-scope SCOPE 変換する範囲: name (拡張子の前。省略するとこれ)、\n"
    u"                        extension (拡張子だけ)、both (名前と拡張子)\n"
    u"  --convert-extension   --convert-scope both と同じ\n"
    u"\n"
    u"  --export-list FILE    名前を変えずに、対象のファイルをエクスプローラーの順に\n"
    u"                        一覧 (元の名前,新しい名前) として FILE に書く。UTF-8\n"
    u"                        (BOM 付き)、.tsv と .txt はタブ区切り。規則がなければ\n"
    u"                        新しい名前は今の名前 (--search も --replace もいらない)\n"
    u"  --force               --export-list の FILE がすでにあっても書き直す\n"
    u"  --from-list FILE      FILE の一覧 (元の名前,新しい名前) のとおりに名前を\n"
    u"                        変える。元の名前は DIR からの相対パス。一覧にない\n"
    u"                        ファイルはそのまま。--ext、--subfolders、--search、\n"
    u"                        --replace と規則のオプションは一緒に使えない\n"
    u"  --list-encoding ENC   --from-list の文字コード: utf-8、cp932、utf-16\n"
    u"                        (省略すると BOM か中身で決める)\n"
    u"  --edit                一覧をタブ区切りの一時ファイルに書き、エディタ (VISUAL、\n"
    u"                        EDITOR、Windows ではなければメモ帳) で開き、閉じたら\n"
    u"                        --from-list と同じに読んで実行する。消した行のファイルは\n"
    u"                        そのまま\n"
    u"  -n, --dry-run         名前を変えずに、変える順に計画を標準出力に書く。1 行に\n"
    u"                        1 件、欄はタブで区切る:\n"
    u"      refused<TAB>taken<TAB>旧パス<TAB>新パス\n"
    u"                        新しい名前に検索文字列が残り、その名前がすでにある\n"
    u"      refused<TAB>same<TAB>旧パス<TAB>新パス\n"
    u"                        同じ名前になるファイルがある\n"
    u"      refused<TAB>unlistable<TAB>フォルダ\n"
    u"                        一覧できないフォルダがある\n"
    u"      refused<TAB>complex<TAB>パス\n"
    u"                        正規表現の照合が複雑すぎる\n"
    u"      旧パス<TAB>新パス   名前を変えるファイル\n"
    u"      via<TAB>旧パス<TAB>一時パス<TAB>新パス\n"
    u"                        一時的な名前を経て名前を変えるファイル (入れ替えの\n"
    u"                        組の最初の 1 件。組のほかの行のあとで新しい名前になる)\n"
    u"      skipped<TAB>旧パス<TAB>新パス\n"
    u"                        新しい名前がすでに使われていて残すファイル\n"
    u"      skipped<TAB>パス    名前を扱えないため残すファイル\n"
    u"      unusable<TAB>旧パス<TAB>新パス\n"
    u"                        新しい名前をファイルに付けられないため残すファイル\n"
    u"                        (CON.txt など)\n"
    u"      no-date<TAB>パス    新しい名前に使う日付がないため残すファイル (--dates)\n"
    u"      refused<TAB>not-found<TAB>パス\n"
    u"                        一覧の行のファイルがない\n"
    u"      refused<TAB>listed-twice<TAB>パス\n"
    u"                        一覧の 2 つの行が同じファイルを指す\n"
    u"      refused<TAB>bad-name<TAB>旧パス<TAB>新しい名前\n"
    u"                        一覧の行の名前がファイル名に使えない\n"
    u"                        refused の行は実行できない理由で、先にすべて書く。\n"
    u"                        --undo と使うと、元に戻す計画を同じ形で書く (旧パス\n"
    u"                        は今の名前、新パスは戻す名前)\n"
    u"                        最後に標準エラー出力に「N 件を変更します（M 件は\n"
    u"                        そのまま）。」と書く\n"
    u"  --undo                いちばん新しい、まだ元に戻していないリネームを元に戻す。\n"
    u"                        くり返すとその前のリネームを元に戻す\n"
    u"  --resume              途中で終わったリネームの残りを、予定どおりにリネームする\n"
    u"  --keep                途中で終わったリネームをこのままにする。新しい\n"
    u"                        リネームができるようになり、--undo で元に戻せる\n"
    u"  --journal FILE        元に戻すための記録のファイル (省略すると\n"
#ifdef _WIN32
    u"                        %LOCALAPPDATA%\\Orvalis\\orvalis.journal)\n"
#else
    u"                        $XDG_STATE_HOME/orvalis/orvalis.journal)\n"
#endif
    u"  --no-journal          記録を書かずにリネームする (元に戻せない)\n"
    u"  -h, --help            この説明を書く\n"
    u"  --version             バージョンを書く\n"
    u"\n"
    u"警告は標準エラー出力に、完了のメッセージは標準出力に書く。端末では進み具合を\n"
    u"標準エラー出力に書く。Ctrl+C で、リネーム中のファイルを終えたところで止める。\n"
    u"終了コード: 0 完了 (--dry-run では計画を書き終えた), 1 実行できない理由があった\n"
    u"(何も変えていない), 2 引数の誤り, 3 リネームできなかったファイルがある,\n"
    u"4 記録を書けなくなったため中止した (--undo か --resume で続けられる),\n"
    u"130 中止した\n"
    u"1 文字のオプションはまとめて書ける (-nr は -n -r と同じ)。\n"
    u"\n"
    u"例:\n"
    u"  orvalis-cli photos --search IMG_ --replace trip_ -a -n\n"
    u"      photos の IMG_ を trip_ に変える計画を書く (何も変えない)\n"
    u"  orvalis-cli photos -r --search 'DSC_\\d+' --replace '京都_{n}' --number\n"
    u"      --number-width 3\n"
    u"      DSC_1.jpg … DSC_9.jpg を 京都_001.jpg … 京都_009.jpg にする\n"
    u"  orvalis-cli photos -s --convert full-kana\n"
    u"      サブフォルダも含めて半角カナを全角にする (ｶﾞｸｾｲ → ガクセイ)\n";

}  // namespace orvalis::cli
