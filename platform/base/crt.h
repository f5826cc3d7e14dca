// The few C run-time extensions of the original platform that the program calls.
#pragma once

// Writes `value` in `radix` (2 to 36) into `buffer`, with a leading "-" for a negative value in
// radix 10; returns `buffer`. The buffer must hold 34 characters for radix 2, 12 for radix 10.
char* _itoa(int value, char* buffer, int radix);
