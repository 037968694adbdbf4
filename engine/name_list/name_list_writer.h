// A list of names written the way readNameList reads it back and a spreadsheet opens it on a
// double click: UTF-8 with a byte-order mark (without one the spreadsheet takes it for
// Shift_JIS), CRLF line ends, the header row 元の名前,新しい名前, and a cell quoted only when
// it holds the separator, a quote or a line break.
//
// A name a spreadsheet may read as a formula (one beginning with =, +, - or @) is written as it
// is; the caller warns of those formulaLike() lists, since the program cannot stop a spreadsheet
// from reading them so.
#pragma once

#include <string>
#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/text.h"

namespace orvalis {

// Tabs for a .tsv or a .txt file (letter case aside), commas for anything else.
ListSeparator separatorForListFile(TextView path);

class NameListWriter {
 public:
  explicit NameListWriter(ListSeparator separator);

  // One row: the old name as a path relative to the job's folder, and the new name. False, and
  // nothing written, when a name holds what UTF-8 cannot (a lone surrogate).
  bool add(TextView oldName, TextView newName);

  const std::string& bytes() const { return bytes_; }
  // The old names of the rows written with a name that begins like a formula, in row order.
  const std::vector<Text>& formulaLike() const { return formulaLike_; }

 private:
  bool appendCell(TextView cell);

  char separator_;
  std::string bytes_;
  std::vector<Text> formulaLike_;
};

}  // namespace orvalis
