// The preview's plans, made on a thread of their own so that the dialog answers while a rule is
// typed: the tree is read from the disk once, when the preview opens, and every plan after that
// is made from those listings in memory (snapshot_file_system.h), unless the dialog asks for the
// tree to be read again (F5, and 実行's last look before a run).
//
// One plan is made at a time, always for the newest request: a request that comes while a plan is
// being made stops that plan, and one that waits is replaced. A request may ask to wait a while
// first (the pause after a keystroke), so that a quick typist's every key does not start a plan:
// the thread itself waits, and a newer request starts the wait again. Each finished plan is posted to the
// dialog as kMessagePlanned with its request's number; the dialog shows it only if no newer one
// has been asked for. Only the folder's existence is asked of the disk for a plan from memory, so
// that a folder deleted meanwhile is said at the next plan.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/rename_plan.h"
#include "engine/rename_request.h"
#include "engine/snapshot_file_system.h"
#include "engine/text_services.h"
#include "platform/win32/win32_file_system.h"
#include "ui/file_keys.h"

namespace orvalis::ui {

// A new name given a file over the rule's: typed, pasted, or read from a list file (line: the
// list's line it came from; 0 for a name given by hand, which is on no line). path: where the
// file was last seen, or the path the list names.
struct TypedName {
  Text name;
  Text path;
  std::uint32_t line = 0;
  // Of the row the file was last seen in (preview_list.h): the identity it had, and the plan.
  FileIdentity seen{};
  std::uint64_t round = 0;
};
// By the file's key (file_keys.h): a plan finds a file kept by its lasting identity wherever it
// now is, and drops the name of one given by hand that is gone.
using TypedNames = std::vector<std::pair<FileKey, TypedName>>;

// A row of a list file with the path an earlier row has: the file takes the first row's name,
// and this row goes to the job too, which refuses it as the command line does.
struct RepeatedRow {
  std::uint32_t line;
  Text path;  // as the list names it, whole
  Text newName;
};

// Of a list file read: the rows naming a file again, in the list's order, and the rows refused
// on their own text, which refuse the job.
struct ListLines {
  std::vector<RepeatedRow> repeated;
  std::vector<RowRefusal> refused;
};

// Posted to the dialog; lParam: a PlannedPreview* the dialog deletes.
inline constexpr UINT kMessagePlanned = WM_APP + 20;

// The tree a preview was opened on: the main window's folder, read once, with its subfolders when
// the main window asked for them; the workbench's fields then choose among its files.
struct PreviewTree {
  explicit PreviewTree(RenameRequest opened);
  RenameRequest request;  // as the main window's fields gave it
  Text folder;            // the folder read: request.folder, checked, whole and clean
  Win32FileSystem disk;
  // The order the snapshot's walk takes, which is the run's; the planner's text rules too, used
  // on its thread only once it has the tree.
  std::unique_ptr<TextServices> order;
  std::unique_ptr<SnapshotFileSystem> snapshot;
  bool snapshotHasSubfolders = false;  // read with every folder below, as a job with subfolders needs
};

// On the job's worker, before the preview opens: Invalid (after the folder's warning) when there
// is no folder to read, Stopped when stopped, else Planned with the snapshot taken.
PlanOutcome readPreviewTree(PreviewTree& tree, Notifier& notifier, const RunControl& control);

enum class PlanPurpose {
  Show,       // from the listings read before
  ReadAgain,  // the tree read from the disk first
  Run,        // read from the disk first, for 実行 to compare with the rows shown
};

struct PlannedPreview {
  std::uint64_t number = 0;
  PlanPurpose purpose = PlanPurpose::Show;
  RenameRequest request;
  PlanOutcome outcome = PlanOutcome::Stopped;
  Text warning;  // the first one the plan gave: for Invalid, the reason
  RenamePlan plan;
  // Files kept by path (left out, or named by hand) that a new read of the tree found renamed
  // since, each from its old path to its new one: the plan took them so, and the list follows.
  // On a volume without lasting identities a file is found so when it alone of the files gone
  // had its size and last-write time, and one file alone of those no key names has them now.
  std::vector<std::pair<Text, Text>> renamed;
};

class PreviewPlanner {
 public:
  PreviewPlanner(HWND dialog, std::unique_ptr<PreviewTree> tree);
  ~PreviewPlanner();  // stops the plan being made and waits for the thread
  PreviewPlanner(const PreviewPlanner&) = delete;
  PreviewPlanner& operator=(const PreviewPlanner&) = delete;

  // The request's number, which its PlannedPreview carries. With names typed, the plan is the
  // job of a list: the rule's new names for the files it renames, the names typed for theirs
  // (a rule that asks nothing: those alone), so that refusals and the order of the moves are the
  // list's, and the request run is that list.
  // leftOutSeen: of each of the request's leftOutFiles, the identity it had when last seen,
  // so that a read of the tree finds one renamed since on a volume without lasting identities.
  std::uint64_t plan(RenameRequest request, PlanPurpose purpose,
                     std::chrono::milliseconds pause = std::chrono::milliseconds(0), TypedNames typed = {},
                     ListLines fromFile = {}, std::shared_ptr<const std::vector<FileIdentity>> leftOutSeen = {});
  // Stops the plan being made and drops the one waiting, for a rule the dialog itself refuses;
  // the number a plan would have had.
  std::uint64_t forget();
  // A plan the dialog has done with, let go of on the planner's thread: the rows of 100,000 files
  // are as many frees as they were allocations, which the dialog need not wait for.
  void discard(std::unique_ptr<PlannedPreview> plan);
  std::uint64_t newest() const { return newest_; }

 private:
  struct Pending {
    std::uint64_t number;
    PlanPurpose purpose;
    RenameRequest request;
    std::chrono::steady_clock::time_point due;
    TypedNames typed;
    ListLines fromFile;
    std::shared_ptr<const std::vector<FileIdentity>> leftOutSeen;
  };
  void work();
  void make(const Pending& pending);

  HWND dialog_;
  std::unique_ptr<PreviewTree> tree_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::optional<Pending> pending_;
  bool ending_ = false;
  // A read of the tree that a newer request stopped: the next plan reads it instead.
  bool readOwed_ = false;
  std::vector<std::unique_ptr<PlannedPreview>> discarded_;
  std::atomic<bool> stop_{false};
  std::uint64_t newest_ = 0;
  std::thread thread_;
};

}  // namespace orvalis::ui
