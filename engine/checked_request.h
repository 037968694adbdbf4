// A rename request as every job starts from it, checked once: the run, the plan (the preview
// and --dry-run) and the workbench all come through here, so none of them checks a folder or
// reads an option by rules of its own.
//
// The folder a job works in is made whole and clean here and nowhere else: a relative folder is
// put after the working folder (FileSystem::wholePath), then "." and ".." and doubled or
// trailing separators are resolved by the letters of the path alone, as GetFullPathNameW
// resolves them; links are not followed. So every path a job shows, records or undoes is the
// one the volume knows, whatever was typed. The folder box and its history keep what was typed.
#pragma once

#include <optional>

#include "date_format.h"
#include "file_system.h"
#include "folder_pass.h"
#include "notifier.h"
#include "rename_request.h"
#include "text.h"

namespace orvalis {

class TextServices;

struct CheckedRequest {
  // As asked, but for the folder, which is the whole, clean path the job works in.
  RenameRequest request;
  // What the passes need: the extension filter normalised, the rule made and checked.
  PassOptions options;
};

// "jpg" becomes ".jpg"; an empty filter and one that already begins with "." stay as they are.
Text normalizeExtensionFilter(TextView filter);

// The path with "." and empty names dropped, each ".." taking the name before it away (never the
// root: "C:\..\x" is "C:\x"), and no separator at its end but the root's own ("C:\", "/"). Both
// "\" and "/" separate names; the path is written with "/" when it begins with one (a POSIX
// path), with "\" otherwise. A path in the long form ("\\?\", "\\.\") names exactly what it
// says and is kept as it is.
Text cleanPath(TextView path);

// The folder a job works in: whole and clean, when it exists as a folder; empty after
// "フォルダが見つかりません。" when it does not (an empty text, a file, nothing there).
std::optional<Text> checkedFolder(FileSystem& fileSystem, Notifier& notifier, TextView folder);

// The one way into a plan or a run: the folder checked (above), the replacement's characters,
// then the rule, before anything of the tree is read. Empty after the one warning that says why.
// textServices may be null only for the classic request; localTimeOf is for a request with dates.
std::optional<CheckedRequest> checkRequest(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                                           const TextServices* textServices, LocalTimeOf localTimeOf = nullptr);

}  // namespace orvalis
