// Identifiers of the program's resources and of the controls the code addresses. The numbers
// are fixed: the settings file, the dialog templates and the end-to-end tests all rely on them.
#pragma once

#define IDD_MAIN 101
#define IDD_PRESET_NAME 103
#define IDD_PROGRESS 109
#define IDI_LARGE 105
#define IDI_SMALL 106

// Main window. Run and Exit are the dialog manager's own IDOK (1) and IDCANCEL (2), so Enter
// and Escape reach them without any code of ours.
#define IDC_SAVE 3
#define IDC_FOLDER 1001
#define IDC_PRESET 1002
#define IDC_EXTENSION 1004
#define IDC_SUBFOLDERS 1005
#define IDC_SEARCH 1006
#define IDC_REPLACEMENT 1007
#define IDC_REPLACE_ALL 1009
// 詳細設定とプレビュー (the same command as the system menu's) and the folder picker.
#define IDC_PREVIEW_BUTTON 1012
#define IDC_BROWSE 1013

// Preset-name dialog: its OK and Cancel are IDOK and IDCANCEL again. The name field shares its
// number with the main window's search field; the two never meet in one dialog.
#define IDC_PRESET_NAME 1006

// Progress dialog: its 中止 button is IDCANCEL, so Escape and the close box stop the job too.
#define IDC_PROGRESS_BAR 1201
#define IDC_PROGRESS_STATUS 1202

// The main window's own commands in its system menu, arriving as WM_SYSCOMMAND.
#define IDM_UNDO 0x0120
#define IDM_SEND_TO 0x0130
#define IDM_ABOUT 0x0140
#define IDM_RIGHT_CLICK 0x0150

// Preview: 実行 and 閉じる are IDOK and IDCANCEL. The command arrives as WM_SYSCOMMAND from the
// main window's system menu, whose own commands are multiples of 16 at 0xF000 and above.
#define IDD_PREVIEW 107
#define IDC_PREVIEW_LIST 1101
#define IDC_PREVIEW_SUMMARY 1102
// The preview's rule, above its list, in Tab order; the line naming the tree the list comes from.
#define IDC_WORKBENCH_SEARCH 1110
#define IDC_WORKBENCH_REPLACEMENT 1111
#define IDC_WORKBENCH_REPLACE_ALL 1114
#define IDC_WORKBENCH_REGEX 1112
#define IDC_WORKBENCH_IGNORE_CASE 1113
#define IDC_WORKBENCH_NUMBERING 1115
#define IDC_WORKBENCH_NUMBER_START 1116
#define IDC_WORKBENCH_NUMBER_STEP 1117
#define IDC_WORKBENCH_NUMBER_WIDTH 1118
#define IDC_WORKBENCH_NUMBER_PER_FOLDER 1119
#define IDC_WORKBENCH_WIDTH 1120
#define IDC_WORKBENCH_KANA_WIDTH 1124
#define IDC_WORKBENCH_SCRIPT 1121
#define IDC_WORKBENCH_CASE 1122
#define IDC_WORKBENCH_NFC 1123
// Which part of a name the conversions change: 名前だけ, 拡張子だけ, 名前と拡張子.
#define IDC_WORKBENCH_CONVERT_SCOPE 1125
#define IDC_WORKBENCH_SOURCE 1130
// Which files the job takes: extensions, subfolders and their depth, hidden files, and the
// wildcards to include and to exclude.
#define IDC_WORKBENCH_EXTENSION 1128
#define IDC_WORKBENCH_SUBFOLDERS 1129
#define IDC_WORKBENCH_INCLUDE 1132
#define IDC_WORKBENCH_EXCLUDE 1133
#define IDC_WORKBENCH_DEPTH 1134
#define IDC_WORKBENCH_HIDDEN 1135
#define IDC_WORKBENCH_DATES 1136
#define IDC_WORKBENCH_DATE_FALLBACK 1137
// The list shows only the rows whose check box is ticked.
#define IDC_WORKBENCH_CHECKED_ONLY 1131
// The list's context menu.
#define IDM_WORKBENCH_CHECK_ALL 0x0130
#define IDM_WORKBENCH_UNCHECK_ALL 0x0131
#define IDM_WORKBENCH_INVERT_CHECKS 0x0132
// The rows shown written as a list of names.
#define IDC_WORKBENCH_EXPORT_LIST 1127
// A list of names read as the names typed for its rows.
#define IDC_WORKBENCH_READ_LIST 1126
// The replacement as the whole name before the extension, with no search; and the button that
// puts {n} where the replacement's caret is.
#define IDC_WORKBENCH_WHOLE_NAME 1138
#define IDC_WORKBENCH_INSERT_NUMBER 1139
#define IDC_WORKBENCH_SAVE_PRESET 1140
#define IDM_PREVIEW 0x0110
// The workbench list's context menu.
#define IDM_WORKBENCH_PASTE 0x0133

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
