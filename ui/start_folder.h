// The folder orvalis.exe starts with when it is given one: `orvalis.exe FOLDER`, as a user types
// it or as Explorer's Send To passes a selection (each path in quotes when it holds a space,
// several paths one after another).
//
// The first path counts, unless the paths name files (sentFilesFrom): then they are the job's
// selection and their nearest common folder goes into the box. A file alone gives the folder it is in; a trailing backslash is dropped
// (but kept on a drive's root, "D:\"); a path that names nothing is kept as it is, so that the
// box shows it and Run says what it says of a missing folder. A path relative to the current
// folder that names something is made whole. A path longer than the folder box can hand back
// (259 characters) gives nothing: cut short, it could name another folder.
#pragma once

#include <string>
#include <vector>

namespace orvalis::ui {

// arguments: the command line after the program's name. Empty when no folder is given.
std::wstring startFolderFrom(const std::wstring& arguments);

// Every path of a command line, in order, read as startFolderFrom reads the first.
std::vector<std::wstring> pathsOf(const std::wstring& arguments);

// What the paths Explorer sent choose, when some of them are files: those files and nothing
// else. Paths relative to the current folder are made whole; a trailing backslash goes.
struct SentFiles {
  // The files' nearest common folder, for the folder box; several says it lies above the
  // folder of one of them, so the job goes into subfolders.
  std::wstring folder;
  bool several = false;
  std::vector<std::wstring> files;  // whole paths, each once, in the order sent
  std::vector<std::wstring> folders;  // folders sent among the files: not taken, named in a warning
  std::vector<std::wstring> gone;     // paths that name nothing: named in a warning
  // Files with no folder in common with the first one (another drive or share): left out, named.
  std::vector<std::wstring> elsewhere;
};

// Empty files (and nothing else) when no path names an existing file: then the first path
// means what it always has (startFolderFrom). A common folder the folder box could not hold
// (260 characters or more) chooses nothing, the files going to elsewhere.
SentFiles sentFilesFrom(const std::vector<std::wstring>& paths);

}  // namespace orvalis::ui
