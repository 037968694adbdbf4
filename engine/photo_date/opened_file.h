// A file open for reading, as the file-system port gives one: its bytes, for the photo-date
// reader, and its two times, for {modified} and {created}. It stays open until destroyed.
#pragma once

#include <optional>

#include "engine/date_format.h"
#include "engine/photo_date/file_bytes.h"

namespace orvalis {

class OpenedFile : public photo_date::FileBytes {
 public:
  // The last write.
  virtual std::optional<UtcTime> modified() const = 0;
  // The file's birth; empty where the volume keeps none.
  virtual std::optional<UtcTime> created() const = 0;
};

}  // namespace orvalis
