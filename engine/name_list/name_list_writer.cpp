/*
 * Builds a list file's bytes in memory: the constructor puts down the mark and header, then each
 * add() appends one whole row or none. Cells go straight into the shared buffer, so a failed one
 * can leave an opening quote or the old name behind; add() therefore notes where the row began and
 * cuts back to it.
 */
#include "name_list_writer.h"

#include "engine/extension.h"
#include "engine/utf8.h"

namespace orvalis {

namespace {

bool beginsLikeFormula(TextView name) {
  return !name.empty() && TextView(u"=+-@").find(name.front()) != TextView::npos;
}

}  // namespace

ListSeparator separatorForListFile(TextView path) {
  const TextView extension = findExtension(path);
  return equalsIgnoringAsciiCase(extension, u".tsv") || equalsIgnoringAsciiCase(extension, u".txt")
             ? ListSeparator::Tab
             : ListSeparator::Comma;
}

NameListWriter::NameListWriter(ListSeparator separator)
    : separator_(separator == ListSeparator::Tab ? '\t' : ',') {
  bytes_ = "\xEF\xBB\xBF";
  appendUtf8(bytes_, u"元の名前");
  bytes_.push_back(separator_);
  appendUtf8(bytes_, u"新しい名前");
  bytes_ += "\r\n";
}

bool NameListWriter::add(TextView oldName, TextView newName) {
  const std::size_t rowStart = bytes_.size();
  if (!appendCell(oldName)) {
    bytes_.resize(rowStart);
    return false;
  }
  bytes_.push_back(separator_);
  if (!appendCell(newName)) {
    bytes_.resize(rowStart);
    return false;
  }
  bytes_ += "\r\n";
  // Reached only once both cells are in, so a row taken back is not listed; a row counts once even
  // if both names match.
  if (beginsLikeFormula(oldName) || beginsLikeFormula(newName)) formulaLike_.emplace_back(oldName);
  return true;
}

bool NameListWriter::appendCell(TextView cell) {
  const char16_t separator = static_cast<char16_t>(separator_);
  const bool quoted = cell.find_first_of(Text{separator, u'"', u'\r', u'\n'}) != TextView::npos;
  if (!quoted) return appendUtf8(bytes_, cell);
  bytes_.push_back('"');
  // Copies the pieces between quotes: a"b has its quote at 1, so a, "" and then b from 2 go out,
  // giving "a""b".
  for (std::size_t start = 0;;) {
    const std::size_t quote = cell.find(u'"', start);
    if (!appendUtf8(bytes_, cell.substr(start, quote == TextView::npos ? TextView::npos : quote - start))) {
      return false;
    }
    if (quote == TextView::npos) break;
    bytes_ += "\"\"";
    start = quote + 1;
  }
  bytes_.push_back('"');
  return true;
}

}  // namespace orvalis
