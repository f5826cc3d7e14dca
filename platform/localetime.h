// Times and days as the user's locale writes them, for texts a user reads; files and settings
// keep their own fixed forms.
#pragma once

#include <ctime>

#include "platform/base/cstring.h"

// The time of day of t in local time: "14:30" or "2:30 PM"; "14:30" under the C locale.
CString LocaleTimeText(std::time_t t);

// The name of a day of the week, 0 Sunday to 6 Saturday: "Monday", "Montag"; long or short
// ("Mon", "Mo.").
CString LocaleWeekdayName(int weekday, bool shortName = false);
