/*
 * Joins by appending into one reserved buffer, and splits into views that point into the caller's
 * path, which must outlive them.
 */
#include "path_join.h"

namespace orvalis {

Text joinPath(TextView folder, TextView name) {
  Text path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, u'\\').append(name);
  return path;
}

SplitPath splitPath(TextView path) {
  const std::size_t separator = path.rfind(u'\\');
  if (separator == TextView::npos) return {{}, path};
  return {path.substr(0, separator), path.substr(separator + 1)};
}

}  // namespace orvalis
