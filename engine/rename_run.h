// One whole rename job, as the Run button starts it: normalise the extension filter, validate,
// check the entire tree, rename, and say that renaming has finished.
//
// Nothing on disk changes unless the check pass over the whole tree found nothing to refuse.
// Every outcome has been shown through the notifier by the time these return.
#pragma once

#include "file_system.h"
#include "notifier.h"
#include "rename_request.h"
#include "text.h"

namespace orvalis {

// "jpg" becomes ".jpg"; an empty filter and one that already begins with "." stay as they are.
Text normalizeExtensionFilter(TextView filter);

// True when the folder exists as a folder and the replacement holds no character a file name
// cannot have; false after one warning.
bool validateRequest(FileSystem& fileSystem, Notifier& notifier, const Text& folder,
                     TextView replacementText);

// True when the run reached the completion message (whatever the rename pass met on its way),
// false when validation or the check pass refused the job.
bool runRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request);

}  // namespace orvalis
