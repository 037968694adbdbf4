#include "name_list.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/volume_names.h"
#include "engine/messages.h"
#include "engine/text_services.h"
#include "engine/utf8.h"

namespace orvalis {

// ---------------------------------------------------------------------------------------------
// The rows

void NameList::add(std::uint32_t line, TextView oldName, TextView newName) {
  if ((size_ & (kRowBlock - 1)) == 0) rows_.emplace_back().reserve(kRowBlock);
  const auto offset = line - static_cast<std::uint32_t>(size_);
  if (lineSteps_.empty() || lineSteps_.back().offset != offset) {
    lineSteps_.push_back(LineStep{static_cast<std::uint32_t>(size_), offset});
  }
  // A row is shorter than kLongestRow bytes, so the names' lengths always leave the top bit free.
  Row row{0, static_cast<std::uint16_t>(oldName.size()), static_cast<std::uint16_t>(newName.size())};
  const std::size_t length = oldName.size() + newName.size();
  const auto narrow = [](char16_t c) { return c < 0x100; };
  if (std::all_of(oldName.begin(), oldName.end(), narrow) && std::all_of(newName.begin(), newName.end(), narrow)) {
    char* room = narrow_.appendRoom(length, row.place);
    const auto toByte = [](char16_t c) { return static_cast<char>(c); };
    std::transform(newName.begin(), newName.end(), std::transform(oldName.begin(), oldName.end(), room, toByte), toByte);
  } else {
    row.oldLength |= kWide;
    char16_t* room = wide_.appendRoom(length, row.place);
    std::copy(newName.begin(), newName.end(), std::copy(oldName.begin(), oldName.end(), room));
  }
  rows_.back().push_back(row);
  ++size_;
}

std::uint32_t NameList::line(std::size_t row) const {
  const auto step = std::upper_bound(lineSteps_.begin(), lineSteps_.end(), row,
                                     [](std::size_t at, const LineStep& next) { return at < next.row; });
  return static_cast<std::uint32_t>(row) + std::prev(step)->offset;
}

Text NameList::oldName(std::size_t row) const { return names(row, true); }
Text NameList::newName(std::size_t row) const { return names(row, false); }

Text NameList::names(std::size_t row, bool old) const {
  const Row& held = rowAt(row);
  const std::size_t oldLength = held.oldLength & ~kWide;
  // The new name is found through the old one's place, never a place of its own: the two are
  // one text in the blocks.
  const std::size_t skip = old ? 0 : oldLength;
  const std::size_t length = old ? oldLength : held.newLength;
  if (held.oldLength & kWide) return Text(wide_.view(held.place, oldLength + held.newLength).substr(skip, length));
  const std::string_view bytes = narrow_.view(held.place, oldLength + held.newLength).substr(skip, length);
  Text text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return text;
}

std::size_t NameList::heldBytes() const {
  return rows_.size() * kRowBlock * sizeof(Row) + lineSteps_.capacity() * sizeof(LineStep) + narrow_.heldUnits() +
         wide_.heldUnits() * sizeof(char16_t);
}

namespace {

// ---------------------------------------------------------------------------------------------
// The file's bytes, a window at a time, and its units, a byte or a UTF-16 unit at a time

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The file's bytes by their offsets from its start, read a window at a time: a reader asks for
// the bytes in order and never again for one more than kKept bytes before the last it asked
// for. The first window holds more than a row's bound, so the separator is found in it and the
// rows are read from its start again without reading anything twice.
class ByteWindow {
 public:
  explicit ByteWindow(ListBytes& source) : source_(source), buffer_(kWindow, '\0') {}

  // Whether the file holds a byte at offset, reading on to it.
  bool has(std::size_t offset) { return offset - start_ < filled_ || fill(offset); }
  unsigned char operator[](std::size_t offset) const {
    return static_cast<unsigned char>(buffer_[offset - start_]);
  }
  // The bytes held from offset (which has() said is there) on.
  std::string_view from(std::size_t offset) const {
    return std::string_view(buffer_).substr(offset - start_, filled_ - (offset - start_));
  }
  // To the file's start again, for a second pass; from the source only when the window has
  // moved on from it.
  void rewind() {
    if (start_ == 0 || tooLarge_) return;
    source_.restart();
    start_ = filled_ = read_ = 0;
    ended_ = false;
  }
  // More bytes than a list may hold came: the rest is never read, in this pass or another.
  bool tooLarge() const { return tooLarge_; }

 private:
  static constexpr std::size_t kWindow = std::size_t{256} << 10;
  static constexpr std::size_t kKept = 8;
  static_assert(kWindow > kLongestRow + kKept);

  bool fill(std::size_t offset) {
    if (ended_) return false;
    const std::size_t keep = std::clamp(offset > kKept ? offset - kKept : 0, start_, start_ + filled_);
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(keep - start_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(filled_), buffer_.begin());
    filled_ -= keep - start_;
    start_ = keep;
    while (filled_ < buffer_.size() && !ended_) {
      const std::size_t got = source_.read(buffer_.data() + filled_, buffer_.size() - filled_);
      filled_ += got;
      read_ += got;
      tooLarge_ = tooLarge_ || read_ > kLongestList;
      ended_ = got == 0 || tooLarge_;
    }
    return offset - start_ < filled_;
  }

  ListBytes& source_;
  std::string buffer_;
  std::size_t start_ = 0;  // the offset of buffer_[0]
  std::size_t filled_ = 0;
  std::size_t read_ = 0;
  bool ended_ = false;
  bool tooLarge_ = false;
};

// UTF-8 and CP932 alike: the bytes a row is cut at (the separators, the quote, CR and LF) are
// ASCII and never part of a longer character in either, so a cell's bytes are cut out before
// they are decoded.
struct ByteUnits {
  using Cell = std::string;
  ByteWindow& window;
  std::size_t start;  // past the byte-order mark
  static constexpr std::size_t kBytesPerUnit = 1;
  bool has(std::size_t i) { return window.has(start + i); }
  char16_t operator[](std::size_t i) const { return window[start + i]; }
  static void put(Cell& cell, char16_t c) { cell.push_back(static_cast<char>(c)); }
  bool oddByteAt(std::size_t) { return false; }
};

struct Utf16Units {
  using Cell = Text;
  ByteWindow& window;
  std::size_t start;
  bool bigEndian = false;
  static constexpr std::size_t kBytesPerUnit = 2;
  bool has(std::size_t i) { return window.has(start + 2 * i + 1); }
  char16_t operator[](std::size_t i) const {
    const unsigned first = window[start + 2 * i];
    const unsigned second = window[start + 2 * i + 1];
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  static void put(Cell& cell, char16_t c) { cell.push_back(c); }
  // Past the last whole unit: the file was cut in the middle of one.
  bool oddByteAt(std::size_t i) { return window.has(start + 2 * i); }
};

// Whether the bytes from start on are UTF-8 from end to end, and whether they are ASCII only.
bool isUtf8(ByteWindow& window, std::size_t start, bool& asciiOnly) {
  asciiOnly = true;
  for (std::size_t i = start; window.has(i);) {
    if (window[i] < 0x80) {
      ++i;
      continue;
    }
    asciiOnly = false;
    window.has(i + 3);  // the longest sequence held whole
    char32_t codePoint = 0;
    const std::size_t length = decodeUtf8Sequence(window.from(i), codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool isAscii(ByteWindow& window, std::size_t start) {
  for (std::size_t i = start; window.has(i); ++i) {
    if (window[i] >= 0x80) return false;
  }
  return true;
}

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool wellFormedUtf16(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isHighSurrogate(text[i])) {
      if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return false;
      ++i;
    } else if (isLowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
}

// What a spreadsheet or a person heads the first column with.
bool isHeader(TextView firstCell) {
  constexpr std::array<TextView, 5> kHeaders = {u"元の名前", u"現在の名前", u"ファイル名", u"old", u"name"};
  return std::any_of(kHeaders.begin(), kHeaders.end(),
                     [&](TextView header) { return equalsIgnoringAsciiCase(firstCell, header); });
}

// A path that names something inside the job's folder, however the list came to be written:
// no root, drive or UNC prefix, no ":" (a drive, or a stream of a file), no empty, "." or ".."
// part.
bool namesInsideFolder(TextView path) {
  if (path.find(u':') != TextView::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(u'\\', start);
    const TextView part = path.substr(start, end == TextView::npos ? TextView::npos : end - start);
    if (part.empty() || part == u"." || part == u"..") return false;
    if (end == TextView::npos) return true;
    start = end + 1;
  }
}

template <typename Units>
class Reader {
 public:
  Reader(Units& units, NameListReading& read, const TextServices& textServices, bool questionMarkLost)
      : units_(units), read_(read), textServices_(textServices), questionMarkLost_(questionMarkLost) {}

  // false with read.problem set when the list cannot be read.
  bool run() {
    separator_ = read_.separator == ListSeparator::Tab ? u'\t' : u',';
    std::size_t& i = consumed_;
    while (units_.has(i)) {
      rowLine_ = line_;
      const std::size_t rowStart = i;
      cellCount_ = 0;
      bool rowEnded = false;
      while (!rowEnded) {
        typename Units::Cell& cell = nextCell();
        const std::uint32_t cellLine = line_;
        if (units_.has(i) && units_[i] == u'"') {
          ++i;
          for (;;) {
            if (!units_.has(i)) return fail(ListProblem::UnclosedQuote, cellLine);
            const char16_t c = units_[i];
            if (c == u'"') {
              if (units_.has(i + 1) && units_[i + 1] == u'"') {
                Units::put(cell, c);
                i += 2;
                continue;
              }
              ++i;
              break;
            }
            if (c == 0) return fail(ListProblem::NulCharacter, line_);
            Units::put(cell, c);
            ++i;
            if (c == u'\r' && units_.has(i) && units_[i] == u'\n') {
              Units::put(cell, u'\n');
              ++i;
            }
            if (c == u'\r' || c == u'\n') ++line_;
            if (tooLong(i - rowStart)) return fail(ListProblem::RowTooLong, rowLine_);
          }
        }
        // Unquoted, or what follows a closing quote up to the cell's end: kept as written, as the
        // spreadsheet reads it.
        for (;;) {
          if (!units_.has(i)) {
            rowEnded = true;
            break;
          }
          const char16_t c = units_[i];
          if (c == separator_) {
            ++i;
            break;
          }
          if (c == u'\r' || c == u'\n') {
            ++i;
            if (c == u'\r' && units_.has(i) && units_[i] == u'\n') ++i;
            ++line_;
            rowEnded = true;
            break;
          }
          if (c == 0) return fail(ListProblem::NulCharacter, line_);
          Units::put(cell, c);
          ++i;
          if (tooLong(i - rowStart)) return fail(ListProblem::RowTooLong, rowLine_);
        }
        if (!decodeCell(cellLine)) return false;
      }
      finishRow();
    }
    return true;
  }

  std::uint32_t line() const { return line_; }
  // The units read, all of them once run() is done.
  std::size_t consumed() const { return consumed_; }

 private:
  typename Units::Cell& nextCell() {
    if (cells_.size() <= cellCount_) {
      cells_.emplace_back();
      decoded_.emplace_back();
    }
    cells_[cellCount_].clear();
    return cells_[cellCount_];
  }

  bool tooLong(std::size_t units) const { return units * Units::kBytesPerUnit >= kLongestRow; }

  bool fail(ListProblem problem, std::uint32_t line) {
    read_.problem = problem;
    read_.problemLine = line;
    return false;
  }

  bool decodeCell(std::uint32_t line) {
    const typename Units::Cell& cell = cells_[cellCount_];
    Text& text = decoded_[cellCount_];
    ++cellCount_;
    if constexpr (std::is_same_v<Units, Utf16Units>) {
      if (!wellFormedUtf16(cell)) return fail(ListProblem::Undecodable, line);
      text = cell;
      return true;
    } else {
      if (read_.encoding == ListEncoding::Utf8) {
        return decodeUtf8Into(cell, text) || fail(ListProblem::Undecodable, line);
      }
      // CP932's ASCII is ASCII, its backslash and tilde included.
      if (isAscii(cell)) {
        text.assign(cell.begin(), cell.end());
        return true;
      }
      std::optional<Text> decoded = textServices_.decodeCp932(cell);
      if (!decoded) return fail(ListProblem::Undecodable, line);
      text = std::move(*decoded);
      return true;
    }
  }

  void finishRow() {
    const auto cells = std::span<Text>(decoded_).first(cellCount_);
    if (std::all_of(cells.begin(), cells.end(), [](const Text& cell) { return cell.empty(); })) return;
    const bool first = !sawRow_;
    sawRow_ = true;
    if (first && isHeader(cells[0])) {
      read_.headerSkipped = true;
      return;
    }
    Text& oldName = cells[0];
    std::replace(oldName.begin(), oldName.end(), u'/', u'\\');
    if (cells.size() == 1) return refuse(RowProblem::OneCell, oldName, {});
    const TextView newName = cells[1];
    if (std::any_of(cells.begin() + 2, cells.end(), [](const Text& cell) { return !cell.empty(); })) {
      return refuse(RowProblem::ExtraCells, oldName, newName);
    }
    // Before any name is judged: the "?" most likely stands for a character the spreadsheet
    // could not save, and saving the list again is what mends it.
    if (questionMarkLost_ && newName.find(u'?') != TextView::npos) {
      return refuse(RowProblem::LostCharacter, oldName, newName);
    }
    if (!namesInsideFolder(oldName)) return refuse(RowProblem::BadOldName, oldName, newName);
    if (newName.find_first_of(u"\\/") != TextView::npos || newName == u"." || newName == u"..") {
      return refuse(RowProblem::BadNewName, oldName, newName);
    }
    read_.list.add(rowLine_, oldName, newName);
  }

  void refuse(RowProblem problem, TextView oldName, TextView newName) {
    read_.refusals.push_back(RowRefusal{problem, rowLine_, Text(oldName), Text(newName)});
  }

  Units& units_;
  NameListReading& read_;
  const TextServices& textServices_;
  const bool questionMarkLost_;
  char16_t separator_ = u',';
  std::uint32_t line_ = 1;
  std::uint32_t rowLine_ = 1;
  std::size_t consumed_ = 0;
  bool sawRow_ = false;
  std::size_t cellCount_ = 0;
  std::vector<typename Units::Cell> cells_;
  std::vector<Text> decoded_;
};

// A tab in the first row that holds anything, outside quotes, makes the list tab-separated.
template <typename Units>
ListSeparator separatorOf(Units& units) {
  bool quoted = false;
  bool content = false;
  for (std::size_t i = 0; units.has(i) && i * Units::kBytesPerUnit < kLongestRow; ++i) {
    const char16_t c = units[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && c == u'\t') {
      return ListSeparator::Tab;
    } else if (!quoted && (c == u'\r' || c == u'\n')) {
      if (content) break;
      continue;
    }
    content = true;
  }
  return ListSeparator::Comma;
}

template <typename Units>
void readUnits(Units units, NameListReading& read, const TextServices& textServices, bool questionMarkLost) {
  read.separator = separatorOf(units);
  Reader<Units> reader(units, read, textServices, questionMarkLost);
  if (!reader.run()) return;
  if (units.oddByteAt(reader.consumed())) {
    read.problem = ListProblem::OddLength;
    read.problemLine = reader.line();
  }
}

bool startsWith(ByteWindow& window, std::string_view mark) {
  for (std::size_t i = 0; i < mark.size(); ++i) {
    if (!window.has(i) || window[i] != static_cast<unsigned char>(mark[i])) return false;
  }
  return true;
}

// The bytes of a list held whole, handed over as one piece.
class HeldBytes final : public ListBytes {
 public:
  explicit HeldBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* into, std::size_t room) override {
    const std::string_view piece = bytes_.substr(at_, room);
    std::copy(piece.begin(), piece.end(), into);
    at_ += piece.size();
    return piece.size();
  }
  void restart() override { at_ = 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

NameListReading readNameList(ListBytes& bytes, ListEncodingChoice choice, const TextServices& textServices) {
  NameListReading read;
  read.choice = choice;
  ByteWindow window(bytes);
  std::size_t body = 0;
  auto takeMark = [&](std::string_view mark, ListEncoding encoding) {
    if (!startsWith(window, mark)) return false;
    body = mark.size();
    read.encoding = encoding;
    read.byteOrderMark = true;
    return true;
  };
  // Whether the list is UTF-8, or ASCII only, is known only of the whole file: the rows are read
  // in a second pass over it.
  bool asciiOnly = false;
  switch (choice) {
    case ListEncodingChoice::Detect:
      if (takeMark(kUtf8Mark, ListEncoding::Utf8) || takeMark(kUtf16LeMark, ListEncoding::Utf16Le) ||
          takeMark(kUtf16BeMark, ListEncoding::Utf16Be)) {
        break;
      }
      read.encoding = isUtf8(window, body, asciiOnly) ? ListEncoding::Utf8 : ListEncoding::Cp932;
      window.rewind();
      break;
    case ListEncodingChoice::Utf8:
      if (!takeMark(kUtf8Mark, ListEncoding::Utf8)) {
        read.encoding = ListEncoding::Utf8;
        asciiOnly = isAscii(window, body);
        window.rewind();
      }
      break;
    case ListEncodingChoice::Cp932:
      read.encoding = ListEncoding::Cp932;
      break;
    case ListEncodingChoice::Utf16:
      // Windows writes UTF-16 little-endian ("Unicode" text) when nothing says otherwise.
      if (!takeMark(kUtf16LeMark, ListEncoding::Utf16Le) && !takeMark(kUtf16BeMark, ListEncoding::Utf16Be)) {
        read.encoding = ListEncoding::Utf16Le;
      }
      break;
  }
  if (!window.tooLarge()) {
    if (read.encoding == ListEncoding::Utf16Le || read.encoding == ListEncoding::Utf16Be) {
      readUnits(Utf16Units{window, body, read.encoding == ListEncoding::Utf16Be}, read, textServices, false);
    } else {
      // Only a list without a mark can have been saved as Shift_JIS, whatever it was read as.
      const bool questionMarkLost = !read.byteOrderMark && (read.encoding == ListEncoding::Cp932 || asciiOnly);
      readUnits(ByteUnits{window, body}, read, textServices, questionMarkLost);
    }
  }
  // A file that grew past the bound while it was read is refused as one found so at first; one
  // whose reading failed, whatever the part read seemed to say.
  if (window.tooLarge() || bytes.failed()) {
    read.problem = bytes.failed() ? ListProblem::Unreadable : ListProblem::TooLarge;
    read.problemLine = 0;
  }
  if (read.problem != ListProblem::None) {
    read.list = NameList();
    read.refusals.clear();
  }
  return read;
}

NameListReading readNameList(std::string_view bytes, ListEncodingChoice choice, const TextServices& textServices) {
  if (bytes.size() > kLongestList) {
    NameListReading read;
    read.choice = choice;
    read.problem = ListProblem::TooLarge;
    return read;
  }
  HeldBytes held(bytes);
  return readNameList(held, choice, textServices);
}

// ---------------------------------------------------------------------------------------------
// What the volume decides

void refuseNamesTheVolumeCannotMake(const NameList& list, const VolumeNames& names,
                                    std::vector<RowRefusal>& refusals) {
  Text stored;
  for (std::size_t row = 0; row < list.size(); ++row) {
    const Text newName = list.newName(row);
    if (newName.empty()) continue;
    const Text oldName = list.oldName(row);
    const std::size_t slash = oldName.rfind(u'\\');
    // A row that gives a file its own name changes nothing, whatever the volume thinks of it.
    if (TextView(oldName).substr(slash == Text::npos ? 0 : slash + 1) == newName) continue;
    stored = newName;
    names.toStoredName(stored);
    if (!names.acceptsName(newName) || !names.nameFitsVolume(newName) || stored != newName) {
      refusals.push_back(RowRefusal{RowProblem::BadNewName, list.line(row), oldName, newName});
    }
  }
}

// The key under which the volume finds the file a listed path names: each part composed, then
// as the volume matches names within a folder.
Text listedPathKey(TextView path, const VolumeNames& names, const TextServices& textServices) {
  Text key;
  Text part;
  Text partKey;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(u'\\', start);
    part.assign(path.substr(start, end == TextView::npos ? TextView::npos : end - start));
    if (std::any_of(part.begin(), part.end(), [](char16_t c) { return c >= 0x80; })) {
      part = textServices.composed(part);
    }
    names.nameKeyInto(part, partKey);
    key += partKey;
    if (end == TextView::npos) return key;
    key += u'\\';
    start = end + 1;
  }
}

void sortByLine(std::vector<RowRefusal>& refusals) {
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const RowRefusal& a, const RowRefusal& b) { return a.line < b.line; });
}

void sortForTelling(std::vector<RowRefusal>& refusals) {
  std::stable_sort(refusals.begin(), refusals.end(), [](const RowRefusal& a, const RowRefusal& b) {
    const bool aLost = a.problem == RowProblem::LostCharacter;
    const bool bLost = b.problem == RowProblem::LostCharacter;
    if (aLost != bLost) return aLost;
    return a.line < b.line;
  });
}

Text rowRefusalMessage(const RowRefusal& refusal) {
  switch (refusal.problem) {
    case RowProblem::OneCell: return messages::listOneCellMessage(refusal.line);
    case RowProblem::ExtraCells: return messages::listExtraCellsMessage(refusal.line);
    case RowProblem::BadOldName: return messages::listBadOldNameMessage(refusal.line, refusal.oldName);
    case RowProblem::LostCharacter: return messages::listLostCharacterMessage(refusal.line);
    case RowProblem::BadNewName: return messages::listBadNewNameMessage(refusal.line, refusal.newName);
    case RowProblem::ListedTwice:
      return messages::listListedTwiceMessage(refusal.firstLine, refusal.line, refusal.oldName);
    case RowProblem::NotFound: return messages::listNotFoundMessage(refusal.line, refusal.oldName);
  }
  return Text();
}

Text listProblemMessage(const NameListReading& read) {
  const std::uint32_t line = read.problemLine;
  switch (read.problem) {
    case ListProblem::None: return Text();
    case ListProblem::TooLarge: return Text(messages::kListTooLarge);
    case ListProblem::Undecodable:
      if (read.choice == ListEncodingChoice::Detect && !read.byteOrderMark) {
        return messages::listUndecodableMessage(line, u"UTF-8 としても Shift_JIS (CP932) としても");
      }
      return messages::listUndecodableMessage(line, Text(listEncodingName(read.encoding)) + u" として");
    case ListProblem::NulCharacter: return messages::listNulCharacterMessage(line);
    case ListProblem::OddLength: return messages::listOddLengthMessage(line);
    case ListProblem::UnclosedQuote: return messages::listUnclosedQuoteMessage(line);
    case ListProblem::RowTooLong: return messages::listRowTooLongMessage(line);
    case ListProblem::Unreadable: return Text(messages::kListUnreadable);
  }
  return Text();
}

TextView listEncodingName(ListEncoding encoding) {
  switch (encoding) {
    case ListEncoding::Utf8: return u"UTF-8";
    case ListEncoding::Cp932: return u"Shift_JIS (CP932)";
    case ListEncoding::Utf16Le:
    case ListEncoding::Utf16Be: return u"UTF-16";
  }
  return u"UTF-8";
}

}  // namespace orvalis
