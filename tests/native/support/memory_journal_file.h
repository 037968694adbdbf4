// A journal file in memory, with what a crash would leave of it: the bytes that reached the
// "operating system" (content) survive a kill, the synced ones a power loss too. Knobs make
// writes fail, and a Crash shared with a CrashingFileSystem ends the "process" after a number of
// steps: the step that crashes lands only its first half, and nothing after it lands at all.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"

namespace orvalis::testing {

// Counts the steps that change something (a move, a journal write) and ends the world after
// the last one allowed.
struct Crash {
  long stepsLeft = -1;  // below zero: never
  bool crashed = false;
  // False when this step does not happen (or, for a write, happens only halfway).
  bool step() {
    if (crashed) return false;
    if (stepsLeft < 0) return true;
    if (stepsLeft == 0) {
      crashed = true;
      return false;
    }
    --stepsLeft;
    return true;
  }
};

class MemoryJournalFile final : public JournalFile {
 public:
  std::string content;
  std::size_t synced = 0;
  bool failWrites = false;
  bool failReads = false;
  // A disk that fills: the appends after this many fail, and so does every sync after them.
  long appendsLeft = -1;  // below zero: never
  // The same, decided by what is appended: from the first append it refuses on, the disk is full.
  std::function<bool(std::string_view bytes)> refuses;
  std::size_t bytesRead = 0;
  Crash* crash = nullptr;

  std::optional<std::uint64_t> length() override { return content.size(); }
  std::optional<std::size_t> read(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (failReads) return std::nullopt;
    if (offset >= content.size()) return 0;
    const std::size_t got = std::min<std::size_t>(size, content.size() - offset);
    bytesRead += got;
    std::memcpy(buffer, content.data() + offset, got);
    return got;
  }
  bool append(std::string_view bytes) override {
    if (refuses && appendsLeft != 0 && refuses(bytes)) appendsLeft = 0;
    if (failWrites || appendsLeft == 0) return false;
    if (appendsLeft > 0) --appendsLeft;
    if (crash && !crash->step()) {
      if (crash->crashed && !tornOnce_) {
        tornOnce_ = true;
        content.append(bytes.substr(0, bytes.size() / 2));
      }
      return false;
    }
    content.append(bytes);
    return true;
  }
  bool truncate(std::uint64_t length) override {
    if (failWrites || (crash && !crash->step())) return false;
    content.resize(std::min<std::size_t>(length, content.size()));
    synced = std::min<std::size_t>(synced, content.size());
    return true;
  }
  bool sync() override {
    if (failWrites || appendsLeft == 0 || (crash && crash->crashed)) return false;
    synced = content.size();
    return true;
  }
  LockResult lock() override {
    if (failWrites) return LockResult::Failed;
    return locked ? LockResult::Busy : LockResult::Taken;
  }
  bool locked = false;  // another writer holds it
  bool replace(const PieceSource& source) override {
    if (failWrites || appendsLeft == 0 || (crash && !crash->step())) return false;
    std::string made;
    std::string piece;
    while (true) {
      if (!source(piece)) return false;
      if (piece.empty()) break;
      made += piece;
    }
    content = std::move(made);
    synced = content.size();
    ++replaced;
    return true;
  }
  int replaced = 0;

 private:
  bool tornOnce_ = false;
};

// A file system whose moves stop with the world.
class CrashingFileSystem final : public FileSystem {
 public:
  CrashingFileSystem(FileSystem& inner, Crash& crash) : inner_(inner), crash_(crash) {}

  std::unique_ptr<FolderListing> openListing(const Text& folder) override { return inner_.openListing(folder); }
  bool exists(const Text& path) override { return inner_.exists(path); }
  bool isDirectory(const Text& path) override { return inner_.isDirectory(path); }
  MoveResult move(const Text& source, const Text& target) override {
    if (!crash_.step()) return MoveResult::Failed;
    return inner_.move(source, target);
  }
  std::optional<Text> storedName(const Text& path) override { return inner_.storedName(path); }
  const VolumeNames& names() const override { return inner_.names(); }

 private:
  FileSystem& inner_;
  Crash& crash_;
};

}  // namespace orvalis::testing
