// Settings (INI) files and the current directory, as the program calls them.
#pragma once

#include "wintypes.h"

// Copies the value of `key` in `section` (both compared without case) into `buffer`, cut to
// size - 1 characters and always terminated. Blanks around the value are dropped, and then a
// pair of quotes (double or single) around it. A missing key copies `defaultValue` (cut the same
// way). Returns the number of characters copied, without the terminator.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// Sets `key` in `section` to `value`, changing only that line; the section and the file are
// created when missing. Every other line of the file is kept as it was. A null `value` removes
// the key. A value with blanks at its ends, or in quotes of its own, is written in double quotes,
// so that it reads back as it was. The file is replaced as ReplaceFileContents does (through
// symbolic links, keeping permissions, owner and group, in place where it must be). Returns FALSE
// when the file could not be written; the old file is then as it was.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Copies the current directory (Windows-1252) into `buffer`. Returns the length copied, or, when
// the buffer is too small, the size needed including the terminator (nothing is copied then).
// A directory whose name Windows-1252 cannot hold gives 0, as a failure does.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
