// A volume's terms for names: how it matches two names, the form it stores a name in, which
// names it takes and which fit. They come as one value, so that a layer over a volume (the
// snapshot a preview plans from, a test's wrapper) hands on all of them or none, and what it
// plans is what the volume does.
//
// Every member is a pure function of its arguments, safe from any thread: a preview plans on a
// thread of its own while the rules may be asked of elsewhere.
#pragma once

#include "text.h"

namespace orvalis {

class VolumeNames {
 public:
  virtual ~VolumeNames() = default;

  // The form under which the volume matches a name within a folder: two names with equal keys
  // name the same entry. Written into key: a walk asks for it several times per file, and
  // filling the caller's string spares an allocation each time.
  virtual void nameKeyInto(TextView name, Text& key) const = 0;
  Text nameKey(TextView name) const {
    Text key;
    nameKeyInto(name, key);
    return key;
  }
  // Turns name (no folder part) into the name the volume would give a file asked to take it:
  // the Win32 rules drop trailing dots and spaces ("abc." becomes "abc"); elsewhere a name is
  // stored as it is. A plan shows, and a run asks for, the name made here, so that what is shown
  // is what the file gets.
  virtual void toStoredName(Text& name) const = 0;
  // Whether the volume can give a file the name (no folder part), as a new name or for names
  // that come from elsewhere than a listing: a journal edited by hand, say. At least
  // acceptedAnywhere().
  virtual bool acceptsName(TextView name) const = 0;
  // Whether the name is within the length every volume of this platform allows a name: 255
  // UTF-16 units on Windows, 255 bytes on POSIX.
  virtual bool nameFitsVolume(TextView name) const = 0;

  // What no volume takes as a file's name: nothing, "." and "..", a separator or a NUL.
  static bool acceptedAnywhere(TextView name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(TextView(u"\\/\0", 3)) == TextView::npos;
  }
};

}  // namespace orvalis
