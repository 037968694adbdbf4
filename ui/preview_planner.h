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

namespace orvalis::ui {

// New names given files by hand over the rule's, by the file's path as the plan gives it.
using TypedNames = std::map<Text, Text>;

// Of names read from a list file: the line each file's name came from, by the file's path, and
// the list's rows refused on their own text, which refuse the job.
struct ListLines {
  std::map<Text, std::uint32_t> lines;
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
  // Of the request's files left out (the rows unticked), those still in the tree the job walks,
  // in the request's order: the list shows them after the plan's rows.
  std::vector<Text> leftOutShown;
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
  std::uint64_t plan(RenameRequest request, PlanPurpose purpose,
                     std::chrono::milliseconds pause = std::chrono::milliseconds(0), TypedNames typed = {},
                     ListLines fromFile = {});
  // Stops the plan being made and drops the one waiting, for a rule the dialog itself refuses;
  // the number a plan would have had.
  std::uint64_t forget();
  std::uint64_t newest() const { return newest_; }

 private:
  struct Pending {
    std::uint64_t number;
    PlanPurpose purpose;
    RenameRequest request;
    std::chrono::steady_clock::time_point due;
    TypedNames typed;
    ListLines fromFile;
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
  std::atomic<bool> stop_{false};
  std::uint64_t newest_ = 0;
  std::thread thread_;
};

}  // namespace orvalis::ui
