// The order the workbench's list shows its rows in when sorted by a column: the natural order of
// the column's texts (TextServices::compareNatural, the order of the walk and of the numbers), a
// descending sort its reverse, and rows whose texts are the same in the order the plan has them,
// either way.
//
// Made once for every plan shown and every click on a header, over 100,000 rows and more. A
// comparison is dear (on Windows each one asks the system's collation character by character),
// so each distinct text is compared, not each row, and texts that already come in order (new
// names made in the order of the old ones, the walk's own order) cost one comparison each, made on
// a few threads at once for a long list: services must answer compareNatural from several
// threads together (the platform's keep no state for it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text.h"
#include "engine/text_services.h"

namespace orvalis::ui {

// The positions of keys in the order they are shown: the first element is the position of the
// row shown first.
std::vector<std::uint32_t> previewSortOrder(const std::vector<TextView>& keys, bool descending,
                                            const TextServices& services);

}  // namespace orvalis::ui
