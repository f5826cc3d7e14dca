// The clock times of the pause: the tray tip's "14:30" and PausedUntil's text in tumo.ini; both
// in local time.
#pragma once

#include <ctime>

#include "platform/base/cstring.h"

// "14:30".
CString ClockText(std::time_t t);
// "2024-03-06 06:00:00", as the settings file keeps it.
CString DateTimeText(std::time_t t);
// The time DateTimeText wrote (the seconds may be left out), or 0 for anything else.
std::time_t ParseDateTime(const char* text);
