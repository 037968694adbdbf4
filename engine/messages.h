// Every text a rename run shows the user, word for word.
#pragma once

#include <span>

#include "text.h"

namespace orvalis::messages {

inline constexpr TextView kFolderNotFound = u"フォルダが見つかりません。";
inline constexpr TextView kReservedCharacter = u"ファイル名に使えない文字が含まれます。";
inline constexpr TextView kCannotList = u"該当するファイルが見つかりません。";
inline constexpr TextView kNameTaken = u"置換すると存在するファイル名になるファイルがあります。";
inline constexpr TextView kSameName = u"置換すると同じファイル名になるファイルがあります。";
inline constexpr TextView kRenameFailed = u"リネームできなかったファイルがあります。";
inline constexpr TextView kCompleted = u"リネームが完了しました。";

// How many failed paths the failed-rename warning lists before it only counts the rest.
inline constexpr std::size_t kFailedPathsShown = 10;

// The failed-rename warning: its first line, then one path a line, then "ほか N 件" for paths
// beyond the first kFailedPathsShown.
Text failedRenamesMessage(std::span<const Text> failedPaths);

}  // namespace orvalis::messages
