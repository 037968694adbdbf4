// The run journal's file, as the platform gives it to the engine: read anywhere, appended to,
// cut back, made durable, and replaced whole in one step. The journal's format and rules are
// the engine's (journal_format.h); this port only moves bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvalis {

enum class LockResult {
  Taken,  // this writer holds the journal now
  Busy,   // another writer (another Orvalis, running) holds it
  Failed, // it cannot be taken: the journal's folder cannot be written, say
};

// Gives the next piece of a new file in piece (empty at the end); false when it cannot.
using PieceSource = std::function<bool(std::string& piece)>;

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
  // Replaces the file, in one step the volume makes atomic, with the pieces source gives (it
  // may read the old file meanwhile); made durable before it takes the old one's place. The old
  // file stays as it was when this fails.
  virtual bool replace(const PieceSource& source) = 0;
  // Takes the journal for this writer alone, until the object goes: through a lock on a file
  // beside it that is never replaced, so that a replaced journal cannot slip a writer through.
  // A writer takes it before it reads what is there, so that nobody appends behind its back.
  virtual LockResult lock() = 0;
  // Whether sync() may run on another thread while append() runs, so that the wait for the disk
  // does not hold up the renames.
  virtual bool syncsBesideWrites() const { return false; }
};

}  // namespace orvalis
