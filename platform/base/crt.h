// The few C run-time extensions of the original platform that the program calls.
#pragma once

// Writes `value` in `radix` (2 to 36) into `buffer`, with a leading "-" for a negative value in
// radix 10; returns `buffer`. The buffer must hold 34 characters for radix 2, 12 for radix 10.
char* _itoa(int value, char* buffer, int radix);

#include <cstdio>

// Opens a plain file for reading ("rb"). The open itself never waits: a FIFO or a device would
// block a reader or never end, so anything but a plain file is refused, with errno EINVAL.
std::FILE* OpenPlainFileForReading(const char* nativePath);
