// The settings file as text, for checks the profile API cannot make: which key names a section
// holds in which order and letter case, and how many sections answer to one name.
#pragma once

#include <string>
#include <vector>

namespace orvalis::e2e {

// The lines of the file (UTF-16LE with or without its byte-order mark, as the program writes
// it); empty when there is no file.
std::vector<std::wstring> settingsLines(const std::wstring& file);

// The lines inside every section whose name equals section ignoring ASCII case, blank lines
// left out, in file order.
std::vector<std::wstring> sectionLines(const std::wstring& file, const std::wstring& section);
int sectionCount(const std::wstring& file, const std::wstring& section);

}  // namespace orvalis::e2e
