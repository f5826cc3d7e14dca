// Settings (INI) files and the current directory, as the program calls them.
#pragma once

#include <string>

#include "wintypes.h"

// Copies the value of `key` in `section` (both compared without case) into `buffer`, cut to
// size - 1 bytes (never inside a character) and always terminated. Blanks around the value are
// dropped, and then a pair of quotes (double or single) around it. A value that is not valid
// UTF-8 (written by an earlier Tumo) is read as Windows-1252. A missing key copies
// `defaultValue` (cut the same way). Returns the number of bytes copied, without the terminator.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// The value of `key` as GetPrivateProfileStringA finds it, but with its bytes as the file holds
// them: a value that is not UTF-8 (a file name in an older Tumo's Windows-1252, as the file
// system may still hold it) is not converted. Empty when the key is missing.
std::string GetPrivateProfileBytes(LPCSTR section, LPCSTR key, LPCSTR fileName);

// Sets `key` in `section` to `value`, changing only that line; the section and the file are
// created when missing. Every other line of the file is kept as it was. A null `value` removes
// the key. A value with blanks at its ends, or in quotes of its own, is written in double quotes,
// so that it reads back as it was. The file is replaced as ReplaceFileContents does (through
// symbolic links, keeping permissions, owner and group, in place where it must be). Returns FALSE
// when the file could not be written; the old file is then as it was.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Only a plain file is read as settings; a FIFO, a device or a folder of that name reads as a
// file with no keys, and is never written. Says why the settings file cannot be read ("it is not
// a plain file", or the system's reason), or nothing when it can be or is not there at all.
std::string SettingsFileProblem(LPCSTR fileName);

// Copies the current directory into `buffer`. Returns the length copied, or, when the buffer is
// too small, the size needed including the terminator (nothing is copied then).
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
