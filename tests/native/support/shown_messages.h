// Each message of a run as a RecordingNotifier holds it, word for word: written out here rather
// than taken from the engine, so a changed text fails the tests.
#pragma once

#include <vector>

#include "engine/text.h"

namespace orvalis::testing {

using Messages = std::vector<Text>;

inline const Text kCompleted = u"completion: リネームが完了しました。";
inline const Text kFolderNotFound = u"warning: フォルダが見つかりません。";
inline const Text kReservedCharacter = u"warning: ファイル名に使えない文字が含まれます。";
inline const Text kCannotList = u"warning: 該当するファイルが見つかりません。";
inline const Text kNameTaken = u"warning: 置換すると存在するファイル名になるファイルがあります。";
inline const Text kSameName = u"warning: 置換すると同じファイル名になるファイルがあります。";

}  // namespace orvalis::testing
