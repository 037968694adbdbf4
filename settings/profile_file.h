// The settings file on disk as a whole: its bytes, its flush to the disk, and the copy of it
// that the profile API keeps in memory.
//
// These report failure as false. writeWholeFile may leave a file half written when it fails,
// so the settings file itself is only ever read with these; the save writes its copy.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::settings {

// The whole content; false when the file cannot be opened or read (a folder, a file another
// program holds without sharing, no such file).
bool readWholeFile(const std::wstring& path, std::string& bytes);

// Creates the file, or empties one that is there, and writes bytes into it. A file left
// read-only or hidden is made plain first, so it can be overwritten.
bool writeWholeFile(const std::wstring& path, std::string_view bytes);

// Waits until what was written to the file is on the disk.
bool flushToDisk(const std::wstring& path);

// Deletes the file, read-only or not; a missing file is no failure worth reporting.
void removeFile(const std::wstring& path);

// The profile API keeps the file it used last in memory; after this its next call reads the
// disk again. Wine also notices a changed file by its time, Windows promises only this.
void forgetCachedProfile(const std::wstring& path);

}  // namespace orvalis::settings
