#include "name_list.h"

#include <algorithm>
#include <array>
#include <functional>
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
  Row row{line, 0, 0, 0, 0};
  row.oldPlace = keep(oldName, row.oldLength);
  row.newPlace = keep(newName, row.newLength);
  rows_.push_back(row);
}

std::uint32_t NameList::keep(TextView name, std::uint16_t& length) {
  // A row is shorter than kLongestRow bytes, so a name's length always leaves the top bit free.
  length = static_cast<std::uint16_t>(name.size());
  if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x100; })) {
    std::string bytes(name.size(), '\0');
    std::transform(name.begin(), name.end(), bytes.begin(), [](char16_t c) { return static_cast<char>(c); });
    return narrow_.append(bytes);
  }
  length |= kWide;
  return wide_.append(name);
}

Text NameList::name(std::uint32_t place, std::uint16_t length) const {
  if (length & kWide) return Text(wide_.view(place, length & ~kWide));
  const std::string_view bytes = narrow_.view(place, length);
  Text text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return text;
}

std::size_t NameList::heldBytes() const {
  return rows_.capacity() * sizeof(Row) + narrow_.heldUnits() + wide_.heldUnits() * sizeof(char16_t);
}

namespace {

// ---------------------------------------------------------------------------------------------
// The units of the file, a byte or a UTF-16 unit at a time

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// UTF-8 and CP932 alike: the bytes a row is cut at (the separators, the quote, CR and LF) are
// ASCII and never part of a longer character in either, so a cell's bytes are cut out before
// they are decoded.
struct ByteUnits {
  using Cell = std::string;
  std::string_view bytes;
  static constexpr std::size_t kBytesPerUnit = 1;
  std::size_t size() const { return bytes.size(); }
  char16_t operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  static void put(Cell& cell, char16_t c) { cell.push_back(static_cast<char>(c)); }
};

struct Utf16Units {
  using Cell = Text;
  std::string_view bytes;  // an even number of them
  bool bigEndian = false;
  static constexpr std::size_t kBytesPerUnit = 2;
  std::size_t size() const { return bytes.size() / 2; }
  char16_t operator[](std::size_t i) const {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  static void put(Cell& cell, char16_t c) { cell.push_back(c); }
};

// Whether the bytes are UTF-8 from end to end, and whether they are ASCII only.
bool isUtf8(std::string_view bytes, bool& asciiOnly) {
  asciiOnly = true;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    asciiOnly = false;
    char32_t codePoint = 0;
    const std::size_t length = decodeUtf8Sequence(bytes.substr(i), codePoint);
    if (length == 0) return false;
    i += length;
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
  Reader(const Units& units, NameListReading& read, const TextServices& textServices, bool questionMarkLost)
      : units_(units), read_(read), textServices_(textServices), questionMarkLost_(questionMarkLost) {}

  // false with read.problem set when the list cannot be read.
  bool run() {
    separator_ = read_.separator == ListSeparator::Tab ? u'\t' : u',';
    const std::size_t n = units_.size();
    std::size_t i = 0;
    while (i < n) {
      rowLine_ = line_;
      const std::size_t rowStart = i;
      cellCount_ = 0;
      bool rowEnded = false;
      while (!rowEnded) {
        typename Units::Cell& cell = nextCell();
        const std::uint32_t cellLine = line_;
        if (i < n && units_[i] == u'"') {
          ++i;
          for (;;) {
            if (i >= n) return fail(ListProblem::UnclosedQuote, cellLine);
            const char16_t c = units_[i];
            if (c == u'"') {
              if (i + 1 < n && units_[i + 1] == u'"') {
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
            if (c == u'\r' && i < n && units_[i] == u'\n') {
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
          if (i >= n) {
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
            if (c == u'\r' && i < n && units_[i] == u'\n') ++i;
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

  const Units& units_;
  NameListReading& read_;
  const TextServices& textServices_;
  const bool questionMarkLost_;
  char16_t separator_ = u',';
  std::uint32_t line_ = 1;
  std::uint32_t rowLine_ = 1;
  bool sawRow_ = false;
  std::size_t cellCount_ = 0;
  std::vector<typename Units::Cell> cells_;
  std::vector<Text> decoded_;
};

// A tab in the first row that holds anything, outside quotes, makes the list tab-separated.
template <typename Units>
ListSeparator separatorOf(const Units& units) {
  bool quoted = false;
  bool content = false;
  for (std::size_t i = 0; i < units.size() && i * Units::kBytesPerUnit < kLongestRow; ++i) {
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
void readUnits(const Units& units, NameListReading& read, const TextServices& textServices, bool questionMarkLost,
               bool oddByteLeft) {
  read.separator = separatorOf(units);
  Reader<Units> reader(units, read, textServices, questionMarkLost);
  if (!reader.run()) return;
  if (oddByteLeft) {
    read.problem = ListProblem::OddLength;
    read.problemLine = reader.line();
  }
}

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

NameListReading readNameList(std::string_view bytes, ListEncodingChoice choice, const TextServices& textServices) {
  NameListReading read;
  read.choice = choice;
  if (bytes.size() > kLongestList) {
    read.problem = ListProblem::TooLarge;
    return read;
  }
  std::string_view body = bytes;
  auto takeMark = [&](std::string_view mark, ListEncoding encoding) {
    if (!startsWith(bytes, mark)) return false;
    body.remove_prefix(mark.size());
    read.encoding = encoding;
    read.byteOrderMark = true;
    return true;
  };
  bool asciiOnly = false;
  switch (choice) {
    case ListEncodingChoice::Detect:
      if (takeMark(kUtf8Mark, ListEncoding::Utf8) || takeMark(kUtf16LeMark, ListEncoding::Utf16Le) ||
          takeMark(kUtf16BeMark, ListEncoding::Utf16Be)) {
        break;
      }
      read.encoding = isUtf8(body, asciiOnly) ? ListEncoding::Utf8 : ListEncoding::Cp932;
      break;
    case ListEncodingChoice::Utf8:
      if (!takeMark(kUtf8Mark, ListEncoding::Utf8)) {
        read.encoding = ListEncoding::Utf8;
        asciiOnly = isAscii(body);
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
  if (read.encoding == ListEncoding::Utf16Le || read.encoding == ListEncoding::Utf16Be) {
    const bool odd = body.size() % 2 != 0;
    readUnits(Utf16Units{body.substr(0, body.size() - (odd ? 1 : 0)), read.encoding == ListEncoding::Utf16Be}, read,
              textServices, false, odd);
  } else {
    // Only a list without a mark can have been saved as Shift_JIS, whatever it was read as.
    const bool questionMarkLost = !read.byteOrderMark && (read.encoding == ListEncoding::Cp932 || asciiOnly);
    readUnits(ByteUnits{body}, read, textServices, questionMarkLost, false);
  }
  if (read.problem != ListProblem::None) {
    read.list = NameList();
    read.refusals.clear();
  }
  return read;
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

void refuseFilesListedTwice(const NameList& list, const VolumeNames& names, const TextServices& textServices,
                            std::vector<RowRefusal>& refusals) {
  // Only the keys' hashes are kept for every row; the few rows whose hashes meet are keyed again.
  std::vector<std::pair<std::size_t, std::uint32_t>> hashes;
  hashes.reserve(list.size());
  const std::hash<Text> hash;
  for (std::size_t row = 0; row < list.size(); ++row) {
    hashes.emplace_back(hash(listedPathKey(list.oldName(row), names, textServices)), static_cast<std::uint32_t>(row));
  }
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::pair<std::uint32_t, Text>> meeting;
  for (std::size_t run = 0; run < hashes.size();) {
    std::size_t end = run + 1;
    while (end < hashes.size() && hashes[end].first == hashes[run].first) ++end;
    if (end - run > 1) {
      meeting.clear();
      for (std::size_t i = run; i < end; ++i) {
        meeting.emplace_back(hashes[i].second, listedPathKey(list.oldName(hashes[i].second), names, textServices));
      }
      // Rows in list order: each is refused for the first earlier row with its key.
      for (std::size_t later = 1; later < meeting.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
          if (meeting[earlier].second != meeting[later].second) continue;
          const std::uint32_t row = meeting[later].first;
          refusals.push_back(RowRefusal{RowProblem::ListedTwice, list.line(row), list.oldName(row), list.newName(row),
                                        list.line(meeting[earlier].first)});
          break;
        }
      }
    }
    run = end;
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
