// The program's 8-bit text is UTF-8. Windows-1252 is what older files hold: verse files without
// a UTF-8 marker and settings written by an earlier Tumo.
#pragma once

#include <string>
#include <string_view>

// Every byte maps; the five bytes that Windows-1252 leaves undefined map to the C1 controls, so
// that every byte comes back through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view text);

// The Windows-1252 form of a UTF-8 text. False, with `out` unspecified, when the text holds a
// character that Windows-1252 lacks or is not valid UTF-8.
bool Utf8ToCp1252(std::string_view text, std::string& out);

// Whether the text is well-formed UTF-8: no overlong form, surrogate or code point past U+10FFFF.
bool IsUtf8(std::string_view text);

// A text as it stands when it is valid UTF-8, else read whole as Windows-1252: the rule for
// texts that may have been written before Tumo spoke UTF-8.
std::string Utf8OrCp1252(std::string_view text);

// Decodes the character at text[i] into cp and its length in bytes into nLength; false for a
// malformed sequence (nLength is then unspecified).
bool DecodeUtf8(std::string_view text, size_t i, char32_t& cp, size_t& nLength);
void AppendUtf8(std::string& out, char32_t cp);

// A path as the program holds it (possibly with backslashes) as the file system takes it: every
// "\" turned into "/".
std::string NativePath(std::string_view path);
