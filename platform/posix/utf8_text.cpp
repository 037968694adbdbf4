#include "utf8_text.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <type_traits>

namespace orvalis {

namespace {

// iconv rather than std::codecvt: the standard's UTF-8 facets are deprecated and say nothing
// firm about ill-formed input, while glibc's converter refuses it outright.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One descriptor per direction and thread: opening one costs far more than converting a name.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~Converter() {
    if (descriptor_ != invalid()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of input into output; false on ill-formed or incomplete input.
  bool convert(const char* input, std::size_t inputSize, std::string& output) {
    if (descriptor_ == invalid()) return false;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a failed call may leave state
    output.resize(inputSize * 2 + 8);
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputSize;
    std::size_t written = 0;
    while (true) {
      char* out = output.data() + written;
      std::size_t outLeft = output.size() - written;
      const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
      written = output.size() - outLeft;
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) return false;
      output.resize(output.size() * 2);
    }
    output.resize(written);
    return true;
  }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t descriptor_;
};

// ASCII is the same code points in both forms; most names are ASCII, and iconv's call costs
// more than the copy.
template <typename Unit>
bool isAscii(std::basic_string_view<Unit> text) {
  for (const Unit c : text) {
    if (static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(c)) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<Text> fromUtf8(std::string_view bytes) {
  if (isAscii(bytes)) return Text(bytes.begin(), bytes.end());
  thread_local Converter converter(kUtf16, "UTF-8");
  thread_local std::string buffer;
  if (!converter.convert(bytes.data(), bytes.size(), buffer)) return std::nullopt;
  Text text(buffer.size() / sizeof(char16_t), u'\0');
  buffer.copy(reinterpret_cast<char*>(text.data()), buffer.size());
  return text;
}

std::optional<std::string> toUtf8(TextView text) {
  if (isAscii(text)) return std::string(text.begin(), text.end());
  thread_local Converter converter("UTF-8", kUtf16);
  std::string bytes;
  if (!converter.convert(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t),
                         bytes)) {
    return std::nullopt;
  }
  return bytes;
}

Text displayFormOf(std::string_view bytes) {
  Text text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text.push_back(value >= 0x80 || value == '\\' ? static_cast<char16_t>(0xDC00 + value) : value);
  }
  return text;
}

std::string bytesOf(TextView text) {
  std::string bytes;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool escaped = i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDCFF;
    if (i < text.size() && !escaped) continue;
    if (i > start) bytes += toUtf8(text.substr(start, i - start)).value_or("?");
    if (escaped) bytes.push_back(static_cast<char>(text[i] - 0xDC00));
    start = i + 1;
  }
  return bytes;
}

}  // namespace orvalis
