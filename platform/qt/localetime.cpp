#include "platform/localetime.h"

#include <QDateTime>
#include <QLocale>

#include "platform/qt/handles.h"

namespace {

// The system locale unless the program sets another as the default.
QLocale UserLocale() { return QLocale(); }

} // namespace

CString LocaleTimeText(std::time_t t)
{
    const QLocale locale = UserLocale();
    const QTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t)).time();
    // Hours and minutes: the C locale's short form has seconds too ("HH:mm:ss").
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return platform::FromQt(locale.toString(time, format));
}

CString LocaleWeekdayName(int weekday, bool shortName)
{
    // Qt counts Monday 1 to Sunday 7.
    const int day = ((weekday % 7) + 7) % 7;
    return platform::FromQt(UserLocale().dayName(day == 0 ? 7 : day, shortName ? QLocale::ShortFormat : QLocale::LongFormat));
}
