#include "command_line.h"

#include <array>
#include <optional>

namespace orvalis::cli {

namespace {

enum class Option { Folder, Extension, Search, Replace, Subfolders, All, DryRun, Undo, Resume, Journal, NoJournal };

struct OptionName {
  TextView name;
  Option option;
  bool takesValue;
};

constexpr std::array<OptionName, 11> kOptions{{
    {u"--folder", Option::Folder, true},
    {u"--ext", Option::Extension, true},
    {u"--search", Option::Search, true},
    {u"--replace", Option::Replace, true},
    {u"--subfolders", Option::Subfolders, false},
    {u"--all", Option::All, false},
    {u"--dry-run", Option::DryRun, false},
    {u"--undo", Option::Undo, false},
    {u"--resume", Option::Resume, false},
    {u"--journal", Option::Journal, true},
    {u"--no-journal", Option::NoJournal, false},
}};

// The options of a rename request, which an undo or a resume does not take.
constexpr std::array<Option, 6> kRequestOptions{Option::Folder, Option::Extension, Option::Search,
                                                Option::Replace, Option::Subfolders, Option::All};

TextView nameOf(Option option) {
  for (const OptionName& candidate : kOptions) {
    if (candidate.option == option) return candidate.name;
  }
  return {};
}

const OptionName* findOption(TextView name) {
  for (const OptionName& candidate : kOptions) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

ParseResult usageError(TextView what, TextView argument) {
  ParseResult result;
  result.problem = Text(what) + Text(argument);
  return result;
}

}  // namespace

ParseResult parseCommandLine(std::span<const Text> arguments) {
  bool versionAsked = false;
  for (const Text& argument : arguments) {
    if (argument == u"--help") return ParseResult{ParseOutcome::Help, {}, {}};
    if (argument == u"--version") versionAsked = true;
  }
  if (versionAsked) return ParseResult{ParseOutcome::Version, {}, {}};

  ParseResult result;
  result.outcome = ParseOutcome::Run;
  RenameRequest& request = result.commandLine.request;
  std::array<bool, kOptions.size()> seen{};

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const TextView argument = arguments[i];
    const std::size_t equals = argument.find(u'=');
    const TextView name = argument.substr(0, equals);
    const OptionName* option = argument.starts_with(u"--") ? findOption(name) : nullptr;
    if (!option) return usageError(u"不明な引数です: ", argument);

    const std::size_t index = static_cast<std::size_t>(option->option);
    if (seen[index]) return usageError(u"同じオプションが二度指定されています: ", name);
    seen[index] = true;

    std::optional<Text> value;
    if (equals != TextView::npos) {
      if (!option->takesValue) return usageError(u"値をとらないオプションです: ", name);
      value = Text(argument.substr(equals + 1));
    } else if (option->takesValue) {
      if (i + 1 >= arguments.size()) return usageError(u"値がありません: ", name);
      value = arguments[++i];
    }

    switch (option->option) {
      case Option::Folder: request.folder = std::move(*value); break;
      case Option::Extension: request.extensionFilter = std::move(*value); break;
      case Option::Search: request.searchText = std::move(*value); break;
      case Option::Replace: request.replacementText = std::move(*value); break;
      case Option::Subfolders: request.subfoldersOn = true; break;
      case Option::All: request.replaceAllOn = true; break;
      case Option::DryRun: result.commandLine.dryRunOn = true; break;
      case Option::Undo: result.commandLine.action = Action::Undo; break;
      case Option::Resume: result.commandLine.action = Action::Resume; break;
      case Option::Journal: result.commandLine.journal = std::move(*value); break;
      case Option::NoJournal: result.commandLine.noJournal = true; break;
    }
  }

  const auto given = [&seen](Option option) { return seen[static_cast<std::size_t>(option)]; };
  if (given(Option::Undo) && given(Option::Resume)) {
    return usageError(u"一緒には使えません: ", u"--undo --resume");
  }
  if (given(Option::Journal) && given(Option::NoJournal)) {
    return usageError(u"一緒には使えません: ", u"--journal --no-journal");
  }
  if (result.commandLine.action != Action::Rename) {
    const TextView action = nameOf(given(Option::Undo) ? Option::Undo : Option::Resume);
    for (const Option option : kRequestOptions) {
      if (given(option)) return usageError(Text(action) + u" と一緒には使えません: ", nameOf(option));
    }
    // Undo and resume act on what a journal recorded; without one there is nothing to act on.
    if (given(Option::NoJournal)) return usageError(Text(action) + u" と一緒には使えません: ", u"--no-journal");
    if (given(Option::Resume) && given(Option::DryRun)) {
      return usageError(u"--resume と一緒には使えません: ", u"--dry-run");
    }
    return result;
  }
  if (!given(Option::Folder)) return usageError(u"指定が必要です: ", u"--folder");
  if (!given(Option::Search)) return usageError(u"指定が必要です: ", u"--search");
  return result;
}

}  // namespace orvalis::cli
