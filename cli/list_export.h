// orvalis-cli --export-list FILE: the files a request selects, in the order the walk takes them
// (the order Explorer shows the tree), written as a list of old and new names (name_list_writer.h)
// for a spreadsheet or an editor, and for --from-list to read back. The new name is the rule's,
// or, without a rule, the name itself. Nothing is renamed.
#pragma once

#include <string>
#include <vector>

#include "cli_run.h"
#include "engine/name_list/name_list.h"
#include "engine/notifier.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

// The list of the files a request selects, as exportList writes it, made in memory.
struct ListMade {
  int status = -1;  // an exit status when it could not be made (said why), else -1
  std::string bytes;
  std::size_t written = 0;
  std::vector<Text> unwritable;   // files whose names no list can name back
  std::vector<Text> formulaLike;  // old names a spreadsheet may take for formulas
};

ListMade makeList(Platform& platform, Notifier& notifier, const RenameRequest& request, bool ruleGiven,
                  ListSeparator separator);

// ruleGiven: the request holds a rule to take the new names from; without one its search and
// replacement are not looked at. replace: write over an existing FILE (--force).
int exportList(Platform& platform, Notifier& notifier, const RenameRequest& request, bool ruleGiven,
               const Text& file, bool replace);

}  // namespace orvalis::cli
