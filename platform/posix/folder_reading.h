// A POSIX folder's listing, read whole when it opens: every entry's name, attributes (as
// PosixFileSystem describes them) and identity are taken while the folder is open, and the
// listing holds no descriptor after that. A walk keeps one listing open per level between its
// start and the folder it is in, so a listing that held its folder open would need as many
// descriptors as the tree is deep, and a tree deeper than the open-file limit could not be
// walked.
#pragma once

#include <memory>

#include "engine/file_system.h"

namespace orvalis {

// The listing of the folder open for reading at the descriptor, which the caller still owns
// and must not have read from; it ends early, as a listing that cannot go on does, if the
// folder cannot be read to its end.
std::unique_ptr<FolderListing> readFolder(int descriptor);

}  // namespace orvalis
