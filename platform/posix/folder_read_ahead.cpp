#include "folder_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "engine/path_join.h"
#include "engine/utf8.h"

namespace orvalis {

namespace {

// How many folders may be read and waiting at once: enough to keep the threads busy ahead of a
// walk through small folders, few enough that a tree of large ones holds little beside it.
constexpr std::size_t kWindow = 16;
constexpr std::size_t kMostThreads = 3;
// How many levels nearest the walk's folder keep a copy of their descriptor.
constexpr std::size_t kLevelsWithDescriptors = 4;

}  // namespace

struct FolderReadAhead::Descriptor {
  explicit Descriptor(int opened) : value(opened) {}
  ~Descriptor() { close(value); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int value;
};

struct FolderReadAhead::Task {
  Task(std::string folderName, std::shared_ptr<const Descriptor> in) : name(std::move(folderName)), parent(std::move(in)) {}
  ~Task() {
    if (descriptor >= 0) close(descriptor);
  }
  const std::string name;
  const std::shared_ptr<const Descriptor> parent;
  bool done = false;
  // Once done: the listing, or nullptr when the folder could not be opened here.
  std::unique_ptr<FolderListing> listing;
  int descriptor = -1;
};

// A folder listed whose subfolders the walk has yet to enter, from the next one on.
struct FolderReadAhead::Level {
  Text folder;
  std::shared_ptr<const Descriptor> descriptor;  // nullptr when given back
  SubfolderNames subfolders;
  std::size_t next = 0;
  std::deque<std::shared_ptr<Task>> tasks;  // for the subfolders from next on, as begun
};

FolderReadAhead::FolderReadAhead() = default;
FolderReadAhead::~FolderReadAhead() { stop(); }

void FolderReadAhead::start() {
  if (running()) return;
  const std::size_t threads = std::min<std::size_t>(kMostThreads, std::thread::hardware_concurrency() / 2);
  stopping_ = false;
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

void FolderReadAhead::stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  levels_.clear();
  reading_ = 0;
}

std::optional<FolderReadAhead::Read> FolderReadAhead::take(TextView path, int parentDescriptor) {
  if (!running()) return std::nullopt;
  const SplitPath split = splitPath(path);
  name_.clear();
  if (!appendUtf8(name_, split.name)) return std::nullopt;

  std::unique_lock<std::mutex> lock(mutex_);
  // The level of the folder's parent, the walk's own folder or one it came back to.
  auto level = std::find_if(levels_.rbegin(), levels_.rend(), [&](const Level& l) { return l.folder == split.folder; });
  if (level == levels_.rend()) return std::nullopt;
  std::size_t at = level->next;
  while (at < level->subfolders.size() && level->subfolders[at] != name_) ++at;
  if (at == level->subfolders.size()) return std::nullopt;

  // The subtrees the walk passed over are not walked: what was read of them goes, as does the
  // folder taken, from the count of those waiting.
  const std::size_t readingBefore = reading_;
  const auto letGo = [&](const std::shared_ptr<Task>& task) { reading_ -= task != nullptr; };
  for (auto above = levels_.rbegin(); above != level; ++above) std::for_each(above->tasks.begin(), above->tasks.end(), letGo);
  levels_.erase(level.base(), levels_.end());
  Level& parent = levels_.back();
  for (; parent.next < at; ++parent.next) {
    if (parent.tasks.empty()) continue;
    letGo(parent.tasks.front());
    parent.tasks.pop_front();
  }
  std::shared_ptr<Task> task;
  if (!parent.tasks.empty()) {
    task = std::move(parent.tasks.front());
    parent.tasks.pop_front();
    letGo(task);
  }
  ++parent.next;
  if (!parent.descriptor && parent.next < parent.subfolders.size() && parentDescriptor >= 0) {
    const int copy = fcntl(parentDescriptor, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) parent.descriptor = std::make_shared<const Descriptor>(copy);
  }
  if (parent.next == parent.subfolders.size()) levels_.pop_back();
  // Room in the window, or a level that can be read in again.
  if (reading_ < readingBefore || parent.descriptor) changed_.notify_all();
  // A folder still being read is read again rather than waited for: mostly it is the first
  // subfolder of the folder listed last, asked for at once (a chain of folders asks for nothing
  // else), and waiting for a thread to hand it over costs more than reading it.
  if (!task || !task->done || !task->listing) return std::nullopt;
  Read read{std::move(task->listing), task->descriptor};
  task->descriptor = -1;
  return read;
}

void FolderReadAhead::listed(TextView path, int descriptor, SubfolderNames subfolders) {
  if (!running() || subfolders.empty()) return;
  // A folder with one subfolder has nothing to read ahead in it (the walk reads the one it asks
  // for next itself), and a chain of such folders costs no more than without this.
  const bool readsIn = subfolders.size() > 1;
  const int copy = readsIn ? fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    Level& level = levels_.emplace_back();
    level.folder.assign(path);
    if (copy >= 0) level.descriptor = std::make_shared<const Descriptor>(copy);
    level.subfolders = std::move(subfolders);
    keepFewDescriptors();
  }
  if (copy >= 0) changed_.notify_all();
}

void FolderReadAhead::keepFewDescriptors() {
  if (levels_.size() <= kLevelsWithDescriptors) return;
  // Only the levels nearest the walk are read ahead in, and the one that has just come within
  // their number still has its copy: only that next one up can still hold one.
  levels_[levels_.size() - kLevelsWithDescriptors - 1].descriptor.reset();
}

std::shared_ptr<FolderReadAhead::Task> FolderReadAhead::nextTask() {
  if (reading_ >= kWindow) return nullptr;
  // In the order the walk will ask: the walk's own folder's subfolders first, then up.
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    std::size_t next = level->next + level->tasks.size();
    // The folder the walk asks for next it asks for soon, before a thread could have read it:
    // the walk reads that one itself, and its place stays empty.
    const bool skipsNext = level == levels_.rbegin() && next == level->next;
    if (skipsNext) ++next;
    if (next >= level->subfolders.size()) continue;
    if (!level->descriptor) return nullptr;
    if (skipsNext) level->tasks.push_back(nullptr);
    auto task = std::make_shared<Task>(std::string(level->subfolders[next]), level->descriptor);
    level->tasks.push_back(task);
    ++reading_;
    return task;
  }
  return nullptr;
}

void FolderReadAhead::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    std::shared_ptr<Task> task;
    changed_.wait(lock, [&] { return stopping_ || (task = nextTask()); });
    if (stopping_) return;
    lock.unlock();
    // As PosixFileSystem::openListing opens a folder, only from the parent's copy.
    const int descriptor = openat(task->parent->value, task->name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<FolderListing> listing;
    if (descriptor >= 0) listing = readFolder(descriptor);
    lock.lock();
    task->listing = std::move(listing);
    task->descriptor = descriptor;
    task->done = true;
  }
}

}  // namespace orvalis
