// Times of day and day names in the locale's form.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/localetime.h"

namespace {

// Sets Qt's default locale from each case, then compares the time and weekday texts for one fixed
// moment with the strings expected in that locale.
struct LocaleCase {
    const char* locale;
    const char* time;     // 14:30 local time
    const char* monday;
    const char* mondayShort;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

class LocaleTimeTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(LocaleTimeTest, WritesTimesAndDaysAsTheLocaleDoes)
{
    const LocaleCase& c = GetParam();
    QLocale::setDefault(QLocale(QString::fromUtf8(c.locale)));
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 4;  // a Monday
    local.tm_hour = 14;
    local.tm_min = 30;
    // Leaves it to mktime whether summer time applies, so the moment is 14:30 local time in
    // whatever zone the test runs.
    local.tm_isdst = -1;
    EXPECT_EQ(LocaleTimeText(std::mktime(&local)), c.time);
    EXPECT_EQ(LocaleWeekdayName(1), c.monday);
    EXPECT_EQ(LocaleWeekdayName(1, true), c.mondayShort);
    EXPECT_EQ(LocaleWeekdayName(0), LocaleWeekdayName(7)) << "Sunday is 0 and 7";
}

// The locale names serve as test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTimeTest,
                         ::testing::Values(LocaleCase{"C", "14:30", "Monday", "Mon"},
                                           LocaleCase{"en_US", "2:30 PM", "Monday", "Mon"},
                                           LocaleCase{"de_DE", "14:30", "Montag", "Mo."}),
                         [](const auto& info) { return std::string(info.param.locale); });

} // namespace
