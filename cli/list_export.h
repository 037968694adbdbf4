// orvalis-cli --export-list FILE: the files a request selects, in the order the walk takes them
// (the order Explorer shows the tree), written as a list of old and new names (name_list_writer.h)
// for a spreadsheet or an editor, and for --from-list to read back. The new name is the rule's,
// or, without a rule, the name itself. Nothing is renamed.
#pragma once

#include "cli_run.h"
#include "engine/notifier.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

// ruleGiven: the request holds a rule to take the new names from; without one its search and
// replacement are not looked at. replace: write over an existing FILE (--force).
int exportList(Platform& platform, Notifier& notifier, const RenameRequest& request, bool ruleGiven,
               const Text& file, bool replace);

}  // namespace orvalis::cli
