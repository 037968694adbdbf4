#include "folder_moves.h"

#include <chrono>
#include <unordered_set>

#include "move_plan.h"

namespace orvalis {

namespace {

// The plan's files that change their names, as the planner reads them.
class PlannedMoves final : public MoveRequests {
 public:
  PlannedMoves(const FolderPlan& plan, const RenameRule& rule) : plan_(plan), rule_(rule) {}

  std::vector<std::uint32_t> files;  // their places in the plan

  std::size_t size() const override { return files.size(); }
  TextView name(std::size_t file) const override { return plan_.name(files[file]); }
  TextView newName(std::size_t file) const override { return plan_.newName(files[file]); }
  // Asked only of a file whose new name is taken, so a rule's search runs again for few names.
  // A converted name is refused whatever the search finds in it.
  bool searchStillFinds(std::size_t file) const override {
    return rule_.convertsOnly() || rule_.finds(plan_.newName(files[file])) == RuleMatch::Found;
  }

 private:
  const FolderPlan& plan_;
  const RenameRule& rule_;
};

class FolderListed final : public ListedNames {
 public:
  explicit FolderListed(FolderNames& names) : names_(names) {}
  bool listed(TextView name) override { return names_.lists(name); }

 private:
  FolderNames& names_;
};

}  // namespace

Text runMarkNow() {
  // Seconds since the epoch in base 36, last six digits: a new mark every second, the same
  // one again only after about 69 years.
  auto seconds = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  Text mark;
  for (int i = 0; i < 6; ++i, seconds /= 36) {
    const auto digit = static_cast<char16_t>(seconds % 36);
    mark.insert(mark.begin(), digit < 10 ? static_cast<char16_t>(u'0' + digit) : static_cast<char16_t>(u'a' + digit - 10));
  }
  return mark;
}

void reserveCaseChanges(FolderPlan& plan, FolderNames& names, FileSystem& fileSystem,
                        const std::vector<std::uint32_t>& files, TextView runMark) {
  std::unordered_set<Text> reserved;  // keys
  Text key;
  auto isFree = [&](const Text& temporary) {
    fileSystem.names().nameKeyInto(temporary, key);
    return !reserved.contains(key) && names.freeForTemporary(temporary, plan);
  };
  for (const std::uint32_t file : files) {
    plan.addDetour({file, 1, freeTemporaryNameFor(fileSystem, runMark, plan.name(file), isFree)});
    reserved.insert(key);
  }
}

void decideMoves(FolderPlan& plan, FolderNames& names, FileSystem& fileSystem, const RenameRule& rule,
                 TextView runMark, RefusedMoves& refused) {
  PlannedMoves moves(plan, rule);
  Text stored;
  for (std::size_t index = 0; index < plan.size(); ++index) {
    if (plan.decision(index) != FileDecision::Unchanged) continue;
    stored.assign(plan.newName(index));
    fileSystem.names().toStoredName(stored);
    if (stored.size() != plan.newName(index).size()) plan.setNewName(index, stored);
    const TextView newName = plan.newName(index);
    if (newName == plan.name(index)) continue;
    // As decideRenames: a new name the platform cannot give a file is left alone; "", "." and
    // ".." are taken, which the planner knows.
    const bool namesAnEntry = newName != u"" && newName != u"." && newName != u"..";
    if (namesAnEntry && !fileSystem.names().acceptsName(newName)) {
      plan.decide(index, FileDecision::UnusableName);
      continue;
    }
    moves.files.push_back(static_cast<std::uint32_t>(index));
  }
  FolderListed listed(names);
  const MovePlan planned = planMoves(fileSystem, moves, listed, runMark);

  for (std::size_t i = 0; i < moves.files.size(); ++i) {
    const std::uint32_t file = moves.files[i];
    switch (planned.outcomes[i]) {
      case MoveOutcome::Moves: plan.decide(file, FileDecision::Rename); break;
      case MoveOutcome::NameTaken: plan.decide(file, FileDecision::NameTaken); break;
      case MoveOutcome::Refused:
        plan.decide(file, FileDecision::Refused);
        refused.taken.push_back(file);
        break;
      case MoveOutcome::SameName:
        plan.decide(file, FileDecision::Refused);
        refused.same.push_back(file);
        break;
    }
  }
  // The renames in the order of their first steps, then every other file in its place's order.
  std::vector<std::uint32_t> order;
  order.reserve(plan.size());
  std::vector<bool> placed(plan.size());
  auto caseChange = planned.caseChanges.begin();
  for (const MoveStep& step : planned.steps) {
    const std::uint32_t file = moves.files[step.file];
    if (step.kind == StepKind::FromTemporary) continue;
    if (step.kind == StepKind::ToTemporary) {
      const MoveCycle& cycle = planned.cycleOfStep(step);
      plan.addDetour({file, cycle.files, cycle.temporaryName});
    } else if (caseChange != planned.caseChanges.end() && caseChange->file == step.file) {
      plan.addDetour({file, 1, caseChange->temporaryName});
      ++caseChange;
    }
    order.push_back(file);
    placed[file] = true;
  }
  for (std::uint32_t file = 0; file < plan.size(); ++file) {
    if (!placed[file]) order.push_back(file);
  }
  plan.setOrder(std::move(order));
  plan.setReordered(planned.reordered);
}

}  // namespace orvalis
