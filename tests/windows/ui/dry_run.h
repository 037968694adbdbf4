// orvalis-cli.exe --dry-run run beside the window, so that a test can hold the preview's rows
// against the command line's plan of the same rule.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "preview_window.h"

namespace orvalis::e2e {

// The folder of a row, whose フォルダ column shows it below root (empty for root itself).
std::wstring folderOf(const std::wstring& root, const PreviewRow& row);

// The rows of a workbench opened on root as orvalis-cli --dry-run writes the same plan, line for
// line.
std::vector<std::wstring> planLines(const std::vector<PreviewRow>& rows, const std::wstring& root);

struct DryRun {
  DWORD exitStatus = 0xFFFFFFFF;
  std::vector<std::wstring> lines;
};

// orvalis-cli.exe --dry-run's plan lines for the arguments, read from its redirected standard
// output (UTF-8); ORVALIS_CLI_PATH names the program.
DryRun dryRun(const std::vector<std::wstring>& arguments);

}  // namespace orvalis::e2e
