// Conversion between the program's 8-bit text (Windows-1252) and UTF-8, which the toolkit,
// the terminal and the file system speak.
#pragma once

#include <string>
#include <string_view>

// Every byte maps; the five bytes that Windows-1252 leaves undefined map to the C1 controls.
std::string Cp1252ToUtf8(std::string_view text);
// The code point of one byte, as Cp1252ToUtf8 maps it; every one lies in the 16-bit range.
char16_t Cp1252CodePoint(unsigned char byte);

// A character that Windows-1252 lacks, or a malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

// A path as the program holds it (Windows-1252, possibly with backslashes) as the file system
// takes it: UTF-8, with every "\" turned into "/".
std::string NativePath(std::string_view path);
