// A list of new names as a spreadsheet or an editor saves it: each row a file's current name (a
// path relative to the job's folder) and its new name. Bytes in, rows out, each with the line of
// the file it began on, so that every refusal can name the line the user must correct.
//
//   NameListReading read = readNameList(bytes, ListEncodingChoice::Detect, textServices);
//   if (read.problem != ListProblem::None) -> listProblemMessage(read), nothing else holds;
//   read.refusals: rows refused on their own text, in line order; read.list: the rest.
//
// The encoding: a byte-order mark decides; without one the whole file is strict UTF-8 or,
// failing that, Shift_JIS as Windows has it (CP932, which a Japanese spreadsheet saves a CSV
// as); a choice other than Detect overrides. The separator is a tab when the first row holds
// one outside quotes, else a comma; quoting is RFC 4180's ("" for a quote, separators and line
// breaks inside quotes), lines end in CRLF, LF or CR, the last with or without its end. Names
// are kept exactly as written, spaces included.
//
// What needs the volume (a new name it cannot make, two rows naming one file, a file that is not
// there) is checked after reading, by the functions at the end and by the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text.h"
#include "engine/text_blocks.h"

namespace orvalis {

class VolumeNames;
class TextServices;

enum class ListEncodingChoice { Detect, Utf8, Cp932, Utf16 };
enum class ListEncoding { Utf8, Cp932, Utf16Le, Utf16Be };
enum class ListSeparator { Comma, Tab };

// The rows read, each row's old and new name packed end to end: a list of 100,000 rows holds
// little more than its file's bytes, a byte a unit for names of Latin-1 characters only, and
// eight bytes a row beside them.
class NameList {
 public:
  std::size_t size() const { return size_; }
  std::uint32_t line(std::size_t row) const;
  // A path relative to the job's folder, its folders joined by "\" whichever way the list
  // wrote them.
  Text oldName(std::size_t row) const;
  // Empty when the row leaves its file's name as it is.
  Text newName(std::size_t row) const;

  void add(std::uint32_t line, TextView oldName, TextView newName);
  // What the rows take in memory, for the bound of twice the list file's size.
  std::size_t heldBytes() const;

 private:
  // The old name's length's top bit says both names are kept a UTF-16 unit for a unit rather
  // than a byte.
  static constexpr std::uint16_t kWide = 0x8000;
  struct Row {
    std::uint32_t place;  // of the old name; the new one follows it
    std::uint16_t oldLength;
    std::uint16_t newLength;
  };
  // Rows are kept in blocks of a fixed count, so that a growing list never holds two copies.
  static constexpr unsigned kRowBlockBits = 12;
  static constexpr std::size_t kRowBlock = std::size_t{1} << kRowBlockBits;
  // A row's line is its index plus the offset of the last step at or before it: one step for a
  // list of one line a row, another after each empty line or line break inside quotes.
  struct LineStep {
    std::uint32_t row;
    std::uint32_t offset;
  };
  const Row& rowAt(std::size_t row) const { return rows_[row >> kRowBlockBits][row & (kRowBlock - 1)]; }
  Text names(std::size_t row, bool old) const;

  std::size_t size_ = 0;
  std::vector<std::vector<Row>> rows_;
  std::vector<LineStep> lineSteps_;
  ByteBlocks narrow_;
  TextBlocks wide_;
};

// Why a whole list cannot be read; nothing of it is used then.
enum class ListProblem {
  None,
  TooLarge,       // beyond kLongestList bytes
  Undecodable,    // the line's bytes are text of no encoding the list may be in
  NulCharacter,   // a NUL byte (a NUL unit in UTF-16): not a text file, or UTF-16 without a mark
  OddLength,      // UTF-16 cut off in the middle of a unit
  UnclosedQuote,  // a quoted cell that runs to the end of the file
  RowTooLong,     // a row far longer than two names can be
  Unreadable,     // reading the file failed part way
};

// A list is at most this long: some hundred times a list of a million files' names, and what
// reading it takes stays well within any machine that runs the program.
inline constexpr std::size_t kLongestList = std::size_t{256} << 20;
// A row is at most this many bytes: two names of 255 characters, quoted, every character a
// doubled quote in UTF-8, take less than a tenth of it.
inline constexpr std::size_t kLongestRow = std::size_t{32} << 10;

// A row refused for what it says, before anything moves; the job is refused with it.
enum class RowProblem {
  OneCell,         // no new name at all
  ExtraCells,      // a third cell that is not empty: which cell is the new name is unclear
  BadOldName,      // an empty, "." or ".." part, a root, drive or UNC prefix, or a ":"
  LostCharacter,   // a "?" in a list without a byte-order mark: what Shift_JIS could not hold
  BadNewName,      // a separator, ".", "..", or a name the volume cannot make as it is
  ListedTwice,     // a file an earlier row names already (line: this row; firstLine: that one)
  NotFound,        // no file the walk of the job's folder meets has the row's old name
};

struct RowRefusal {
  RowProblem problem;
  std::uint32_t line;
  Text oldName;  // as the list wrote it, "\" between folders
  Text newName;
  std::uint32_t firstLine = 0;  // ListedTwice: the row that named the file first
};

struct NameListReading {
  ListProblem problem = ListProblem::None;
  std::uint32_t problemLine = 0;  // the line the problem is on (TooLarge: 0)
  ListEncodingChoice choice = ListEncodingChoice::Detect;
  ListEncoding encoding = ListEncoding::Utf8;
  bool byteOrderMark = false;
  ListSeparator separator = ListSeparator::Comma;
  bool headerSkipped = false;
  NameList list;
  std::vector<RowRefusal> refusals;  // in line order
};

// What became of reading or writing a list file, on either platform.
enum class ListFileResult {
  Done,
  NotFound,  // reading: nothing at the path
  TooLarge,  // reading: longer than kLongestList; nothing read
  Exists,    // writing a new file: something is at the path already; nothing written
  Failed,    // any other failure; nothing read, or the path left as it was
};

// A list file's bytes as they are read, a piece at a time, so that reading a large list never
// holds the whole file beside its rows.
class ListBytes {
 public:
  virtual ~ListBytes() = default;
  // Up to room of the bytes that follow those read before; 0 at the end of the file, or where
  // reading it failed (the source knows which, and the caller asks it).
  virtual std::size_t read(char* into, std::size_t room) = 0;
  // From the file's first byte again: the encoding is known only once the whole file has been
  // seen, and the rows are read in a second pass.
  virtual void restart() = 0;
  // Whether reading failed part way: what came is not the whole list, and none of it is used.
  virtual bool failed() const { return false; }
};

NameListReading readNameList(ListBytes& bytes, ListEncodingChoice choice, const TextServices& textServices);
// The same of a list held whole.
NameListReading readNameList(std::string_view bytes, ListEncodingChoice choice, const TextServices& textServices);

// New names from a list as a job takes them (RenameRequest::namesFromList): the rows to use and
// those refused already on their own text (NameListReading::refusals; none for names typed one
// by one). The job is refused while either holds a refusal, so a list renames all its rows or
// nothing.
struct NamesFromList {
  NameList rows;
  std::vector<RowRefusal> refused;
};

// The order the refusals of a list are told in: a "?" that Shift_JIS may have lost first, since
// it may be the cause of the rest, then by line.
void sortForTelling(std::vector<RowRefusal>& refusals);

// The new names of the list the volume cannot make, or would make other than written (the Win32
// rules drop trailing dots and spaces), as BadNewName refusals appended to refusals.
void refuseNamesTheVolumeCannotMake(const NameList& list, const VolumeNames& names,
                                    std::vector<RowRefusal>& refusals);

// The key a listed path ("\" between folders) is matched by: each part composed (NFC), then as
// the volume matches names within a folder; equal keys name one file.
Text listedPathKey(TextView path, const VolumeNames& names, const TextServices& textServices);

// Refusals ordered by line, as a dry run and the workbench list them.
void sortByLine(std::vector<RowRefusal>& refusals);

// The refusal as the user reads it, naming its line.
Text rowRefusalMessage(const RowRefusal& refusal);
// Why the list could not be read (read.problem set), naming the line.
Text listProblemMessage(const NameListReading& read);

// The encoding as the user knows it: "UTF-8", "Shift_JIS (CP932)", "UTF-16".
TextView listEncodingName(ListEncoding encoding);

}  // namespace orvalis
