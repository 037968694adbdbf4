// Each message of a run as a RecordingNotifier holds it, word for word: written out here rather
// than taken from the engine, so a changed text fails the tests.
#pragma once

#include <string>
#include <vector>

#include "engine/text.h"

namespace orvalis::testing {

using Messages = std::vector<Text>;

// A run's end: its sentence, then how many files it renamed and how many it left alone because
// their new names were taken (counts below 1,000, so written as they are).
inline Text completed(unsigned renamed, unsigned leftAlone = 0) {
  const auto digits = [](unsigned n) {
    const std::string text = std::to_string(n);
    return Text(text.begin(), text.end());
  };
  Text message = u"completion: リネームが完了しました。\n" + digits(renamed) + u" 件のファイル名を変更しました。";
  if (leftAlone > 0) message += u"\n" + digits(leftAlone) + u" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return message;
}
inline const Text kNothingChanged = u"completion: 変更するファイルはありませんでした。";
inline const Text kFolderNotFound = u"warning: フォルダが見つかりません。";
inline const Text kReservedCharacter = u"warning: ファイル名に使えない文字が含まれます。";
inline const Text kCannotList = u"warning: 該当するファイルが見つかりません。";
inline const Text kNameTaken = u"warning: 置換すると存在するファイル名になるファイルがあります。";
inline const Text kSameName = u"warning: 置換すると同じファイル名になるファイルがあります。";

}  // namespace orvalis::testing
