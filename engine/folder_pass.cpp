#include "folder_pass.h"

#include <algorithm>
#include <string_view>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cycle_steps.h"
#include "folder_moves.h"
#include "messages.h"
#include "name_list/name_list_index.h"
#include "name_rewriting.h"
#include "path_join.h"
#include "photo_date/file_dates.h"
#include "text_services.h"
#include "tree_walk.h"

namespace orvalis {

namespace {

Text asText(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  return Text(digits.begin(), digits.end());
}

// Whether name is the new name with its {dup} mark given one of the suffixes: nothing, or "-"
// and a number from 2 on.
bool hasItsOwnSuffix(TextView name, TextView marked) {
  const std::size_t mark = marked.find(kDuplicateMark);
  if (mark == TextView::npos || marked.find(kDuplicateMark, mark + 1) != TextView::npos) return false;
  const TextView before = marked.substr(0, mark), after = marked.substr(mark + 1);
  if (name.size() < before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after)) return false;
  const TextView suffix = name.substr(before.size(), name.size() - before.size() - after.size());
  if (suffix.empty()) return true;
  if (suffix.size() < 2 || suffix[0] != u'-' || suffix[1] < u'1' || suffix[1] > u'9') return false;
  if (suffix.size() == 2 && suffix[1] == u'1') return false;
  return std::all_of(suffix.begin() + 1, suffix.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

TextView messageFor(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::NameTaken: return messages::kNameTaken;
    case ProblemKind::SameName: return messages::kSameName;
    case ProblemKind::CannotList: return messages::kCannotList;
    case ProblemKind::TooComplex: return messages::kTooComplex;
  }
  return messages::kCannotList;
}

}  // namespace

// One folder being walked: its selected files, in the walk's order once its listing has been
// read, and every name it lists, kept as the volume matches names, for the rename step's
// decisions.
struct FolderPass::Frame {
  explicit Frame(const VolumeNames& volumeNames) : names(volumeNames) {}

  FolderNames names;
  FolderPlan plan;
  std::vector<std::size_t> numbered;  // of files, those that take a number
  std::vector<std::size_t> duplicates;  // of files, those whose new name awaits its {dup} suffix
};

FolderPass::FolderPass(FileSystem& fileSystem, Notifier& notifier, PassOptions options)
    : fileSystem_(fileSystem), notifier_(notifier), options_(std::move(options)), selection_(options_.selection) {
  if (!selection_) {
    // The extension filter alone: no wildcard, so nothing that could be refused.
    SelectionProblem none;
    selection_ = std::make_shared<const Selection>(
        *Selection::make(options_.extensionFilter, {}, {}, false, fileSystem_.names(), none));
  }
}

FolderPass::~FolderPass() = default;

PassResult FolderPass::run(const Text& folder, PassMode mode) {
  runMark_ = runMarkNow();
  failedRenames_.clear();
  unrepresentable_.clear();
  cycleFailures_.clear();
  stranded_.clear();
  noDate_.clear();
  datedByModified_.clear();
  renamed_ = 0;
  refused_ = false;
  warned_ = false;
  stopped_ = false;
  walkPastProblems_ = findAll_ && mode == PassMode::CheckOnly;
  nextNumber_ = 0;
  root_ = folder;
  listed_.reset();
  heldProblems_.clear();
  holdingProblems_ = false;
  std::vector<RowRefusal> listRefusals;
  if (options_.list) {
    const NameList& rows = options_.list->rows;
    const TextServices& textServices = *options_.rule->textServices();
    listRefusals = options_.list->refused;
    refuseNamesTheVolumeCannotMake(rows, fileSystem_.names(), listRefusals);
    listed_ = std::make_unique<NameListIndex>(rows, fileSystem_.names(), textServices);
    listed_->refuseFilesListedTwice(listRefusals);
    // A pass that renames as it walks begins only on a list with no refusal at all.
    if (mode == PassMode::Rename && !listRefusals.empty()) {
      listed_.reset();
      tellListRefusals(std::move(listRefusals));
      return PassResult::Refused;
    }
    holdingProblems_ = true;
  }

  // The walk's order is the one numbers follow: a folder's first number is the count of the
  // numbered files the walk met before it.
  TreeWalk walk(fileSystem_, options_.rule->textServices());
  walk.start(folder, options_.subfoldersOn);
  for (TreeWalk::Step step; (step = walk.next()) != TreeWalk::Step::End;) {
    if (stopRequested()) {
      stopped_ = true;
      break;
    }
    if (step == TreeWalk::Step::WalkedBefore) continue;
    path_ = walk.path();
    if (step == TreeWalk::Step::CannotList) {
      if (!problem(ProblemKind::CannotList, path_, {})) break;
      continue;
    }
    if (!(listed_ ? walkListedFolder(walk, mode) : walkFolder(walk, mode))) break;
  }

  if (stopped_) return PassResult::Stopped;
  if (listed_) {
    // Which rows name no file is known only of a whole walk; one a problem ended knows less.
    const bool walkedWhole = !refused_ || walkPastProblems_;
    if (walkedWhole && mode == PassMode::CheckOnly) {
      const NameList& rows = options_.list->rows;
      // A row refused already (a file an earlier row names) has its reason.
      std::unordered_set<std::uint32_t> refusedLines;
      for (const RowRefusal& refusal : listRefusals) refusedLines.insert(refusal.line);
      for (const std::size_t row : listed_->unmet()) {
        if (refusedLines.contains(rows.line(row))) continue;
        listRefusals.push_back(RowRefusal{RowProblem::NotFound, rows.line(row), rows.oldName(row), rows.newName(row)});
      }
    }
    tellListRefusals(std::move(listRefusals));
  }
  return refused_ ? PassResult::Refused : PassResult::Passed;
}

bool FolderPass::walkFolder(TreeWalk& walk, PassMode mode) {
  Frame frame(fileSystem_.names());
  FolderPlan& plan = frame.plan;
  FolderListing& listing = walk.listing();
  const std::size_t entries = listing.sizeHint();
  frame.names.reserve(entries);
  // With an extension filter few of the entries may be selected; without one nearly all are.
  if (selection_->extensions().empty()) plan.reserve(entries);
  const RenameRule& rule = *options_.rule;
  const bool entersSubfolders = this->entersSubfolders();
  const std::unordered_set<Text>* leftOut = selection_->leftOutOf(path_);
  ListingEntry entry;
  while (listing.next(entry)) {
    if (stopRequested()) {
      stopped_ = true;
      return false;
    }
    if (entry.name == u"." || entry.name == u"..") continue;
    frame.names.add(entry.name);
    if (entry.attributes & kAttributeDirectory) {
      if (!entersSubfolders || !entersFolder(entry.name)) continue;
      if (selection_->choosesOnlyGivenFiles() &&
          !selection_->leadsToChosenFiles(joinPath(path_, entry.name), fileSystem_.names(), selectionKey_)) {
        continue;
      }
      if (entry.representable) {
        walk.enterLater(entry.name);
      } else {
        // Never entered: no path the platform takes leads into it.
        plan.add(entry.name, entry.identity, FileDecision::Unrepresentable);
      }
      continue;
    }
    if (!isSelected(entry)) continue;
    if (leavesOut(entry, leftOut)) {
      plan.add(entry.name, entry.identity, FileDecision::LeftOut);
      continue;
    }
    if (!entry.representable) {
      // Worth a word only where the search could have matched it, unless every file counts.
      if (everyUnrepresentable_ || rule.finds(entry.name) == RuleMatch::Found) {
        plan.add(entry.name, entry.identity, FileDecision::Unrepresentable);
      }
      continue;
    }
    plan.add(entry.name, entry.identity);
  }
  walk.closeListing();
  putInWalkOrder(walk, plan);
  for (std::size_t file = 0; file < plan.size(); ++file) {
    if (plan.decision(file) == FileDecision::Unrepresentable || plan.decision(file) == FileDecision::LeftOut) continue;
    if (!examineFile(frame, file)) return false;
  }
  return finish(frame, mode);
}

// A list's folder: only the files its rows name, each given its row's new name, and only the
// subfolders on the way to other rows.
bool FolderPass::walkListedFolder(TreeWalk& walk, PassMode mode) {
  Frame frame(fileSystem_.names());
  FolderPlan& plan = frame.plan;
  FolderListing& listing = walk.listing();
  frame.names.reserve(listing.sizeHint());
  {
    TextView below = TextView(path_).substr(std::min(root_.size(), path_.size()));
    while (!below.empty() && (below.front() == u'\\' || below.front() == u'/')) below.remove_prefix(1);
    listedFolder_.assign(below);
  }
  const NameList& rows = options_.list->rows;
  const std::unordered_set<Text>* leftOut = selection_->leftOutOf(path_);
  const bool showsLeftOut = leftOut != nullptr || selection_->leavesOutByIdentity();
  // No more files than rows are taken, the few left out aside: the plan never grows far past
  // what the list can name.
  plan.reserve(std::min(listing.sizeHint(), rows.size()));
  std::vector<std::uint32_t> listedRows;  // of each file, the row naming it (kNoRow: one left out)
  listedRows.reserve(std::min(listing.sizeHint(), rows.size()));
  constexpr std::uint32_t kNoRow = static_cast<std::uint32_t>(-1);
  const auto listedPath = [this](TextView name) -> const Text& {
    listedPath_.assign(listedFolder_);
    if (!listedPath_.empty()) listedPath_.push_back(u'\\');
    listedPath_.append(name);
    return listedPath_;
  };
  ListingEntry entry;
  while (listing.next(entry)) {
    if (stopRequested()) {
      stopped_ = true;
      return false;
    }
    if (entry.name == u"." || entry.name == u"..") continue;
    frame.names.add(entry.name);
    // A name the platform cannot represent is only a form to show: no row can name it.
    if (!entry.representable) continue;
    if (entry.attributes & kAttributeDirectory) {
      if (entersFolder(entry.name) && listed_->namesSomethingIn(listedPath(entry.name))) walk.enterLater(entry.name);
      continue;
    }
    const std::size_t row = listed_->find(listedPath(entry.name));
    if (row == NameListIndex::kNone) {
      // A file the user left out is shown in its place, as in a job of the rule.
      if (showsLeftOut && isSelected(entry) && leavesOut(entry, leftOut)) {
        plan.add(entry.name, entry.identity, FileDecision::LeftOut);
        listedRows.push_back(kNoRow);
      }
      continue;
    }
    plan.add(entry.name, entry.identity);
    listedRows.push_back(static_cast<std::uint32_t>(row));
  }
  walk.closeListing();
  // The new names are set once the files are in the walk's order, as a rule's are, when what the
  // sort held has been given back; the order and the rows are given back before the moves are
  // planned.
  {
    const std::vector<std::size_t> order = putInWalkOrder(walk, plan);
    for (std::size_t file = 0; file < plan.size(); ++file) {
      const std::uint32_t row = listedRows[order.empty() ? file : order[file]];
      if (row == kNoRow) continue;
      const Text newName = rows.newName(row);
      // An empty new name leaves the file as it is.
      plan.setNewName(file, newName.empty() ? plan.name(file) : TextView(newName));
    }
  }
  std::vector<std::uint32_t>().swap(listedRows);
  if (listener_) {
    for (std::size_t file = 0; file < plan.size(); ++file) listener_->onFileChecked();
  }
  return finish(frame, mode);
}

void FolderPass::tellListRefusals(std::vector<RowRefusal> refusals) {
  holdingProblems_ = false;
  sortForTelling(refusals);
  Text path;
  for (const RowRefusal& refusal : refusals) {
    path = joinPath(root_, refusal.oldName);
    if (!warned_) {
      Text message = rowRefusalMessage(refusal);
      // The sentences that name only the line or the new name are told which file too.
      if (refusal.problem != RowProblem::NotFound && refusal.problem != RowProblem::ListedTwice &&
          refusal.problem != RowProblem::BadOldName) {
        message += u"\n" + path;
      }
      notifier_.showWarning(message);
      warned_ = true;
    }
    refused_ = true;
    if (listener_) listener_->onListRefusal(refusal, path);
  }
  std::vector<Problem> held = std::move(heldProblems_);
  heldProblems_.clear();
  for (Problem& held1 : held) problem(held1.kind, std::move(held1.path), std::move(held1.newPath), held1.identity);
}

std::vector<std::size_t> FolderPass::putInWalkOrder(const TreeWalk& walk, FolderPlan& plan) {
  if (plan.size() < 2 || walk.listedInWalkOrder()) return {};
  std::vector<TextView> names;
  names.reserve(plan.size());
  for (std::size_t file = 0; file < plan.size(); ++file) names.push_back(plan.name(file));
  std::vector<std::size_t> order = walk.inWalkOrder(names);
  names = {};
  plan.reorder(order);
  return order;
}

bool FolderPass::examineFile(Frame& frame, std::size_t file) {
  const RenameRule& rule = *options_.rule;
  FolderPlan& plan = frame.plan;
  const TextView name = plan.name(file);
  if (listener_) listener_->onFileChecked();
  if (rule.numbers()) {
    const RuleMatch found = rule.findsName(name);
    if (found == RuleMatch::TooComplex) return tooComplex(plan, file);
    if (found == RuleMatch::Found) {
      // Its number is its place among the folder's numbered files, known once all are found.
      frame.numbered.push_back(file);
      return true;
    }
  }
  const RuleMatch match = applyRule(plan, file, 0);
  if (match == RuleMatch::TooComplex) return tooComplex(plan, file);
  if (match == RuleMatch::NoDate) return true;
  if (match == RuleMatch::Found && rule.marksDuplicates()) {
    // Its suffix depends on the folder's other new names, known once all are worked out.
    plan.setNewName(file, newName_);
    frame.duplicates.push_back(file);
    return true;
  }
  if (rule.convertsOnly()) {
    // Whether another file holds its new name is read from the whole listing, once it has ended.
    fileSystem_.names().toStoredName(newName_);
    plan.setNewName(file, newName_);
    return true;
  }
  return checkNewName(plan, file);
}

bool FolderPass::suffixDuplicates(Frame& frame) {
  if (frame.duplicates.empty()) return true;
  FolderPlan& plan = frame.plan;
  const VolumeNames& names = fileSystem_.names();
  std::vector<std::size_t>& files = frame.duplicates;
  // The first in natural order of the old names keeps the name without a suffix.
  if (const TextServices* services = options_.rule->textServices()) {
    std::vector<TextView> oldNames;
    oldNames.reserve(files.size());
    for (const std::size_t file : files) oldNames.push_back(plan.name(file));
    std::vector<std::size_t> sorted;
    sorted.reserve(files.size());
    for (const std::size_t position : services->naturalOrder(oldNames)) sorted.push_back(files[position]);
    files = std::move(sorted);
  }
  // A name is free unless an earlier file took it or a file that stays where it is holds it:
  // the files given suffixes here move away from their old names, unless one comes back to it.
  std::unordered_set<Text> moving, taken;
  Text key;
  for (const std::size_t file : files) {
    names.nameKeyInto(plan.name(file), key);
    moving.insert(key);
  }
  // A file named so before keeps its name: run again over a folder it named, the job gives
  // suffixes only to the files new to it, never shuffles the old ones' among them.
  std::vector<std::size_t> rest;
  for (const std::size_t file : files) {
    names.nameKeyInto(plan.name(file), key);
    if (!hasItsOwnSuffix(plan.name(file), plan.newName(file)) || taken.contains(key)) {
      rest.push_back(file);
      continue;
    }
    taken.insert(key);
    newName_.assign(plan.name(file));
    if (!checkNewName(plan, file)) return false;
  }
  std::unordered_map<Text, std::uint64_t> nextSuffix;  // by the new name with its mark
  for (const std::size_t file : rest) {
    const Text marked(plan.newName(file));
    std::uint64_t& next = nextSuffix[marked];
    if (next == 0) next = 1;
    for (;; ++next) {
      const Text suffix = next == 1 ? Text() : u"-" + asText(next);
      newName_.clear();
      for (const char16_t c : marked) {
        if (c == kDuplicateMark) {
          newName_.append(suffix);
        } else {
          newName_.push_back(c);
        }
      }
      names.toStoredName(newName_);
      names.nameKeyInto(newName_, key);
      if (taken.contains(key)) continue;
      if (!moving.contains(key) && frame.names.lists(newName_)) continue;
      break;
    }
    taken.insert(key);
    ++next;
    if (!checkNewName(plan, file)) return false;
  }
  return true;
}

RuleMatch FolderPass::applyRule(FolderPlan& plan, std::size_t file, std::uint64_t number) {
  const RenameRule& rule = *options_.rule;
  const TextView name = plan.name(file);
  if (!rule.usesDates()) return rule.apply(name, number, newName_);
  datePath_.assign(path_).append(1, u'\\').append(name);
  FileDates dates(fileSystem_, datePath_, rule.localTimeOf(), rule.datesFallBackToModified());
  const RuleMatch match = rule.apply(name, number, dates, newName_);
  // A file without its date is left as it is, and named in a warning of its own.
  if (match == RuleMatch::NoDate) plan.decide(file, FileDecision::NoDate);
  if (match == RuleMatch::Found && dates.tookModifiedForTaken()) datedByModified_.push_back(datePath_);
  if (match == RuleMatch::Found && dates.first()) plan.setDate(file, *dates.first());
  return match;
}

bool FolderPass::checkNewName(FolderPlan& plan, std::size_t file) {
  // The name the volume will really store, from here on: the checks test that name.
  fileSystem_.names().toStoredName(newName_);
  plan.setNewName(file, newName_);
  const TextView name = plan.name(file);
  const Text& newName = newName_;
  const RenameRule& rule = *options_.rule;
  auto refuse = [&] {
    plan.decide(file, FileDecision::Refused);
    return fileProblem(ProblemKind::NameTaken, plan, file);
  };
  if (classic()) {
    // Only a new name that still holds the search text is tested here; the test does not ask
    // whether the name changed, so a name the rewrite leaves as it was finds the file itself.
    if (rule.finds(newName) == RuleMatch::Found && fileSystem_.exists(joinPath(path_, newName))) return refuse();
    return true;
  }
  if (newName == name) return true;
  // Whether the new name is taken is known only once the folder's renames are decided together
  // (decideMoves): a name another file of the job leaves is free by then. The search is asked
  // here so that a name it cannot answer for ends the pass before anything is decided.
  if (rule.finds(newName) == RuleMatch::TooComplex) return tooComplex(plan, file);
  return true;
}

bool FolderPass::numberFiles(Frame& frame) {
  if (frame.numbered.empty()) return true;
  const RenameRule& rule = *options_.rule;
  FolderPlan& plan = frame.plan;
  const std::uint64_t first = rule.numbersPerFolder() ? 0 : nextNumber_;
  const std::uint64_t last = first + (frame.numbered.size() - 1);
  if (last < first || !rule.numberFits(last)) {
    // A number past the largest there is would wrap round to small ones: no plan for the job.
    walkPastProblems_ = false;
    if (!warned_) notifier_.showWarning(Text(messages::kNumberTooLarge));
    warned_ = true;
    refused_ = true;
    return false;
  }
  nextNumber_ = last + 1;
  for (std::size_t place = 0; place < frame.numbered.size(); ++place) {
    const std::size_t file = frame.numbered[place];
    const RuleMatch match = applyRule(plan, file, first + place);
    if (match == RuleMatch::TooComplex) return tooComplex(plan, file);
    if (match == RuleMatch::NoDate) continue;
    if (match == RuleMatch::Found && rule.marksDuplicates()) {
      plan.setNewName(file, newName_);
      frame.duplicates.push_back(file);
      continue;
    }
    if (!checkNewName(plan, file)) return false;
  }
  return true;
}

// No answer for one name is no plan for the job, and every other name could cost as long: the
// pass ends here, even one told to find every problem.
bool FolderPass::tooComplex(const FolderPlan& plan, std::size_t file) {
  walkPastProblems_ = false;
  fileProblem(ProblemKind::TooComplex, plan, file, false);
  return false;
}

bool FolderPass::isSelected(const ListingEntry& entry) {
  if (selection_->choosesOnlyGivenFiles()) {
    return selection_->choosesFile(path_, entry.name, fileSystem_.names(), selectionKey_);
  }
  return selection_->chooses(entry.name, entry.attributes, fileSystem_.names(), selectionKey_);
}

bool FolderPass::leavesOut(const ListingEntry& entry, const std::unordered_set<Text>* leftOut) {
  if (selection_->leavesOut(entry.identity)) return true;
  if (leftOut == nullptr) return false;
  fileSystem_.names().nameKeyInto(entry.name, selectionKey_);
  return leftOut->count(selectionKey_) != 0;
}

bool FolderPass::entersSubfolders() const {
  if (!options_.subfoldersOn) return false;
  if (!options_.depth) return true;
  // The folder's level below the root: one separator for each folder on the way down.
  const TextView below = TextView(path_).substr(std::min(root_.size(), path_.size()));
  return static_cast<std::size_t>(std::count(below.begin(), below.end(), u'\\')) < *options_.depth;
}

bool FolderPass::fileProblem(ProblemKind kind, const FolderPlan& plan, std::size_t file, bool withNewName) {
  return problem(kind, joinPath(path_, plan.name(file)), withNewName ? joinPath(path_, plan.newName(file)) : Text(),
                 plan.identity(file), plan.date(file));
}

bool FolderPass::problem(ProblemKind kind, Text path, Text newPath, FileIdentity identity, const FileDate* date) {
  std::optional<FileDate> shown;
  if (date) shown = *date;
  if (holdingProblems_) {
    // A list's refusals are told first; the walk's problems wait for the end of the walk.
    heldProblems_.push_back(Problem{kind, std::move(path), std::move(newPath), identity, shown});
    refused_ = true;
    return walkPastProblems_;
  }
  // The first problem of the pass is the one the user is told of; the rest are for a listener.
  if (!warned_) {
    notifier_.showWarning(kind == ProblemKind::TooComplex ? Text(messageFor(kind)) + u"\n" + path
                                                          : Text(messageFor(kind)));
    warned_ = true;
  }
  refused_ = true;
  if (listener_) listener_->onProblem(Problem{kind, std::move(path), std::move(newPath), identity, shown});
  return walkPastProblems_;
}

bool FolderPass::finish(Frame& frame, PassMode mode) {
  if (!numberFiles(frame)) return false;
  if (!suffixDuplicates(frame)) return false;
  FolderPlan& plan = frame.plan;
  plan.folder = path_;
  if (!checkNewNamesDiffer(plan)) return false;
  if (classic()) {
    caseChanges_.clear();
    decideRenames(plan, frame.names, false, &caseChanges_);
    if (!caseChanges_.empty()) reserveCaseChanges(plan, frame.names, fileSystem_, caseChanges_, runMark_);
  } else if (!decideFolderMoves(frame)) {
    return false;
  }
  if (listener_) listener_->onFolderPlanned(plan);
  if (mode == PassMode::Rename) rename(plan);
  return !stopped_;
}

bool FolderPass::decideFolderMoves(Frame& frame) {
  FolderPlan& plan = frame.plan;
  RefusedMoves refused;
  decideMoves(plan, frame.names, fileSystem_, *options_.rule, runMark_, refused);
  for (const auto& [files, kind] : {std::pair{&refused.taken, ProblemKind::NameTaken}, std::pair{&refused.same, ProblemKind::SameName}}) {
    for (const std::uint32_t file : *files) {
      if (!fileProblem(kind, plan, file)) return false;
    }
  }
  return true;
}

// All paths of one folder share its prefix, so equal new names are equal new paths. Unchanged
// names take part too: a new name equal to a sibling's current name is caught here.
bool FolderPass::checkNewNamesDiffer(FolderPlan& plan) {
  const std::size_t files = plan.size();
  std::vector<bool> shared;
  auto sameName = [&](std::size_t first, std::size_t i) {
    if (!walkPastProblems_) {
      return fileProblem(ProblemKind::SameName, plan, i);
    }
    shared.resize(files);
    shared[i] = shared[first] = true;
    return true;
  };
  // A file refused already (its new name taken) has its reason; it is no second one's. Outside
  // the classic request a file whose name stays holds it as a file outside the job would:
  // another file wanting it is decided by decideMoves, as taken.
  const bool classic = this->classic();
  auto outOfTheCheck = [&](std::size_t file) {
    return plan.decision(file) == FileDecision::Unrepresentable || plan.decision(file) == FileDecision::Refused ||
           plan.decision(file) == FileDecision::NoDate || plan.decision(file) == FileDecision::LeftOut ||
           (!classic && plan.newName(file) == plan.name(file));
  };
  // Most folders hold a few files, which are compared pair by pair for less than a table costs.
  constexpr std::size_t kComparedInPairs = 24;
  if (files <= kComparedInPairs) {
    for (std::size_t i = 1; i < files; ++i) {
      if (outOfTheCheck(i)) continue;
      for (std::size_t first = 0; first < i; ++first) {
        if (outOfTheCheck(first) || plan.newName(first) != plan.newName(i)) continue;
        if (!sameName(first, i)) return false;
        break;
      }
    }
  } else {
    // The first file with each new name, by open addressing over the files' places: a table
    // of a million names costs 16 MiB, not a node apiece.
    struct FirstWithName {
      std::uint32_t hash = 0;
      std::uint32_t file = UINT32_MAX;
    };
    std::size_t size = 1;
    while (size < files * 2) size *= 2;
    std::vector<FirstWithName> table(size);
    const std::hash<TextView> hashOf;
    for (std::size_t i = 0; i < files; ++i) {
      if (outOfTheCheck(i)) continue;
      const TextView newName = plan.newName(i);
      const auto hash = static_cast<std::uint32_t>(hashOf(newName));
      std::size_t at = hash & (size - 1);
      while (table[at].file != UINT32_MAX && !(table[at].hash == hash && plan.newName(table[at].file) == newName)) {
        at = (at + 1) & (size - 1);
      }
      if (table[at].file == UINT32_MAX) {
        table[at] = {hash, static_cast<std::uint32_t>(i)};
      } else if (!sameName(table[at].file, i)) {
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < shared.size(); ++i) {
    if (!shared[i]) continue;
    plan.decide(i, FileDecision::Refused);
    fileProblem(ProblemKind::SameName, plan, i);
  }
  return true;
}

void FolderPass::rename(const FolderPlan& plan) {
  auto detour = plan.detours().begin();
  for (std::size_t position = 0; position < plan.size(); ++position) {
    const std::size_t i = plan.inOrder(position);
    const FileDecision decision = plan.decision(i);
    if (decision == FileDecision::Rename && detour != plan.detours().end() && detour->file == i &&
        detour->files == 1) {
      journal::PlannedMove change;
      change.step = journal::PlannedMove::Step::CaseChange;
      change.from = joinPath(path_, plan.name(i));
      change.to = joinPath(path_, plan.newName(i));
      change.temporary = joinPath(path_, detour->temporaryName);
      CaseChangeOutcome made = makeCaseChange(fileSystem_, StepMarks{}, change);
      if (made.result == MoveResult::Moved) ++renamed_;
      if (made.stranded) {
        stranded_.push_back(std::move(*made.stranded));
      } else if (made.result == MoveResult::Failed) {
        failedRenames_.push_back(change.from);
      }
      if (listener_) listener_->onRenamed(plan, i, made.result);
      ++detour;
      continue;
    }
    if (decision == FileDecision::Rename && detour != plan.detours().end() && detour->file == i) {
      // A cycle: its files are the next ones of the order, made whole or put back whole.
      std::vector<journal::PlannedRename> cycle(detour->files);
      for (std::size_t k = 0; k < cycle.size(); ++k) {
        const std::size_t file = plan.inOrder(position + k);
        cycle[k].oldPath = joinPath(path_, plan.name(file));
        cycle[k].newPath = joinPath(path_, plan.newName(file));
        cycle[k].identity = plan.identity(file);
      }
      cycle.front().temporaryPath = joinPath(path_, detour->temporaryName);
      CycleOutcome made = makeCycle(fileSystem_, nullptr, cycle);
      renamed_ += made.made;
      if (made.failedAt) cycleFailures_.push_back(messages::cycleFailedMessage(*made.failedAt, made.putBack));
      for (auto& file : made.stranded) stranded_.push_back(std::move(file));
      if (listener_) {
        for (std::size_t k = 0; k < cycle.size(); ++k) {
          listener_->onRenamed(plan, plan.inOrder(position + k), made.made ? MoveResult::Moved : MoveResult::Failed);
        }
      }
      position += cycle.size() - 1;
      ++detour;
      continue;
    }
    if (isLeftForItsName(decision)) {
      unrepresentable_.push_back(joinPath(path_, plan.name(i)));
      continue;
    }
    if (decision == FileDecision::NoDate) {
      noDate_.push_back(joinPath(path_, plan.name(i)));
      continue;
    }
    if (decision != FileDecision::Rename) continue;
    if (stopRequested()) {
      stopped_ = true;
      return;
    }
    // Built in place, as joinPath would, without two new strings per file.
    source_.assign(path_).append(1, u'\\').append(plan.name(i));
    target_.assign(path_).append(1, u'\\').append(plan.newName(i));
    const MoveResult result = fileSystem_.move(source_, target_);
    if (result == MoveResult::Moved) ++renamed_;
    if (result == MoveResult::Failed) failedRenames_.push_back(source_);
    if (listener_) listener_->onRenamed(plan, i, result);
  }
}

}  // namespace orvalis
