// The workbench's 一覧を書き出す...: the rows the list shows, in its order, written through the
// system's save dialog as a list of names (name_list_writer.h) that 一覧を読み込む and
// orvalis-cli --from-list read back: each file's path below the folder opened and the new name
// its row shows, a name typed over the rule's included. A .tsv or .txt file is written with tabs.
#pragma once

#include <windows.h>

#include <optional>

#include "engine/name_list/name_list.h"
#include "ui/preview_list.h"

namespace orvalis::ui {

// Asks for the file, writes it, and says in a box what went wrong or what to beware of; nothing
// when the user cancels.
void exportShownRows(const PreviewList& list, HWND dialog);

// 一覧を読み込む...: the list file chosen through the system's open dialog, read as
// orvalis-cli --from-list reads it; nothing when the user cancels. A list that cannot be read
// comes back with its problem set.
std::optional<NameListReading> readChosenList(const PreviewList& list, HWND dialog, Text& fileProblem);

}  // namespace orvalis::ui
