// The usage text --help prints and a usage error follows with. It also documents the dry-run
// plan's line format, which scripts read.
#pragma once

#include "engine/text.h"
#include "orvalis_version.h"

namespace orvalis::cli {

// What --version prints: the project version, so scripts can tell which release they run.
inline constexpr TextView kVersionLine = u"orvalis-cli " ORVALIS_VERSION_TEXT;

inline constexpr TextView kUsage =
    u"使い方: orvalis-cli --folder フォルダ [--ext 拡張子] --search 検索文字列\n"
    u"                    [--replace 置換文字列] [--subfolders] [--all] [--dry-run]\n"
    u"                    [--journal ファイル | --no-journal]\n"
    u"        orvalis-cli --undo [--dry-run] [--journal ファイル]\n"
    u"        orvalis-cli --resume [--journal ファイル]\n"
    u"\n"
    u"  --folder フォルダ    名前を変えるファイルのあるフォルダ\n"
    u"  --ext 拡張子         この拡張子のファイルだけを対象にする (jpg と .jpg は同じ)\n"
    u"  --search 文字列      ファイル名の中で探す文字列 (大文字と小文字を区別する)\n"
    u"  --replace 文字列     置き換える文字列 (省略すると空)\n"
    u"  --subfolders         サブフォルダのファイルも対象にする\n"
    u"  --all                すべて置換する (省略すると最初の 1 か所だけ)\n"
    u"  --dry-run            名前を変えずに、変える順に計画を標準出力に書く。1 行に 1 件、\n"
    u"                       欄はタブで区切る:\n"
    u"                         refused<TAB>taken<TAB>旧パス<TAB>新パス   新しい名前に検索文字列が残り、\n"
    u"                                                                その名前がすでにあるため実行できない\n"
    u"                         refused<TAB>same<TAB>旧パス<TAB>新パス    同じ名前になるファイルのため実行できない\n"
    u"                         refused<TAB>unlistable<TAB>フォルダ       一覧できないフォルダのため実行できない\n"
    u"                         旧パス<TAB>新パス              名前を変えるファイル\n"
    u"                         skipped<TAB>旧パス<TAB>新パス   新しい名前がすでに使われていて残すファイル\n"
    u"                         skipped<TAB>パス               名前を扱えないため残すファイル\n"
    u"                       実行できない理由があるときは refused の行を先に、すべて書く。\n"
    u"                       --undo と使うと、元に戻す計画を同じ形で書く (旧パスは今の名前、\n"
    u"                       新パスは戻す名前)。\n"
    u"  --undo               いちばん新しい、まだ元に戻していないリネームを元に戻す。くり返すと\n"
    u"                       その前のリネームを元に戻す\n"
    u"  --resume             途中で終わったリネームの残りを、予定どおりにリネームする\n"
    u"  --journal ファイル   元に戻すための記録のファイル (省略すると "
#ifdef _WIN32
    u"%LOCALAPPDATA%\\Orvalis\\orvalis.journal"
#else
    u"$XDG_STATE_HOME/orvalis/orvalis.journal"
#endif
    u")\n"
    u"  --no-journal         記録を書かずにリネームする (元に戻せない)\n"
    u"  --help               この説明を書く\n"
    u"  --version            バージョンを書く\n"
    u"\n"
    u"警告は標準エラー出力に、完了のメッセージは標準出力に書く。端末では進み具合を標準エラー出力に書く。\n"
    u"Ctrl+C で、リネーム中のファイルを終えたところで止める。\n"
    u"終了コード: 0 完了 (--dry-run では計画を書き終えた), 1 実行できない理由があった (何も変えていない),\n"
    u"            2 引数の誤り, 3 リネームできなかったファイルがある, 130 中止した\n";

}  // namespace orvalis::cli
