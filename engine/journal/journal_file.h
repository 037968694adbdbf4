// The run journal's file, as the platform gives it to the engine: read anywhere, appended to,
// cut back, made durable, and rewritten whole in one step. The journal's format and rules are
// the engine's (journal_format.h); this port only moves bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvalis {

class JournalFile {
 public:
  virtual ~JournalFile() = default;
  // The file's length now; 0 when it does not exist yet, empty when it cannot be learnt.
  virtual std::optional<std::uint64_t> length() = 0;
  // Up to size bytes from offset (0 at the end); empty when the file cannot be read.
  virtual std::optional<std::size_t> read(std::uint64_t offset, char* buffer, std::size_t size) = 0;
  // Writes the bytes at the end, creating the file (and its folder) when needed; true once all
  // of them have reached the operating system, so that they outlive the process.
  virtual bool append(std::string_view bytes) = 0;
  // Cuts the file back to length.
  virtual bool truncate(std::uint64_t length) = 0;
  // Makes everything appended so far survive a power loss.
  virtual bool sync() = 0;
  // Replaces the file, in one step the volume makes atomic, with head followed by the file's
  // own bytes from offset on; the old file stays as it was when this fails.
  virtual bool rewrite(std::string_view head, std::uint64_t from) = 0;
  // Takes the file for this writer alone, until the object goes, creating it when needed; false
  // when another writer (another run, from another process) holds it. A writer takes it before
  // it reads what is there, so that nobody appends behind its back.
  virtual bool lock() = 0;
};

}  // namespace orvalis
