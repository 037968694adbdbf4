#include "messages.h"

#include <algorithm>
#include <string>

namespace orvalis::messages {

Text badPatternMessage(std::size_t position) {
  const std::string digits = std::to_string(position);
  return u"正規表現が正しくありません（" + Text(digits.begin(), digits.end()) + u" 文字目）。";
}

Text pathListMessage(TextView firstLine, std::span<const Text> paths) {
  Text message(firstLine);
  const std::size_t shown = std::min(paths.size(), kPathsShown);
  for (std::size_t i = 0; i < shown; ++i) message.append(u"\n").append(paths[i]);
  if (paths.size() > shown) message.append(u"\nほか ").append(countText(paths.size() - shown)).append(u" 件");
  return message;
}

Text failedRenamesMessage(std::span<const Text> failedPaths) {
  return pathListMessage(kRenameFailed, failedPaths);
}

Text stoppedWhileRenamingMessage(std::size_t renamed, TextView undoHint) {
  return Text(kStopped) + u"\n" + countText(renamed) +
         u" 件のファイル名を変更しました。" + Text(undoHint);
}

Text journalDamagedMessage(std::size_t line) {
  return u"元に戻すための記録の " + numberText(line) + u" 行目が壊れているため、このリネームは元に戻せません。何も変えていません。";
}

Text journalUntrustedMessage(std::size_t line) {
  return u"元に戻すための記録の " + numberText(line) +
         u" 行目は、フォルダの外へ移すか使えない名前にするものなので信用できません。何も変えていません。";
}

Text journalNewestRunDamagedMessage(TextView path, std::size_t line) {
  return u"元に戻すための記録 (" + Text(path) + u") の " + countText(line) +
         u" 行目が壊れています。新しいリネームを始めるには、このファイルを別の場所へ移してください。";
}

}  // namespace orvalis::messages
