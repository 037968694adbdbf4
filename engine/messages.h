// Every text a rename run, its plan and its undo show the user, word for word.
#pragma once

#include <cstddef>
#include <span>

#include "text.h"

namespace orvalis::messages {

inline constexpr TextView kFolderNotFound = u"フォルダが見つかりません。";
inline constexpr TextView kReservedCharacter = u"ファイル名に使えない文字が含まれます。";
inline constexpr TextView kCannotList = u"該当するファイルが見つかりません。";
inline constexpr TextView kNameTaken = u"置換すると存在するファイル名になるファイルがあります。";
inline constexpr TextView kSameName = u"置換すると同じファイル名になるファイルがあります。";
inline constexpr TextView kRenameFailed = u"リネームできなかったファイルがあります。";
inline constexpr TextView kUnrepresentable = u"名前を扱えないため、名前を変えなかったファイルがあります。";
inline constexpr TextView kCompleted = u"リネームが完了しました。";
inline constexpr TextView kStopped = u"リネームを中止しました。";
inline constexpr TextView kStoppedBeforeRenaming = u"リネームを中止しました。ファイル名は変わっていません。";

// How many paths a warning lists before it only counts the rest.
inline constexpr std::size_t kPathsShown = 10;

// A warning about files: its first line, then one path a line, then "ほか N 件" for paths beyond
// the first kPathsShown.
Text pathListMessage(TextView firstLine, std::span<const Text> paths);

// The failed-rename warning.
Text failedRenamesMessage(std::span<const Text> failedPaths);

// A run stopped after renaming some files: how many, and that undo reverses them.
Text stoppedWhileRenamingMessage(std::size_t renamed);

// A count as the messages write it.
Text countText(std::size_t count);

}  // namespace orvalis::messages
