#include "ui/pasted_names.h"

#include "engine/count_text.h"

namespace orvalis::ui {

std::vector<Text> pastedNames(TextView clipboard) {
  std::vector<Text> names;
  std::size_t start = 0;
  while (start < clipboard.size()) {
    std::size_t end = start;
    while (end < clipboard.size() && clipboard[end] != u'\r' && clipboard[end] != u'\n') ++end;
    TextView line = clipboard.substr(start, end - start);
    if (const std::size_t tab = line.rfind(u'\t'); tab != TextView::npos) line = line.substr(tab + 1);
    names.emplace_back(line);
    if (end < clipboard.size() && clipboard[end] == u'\r' && end + 1 < clipboard.size() && clipboard[end + 1] == u'\n') {
      ++end;
    }
    start = end + 1;
  }
  return names;
}

Text pastedCountMismatch(std::size_t names, std::size_t rows) {
  return u"貼り付けた名前は " + countText(names) + u" 行、選んだファイルは " + countText(rows) + u" 件です。";
}

}  // namespace orvalis::ui
