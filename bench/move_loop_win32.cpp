// The floor under Wine: one FindFirstFileW/FindNextFileW walk and, for every file whose name
// holds SEARCH, MoveFileExW of its first occurrence to REPLACE with the flag orvalis-cli uses
// (write-through, never replace). Nothing else.
//   move_loop_win32.exe DIR SEARCH REPLACE
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::wstring search = argv[2];
  const std::wstring replacement = argv[3];
  std::vector<std::wstring> folders{argv[1]};
  std::vector<std::pair<std::wstring, std::wstring>> moves;
  while (!folders.empty()) {
    const std::wstring folder = std::move(folders.back());
    folders.pop_back();
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return 1;
    moves.clear();
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        folders.push_back(folder + L"\\" + name);
        continue;
      }
      const std::size_t at = name.find(search);
      if (at == std::wstring::npos) continue;
      std::wstring newName = name;
      newName.replace(at, search.size(), replacement);
      moves.emplace_back(folder + L"\\" + name, folder + L"\\" + newName);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    for (const auto& [from, to] : moves) MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  return 0;
}
