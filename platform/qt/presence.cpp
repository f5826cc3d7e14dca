/*
 * Works out whether the user is to be left alone: notifications silenced, a full-screen window, a
 * locked screen, or no input for the away time. Desktop services on the bus each have a row in
 * m_sources with their current owner and last answer, while BannerSetting and XDesktop add what
 * they see for themselves. A row passes from Appeared through Read and Answered to SetSaid, and
 * signals from its owner keep it fresh after that. The query methods combine stored answers
 * without waiting on the bus; an unset answer means that the source has said nothing. NoteChange
 * gathers changes into one Changed signal.
 */
#include "platform/qt/presence.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include "platform/qt/bannersetting.h"
#include "platform/qt/xdesktop.h"

namespace presence {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kXfconf = QStringLiteral("org.xfce.Xfconf");
const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kGnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kBannersGroup = QStringLiteral("org.gnome.desktop.notifications");
const QString kBannersKey = QStringLiteral("show-banners");
const QString kXfceChannel = QStringLiteral("xfce4-notifyd");
const QString kXfceProperty = QStringLiteral("/do-not-disturb");

// A source that hangs is given long to answer; nothing waits for it meanwhile.
constexpr int kCallTimeoutMs = 30000;
// A source that did not answer in time is asked again this long after.
constexpr int kRetryMs = 60000;
// The bit of the session manager's InhibitedActions that stands for holding off idleness; Meaning
// tests this one alone.
constexpr unsigned kInhibitIdle = 8;

// A value unwrapped from its variants (the settings portal's older versions wrap it twice).
QVariant Unwrapped(QVariant value)
{
    // At most two layers come off: a variant holding a variant holding false takes both turns and
    // comes out as false, a plain bool takes none.
    for (int depth = 0; depth < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// Gives nothing unless the value really is a bool. QVariant would also convert numbers and
// strings, and an answer of the wrong kind must not pass for yes or no.
std::optional<bool> Boolean(const QVariant& v)
{
    const QVariant value = Unwrapped(v);
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

// Accepts 32-bit and 64-bit unsigned values; other types, signed ones included, count as no
// answer.
std::optional<unsigned long long> Unsigned(const QVariant& v)
{
    const QVariant value = Unwrapped(v);
    if (value.metaType() == QMetaType::fromType<uint>())
        return value.toUInt();
    if (value.metaType() == QMetaType::fromType<qulonglong>())
        return value.toULongLong();
    return std::nullopt;
}

// What a source's answer says, for the source's concern.
std::optional<bool> Meaning(Monitor::Source source, const QVariant& value, unsigned long long awayMs)
{
    switch (source) {
    case Monitor::Source::PortalBanners: {
        const auto banners = Boolean(value);
        // Showing banners is the opposite of do not disturb, so the value is turned round; no
        // answer stays no answer.
        return banners ? std::optional<bool>(!*banners) : std::nullopt;
    }
    case Monitor::Source::IdleInhibited: {
        const auto actions = Unsigned(value);
        // Other actions may be inhibited at the same time, so the bit is masked out: 12 & 8 is 8,
        // which gives true, while 4 & 8 is 0, which gives false.
        return actions ? std::optional<bool>((*actions & kInhibitIdle) != 0) : std::nullopt;
    }
    case Monitor::Source::MutterIdle:
    case Monitor::Source::KdeIdle: {
        const auto ms = Unsigned(value);
        // Reaching the away time already counts: with awayMs 300000, an idle time of 300000 gives
        // true and 299999 gives false. With awayMs 0 every value gives true, but Idle returns
        // false before it looks at this.
        return ms ? std::optional<bool>(*ms >= awayMs) : std::nullopt;
    }
    default: return Boolean(value);
    }
}

// The errors that say nothing of the source's state, only that it did not answer.
bool Unanswered(const QDBusError::ErrorType type)
{
    // Other errors, such as an unknown method, make Answered forget what the source said last;
    // these leave it standing.
    return type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut ||
           type == QDBusError::Disconnected || type == QDBusError::NoMemory || type == QDBusError::LimitsExceeded;
}

} // namespace

Monitor::Monitor(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    // Find hands out pointers into this table, so its rows must not move once calls are under way.
    // FreedesktopScreenSaver and KdeIdle share a service and a path, so loops that match on those
    // must not stop at the first hit. SettingsBanners has no row: Said answers it from
    // BannerSetting.
    m_sources = {
        {Source::NotificationsInhibited, kNotifications, QStringLiteral("/org/freedesktop/Notifications")},
        {Source::PortalBanners, kPortal, QStringLiteral("/org/freedesktop/portal/desktop")},
        {Source::XfceDoNotDisturb, kXfconf, QStringLiteral("/org/xfce/Xfconf")},
        {Source::IdleInhibited, kSession, QStringLiteral("/org/gnome/SessionManager")},
        {Source::FreedesktopScreenSaver, kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver")},
        {Source::GnomeScreenSaver, kGnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver")},
        {Source::MutterIdle, kMutter, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core")},
        {Source::KdeIdle, kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver")},
    };
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setTimerType(Qt::VeryCoarseTimer);
    connect(m_retry, &QTimer::timeout, this, &Monitor::RetryUnanswered);
    m_kdeIdlePoll = new QTimer(this);
    m_kdeIdlePoll->setTimerType(Qt::VeryCoarseTimer);
    m_kdeIdlePoll->setInterval(kRetryMs);
    connect(m_kdeIdlePoll, &QTimer::timeout, this, [this] {
        if (BusSource* kde = Find(Source::KdeIdle))
            Read(*kde);
    });

    m_banners = std::make_unique<BannerSetting>([this] { NoteChange(); });
    m_x = std::make_unique<XDesktop>();
    // The filter is installed only if XDesktop is present; the destructor repeats the test.
    if (m_x->Present())
        QCoreApplication::instance()->installNativeEventFilter(this);

    // Without a bus the owners stay empty and Read does nothing, while XDesktop and the banner
    // setting are still consulted.
    if (!m_bus.isConnected())
        return;
    // Signals are taken from whoever sends them and kept only from the name's owner.
    const struct {
        QString path, interface, name;
    } signals_[] = {
        {QStringLiteral("/org/freedesktop/Notifications"), kProperties, QStringLiteral("PropertiesChanged")},
        {QStringLiteral("/org/freedesktop/portal/desktop"), kPortalSettings, QStringLiteral("SettingChanged")},
        {QStringLiteral("/org/xfce/Xfconf"), kXfconf, QStringLiteral("PropertyChanged")},
        {QStringLiteral("/org/xfce/Xfconf"), kXfconf, QStringLiteral("PropertyRemoved")},
        {QStringLiteral("/org/gnome/SessionManager"), kProperties, QStringLiteral("PropertiesChanged")},
        {QStringLiteral("/org/gnome/SessionManager"), kSession, QStringLiteral("InhibitorAdded")},
        {QStringLiteral("/org/gnome/SessionManager"), kSession, QStringLiteral("InhibitorRemoved")},
        {QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaver, QStringLiteral("ActiveChanged")},
        {QStringLiteral("/org/gnome/ScreenSaver"), kGnomeScreenSaver, QStringLiteral("ActiveChanged")},
        {QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), kMutter, QStringLiteral("WatchFired")},
    };
    // Bound to no sender, these subscriptions outlast a service's restart, and OnOwnerChanged has
    // none to renew.
    for (const auto& s : signals_)
        m_bus.connect(QString(), s.path, s.interface, s.name, this, SLOT(OnSignal(QDBusMessage)));

    // The names are watched for; each is asked once it is there.
    QStringList names;
    for (const BusSource& s : m_sources)
        names << s.service;
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchedServices(names);
    // Connected before the owners are asked for, so that a service that starts in between is
    // noticed.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &Monitor::OnOwnerChanged);
    for (const BusSource& s : m_sources) {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        // The answer is the owner's unique name, such as :1.42. Signals carry the same kind of
        // name as their sender, so OnSignal can compare the two.
        ask.setArguments({s.service});
        auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
        const Source source = s.source;
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, source](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            BusSource* s = Find(source);
            // An owner already filled in came from OnOwnerChanged while this call was under way,
            // and it stands. An error, as for a name nobody owns, leaves the row empty.
            if (s && s->owner.isEmpty() && reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
                Appeared(*s, reply.arguments().first().toString());
        });
    }
}

Monitor::~Monitor()
{
    // The application object must still exist here if the filter was installed, so the monitor has
    // to go first.
    if (m_x && m_x->Present())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Null for a source without a row, such as SettingsBanners.
Monitor::BusSource* Monitor::Find(Source source)
{
    for (BusSource& s : m_sources) {
        if (s.source == source)
            return &s;
    }
    return nullptr;
}

// Reuses the lookup above, which changes nothing; the result is const again.
const Monitor::BusSource* Monitor::Find(Source source) const { return const_cast<Monitor*>(this)->Find(source); }

// Starts the rows of this service afresh, whether its name was gained, lost or passed on. The old
// answer is cleared first, so a service that has gone no longer counts; a new owner is then asked
// as at startup.
void Monitor::OnOwnerChanged(const QString& service, const QString&, const QString& newOwner)
{
    for (BusSource& s : m_sources) {
        if (s.service != service)
            continue;
        if (s.source == Source::MutterIdle)
            m_idleWatch = m_activeWatch = 0;  // a new idle monitor knows none of ours
        s.owner.clear();
        s.retry = false;
        s.reading = s.readAgain = false;  // what the old owner was asked is no longer awaited
        SetSaid(s, std::nullopt);
        if (!newOwner.isEmpty())
            Appeared(s, newOwner);
    }
    // Appeared does this too, but it is not called when a name is lost, and losing Mutter can make
    // the polling of KDE necessary.
    PollKdeIdle();
}

// KDE's idle time is asked once a minute, and only where no other source tells of the idle time.
void Monitor::PollKdeIdle()
{
    const BusSource* kde = Find(Source::KdeIdle);
    const BusSource* mutter = Find(Source::MutterIdle);
    // Mutter's row is used without a null test because the constructor puts it in the table. A
    // running timer is left alone below, since starting it again would begin the minute anew.
    const bool wanted = m_awayMs > 0 && kde && !kde->owner.isEmpty() && mutter->owner.isEmpty() && !m_x->Present();
    if (wanted && !m_kdeIdlePoll->isActive())
        m_kdeIdlePoll->start();
    else if (!wanted)
        m_kdeIdlePoll->stop();
}

void Monitor::Appeared(BusSource& s, const QString& owner)
{
    if (owner.isEmpty())
        return;
    // Stored before Read and MutterWatches, which do nothing for a row without an owner.
    s.owner = owner;
    Read(s);
    if (s.source == Source::MutterIdle)
        MutterWatches(s);
    PollKdeIdle();
}

// Asks a source for its present state, with one call at a time for each row; the reply goes to
// Answered.
void Monitor::Read(BusSource& s)
{
    if (s.owner.isEmpty())
        return;
    if (s.reading) {
        // The state may have changed since the call under way was answered at the other end, so
        // one more read must follow. Ten requests in the meantime still lead to a single extra
        // read.
        s.readAgain = true;
        return;
    }
    QDBusMessage call;
    switch (s.source) {
    case Source::NotificationsInhibited:
        call = QDBusMessage::createMethodCall(s.service, s.path, kProperties, QStringLiteral("Get"));
        call.setArguments({kNotifications, QStringLiteral("Inhibited")});
        break;
    case Source::PortalBanners:
        call = QDBusMessage::createMethodCall(s.service, s.path, kPortalSettings, QStringLiteral("Read"));
        call.setArguments({kBannersGroup, kBannersKey});
        break;
    case Source::XfceDoNotDisturb:
        call = QDBusMessage::createMethodCall(s.service, s.path, kXfconf, QStringLiteral("GetProperty"));
        call.setArguments({kXfceChannel, kXfceProperty});
        break;
    case Source::IdleInhibited:
        call = QDBusMessage::createMethodCall(s.service, s.path, kProperties, QStringLiteral("Get"));
        call.setArguments({kSession, QStringLiteral("InhibitedActions")});
        break;
    case Source::FreedesktopScreenSaver:
    case Source::GnomeScreenSaver:
        // Both screen savers use their service name as the interface name too, so one call serves
        // for the two.
        call = QDBusMessage::createMethodCall(s.service, s.path, s.service, QStringLiteral("GetActive"));
        break;
    case Source::MutterIdle:
        call = QDBusMessage::createMethodCall(s.service, s.path, kMutter, QStringLiteral("GetIdletime"));
        break;
    case Source::KdeIdle:
        call = QDBusMessage::createMethodCall(s.service, s.path, kScreenSaver, QStringLiteral("GetSessionIdleTime"));
        break;
    case Source::SettingsBanners: return;
    }
    // A question about the desktop's state must not start a service that is not running.
    call.setAutoStartService(false);
    s.reading = true;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const Source source = s.source;
    // Kept with the call, so that Answered can tell a reply to the old owner's call from one to
    // the new owner's.
    const QString owner = s.owner;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, source, owner](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        Answered(source, owner, call->reply());
    });
}

// Files a reply in one of three ways. A source that failed to answer keeps its last word and is
// asked again later; a single value is judged by Meaning; anything else leaves the source unknown.
void Monitor::Answered(Source source, const QString& owner, const QDBusMessage& reply)
{
    BusSource* s = Find(source);
    if (!s)
        return;
    if (s->owner != owner)  // gone, or replaced meanwhile: the read under way is the new one's
        return;
    s->reading = false;
    if (reply.type() == QDBusMessage::ErrorMessage && Unanswered(QDBusError(reply).type())) {
        // What it said last stands until it answers.
        s->retry = true;
        // One timer serves the silent sources together. A source that fails while it is running
        // joins the round already due, so it may be asked again sooner than kRetryMs.
        if (!m_retry->isActive())
            m_retry->start(kRetryMs);
    } else if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
        s->retry = false;
        SetSaid(*s, Meaning(source, reply.arguments().first(), m_awayMs));
        if (source == Source::MutterIdle)
            MutterWatches(*s);  // one already away is watched for the return
    } else {
        // An answer that says nothing of the user: the source is not one for this concern.
        s->retry = false;
        SetSaid(*s, std::nullopt);
    }
    // Comes after reading was set to false; otherwise Read would merely set readAgain once more.
    if (s->readAgain) {
        s->readAgain = false;
        Read(*s);
    }
}

// The mark is not cleared here: Answered clears it when a reply comes, or starts the timer again
// if the source stays silent.
void Monitor::RetryUnanswered()
{
    for (BusSource& s : m_sources) {
        if (s.retry)
            Read(s);
    }
}

// The optionals are compared whole, so going from unknown to false counts as a change:
// DoNotDisturb may answer as before, but SeesDoNotDisturb may not.
void Monitor::SetSaid(BusSource& s, std::optional<bool> said)
{
    if (s.said == said)
        return;
    s.said = said;
    NoteChange();
}

// Turns a signal into a new answer, or into a fresh read where the signal does not carry the
// value. The number of arguments is checked before they are indexed.
void Monitor::OnSignal(const QDBusMessage& message)
{
    const QString path = message.path();
    const QString interface = message.interface();
    const QString member = message.member();
    const QVariantList args = message.arguments();
    for (BusSource& s : m_sources) {
        // Path and sender must both fit. The loop goes on after a match because rows can share
        // them: an ActiveChanged from the freedesktop screen saver also reaches the KdeIdle row,
        // which ignores it.
        if (s.path != path || s.owner.isEmpty() || message.service() != s.owner)
            continue;
        switch (s.source) {
        case Source::NotificationsInhibited:
        case Source::IdleInhibited: {
            const QString property = s.source == Source::IdleInhibited ? QStringLiteral("InhibitedActions") : QStringLiteral("Inhibited");
            const QString propertiesOf = s.source == Source::IdleInhibited ? kSession : kNotifications;
            // These signals tell of one inhibitor and not of the actions inhibited altogether, so
            // the property has to be read again.
            if (interface == kSession) {  // an inhibitor came or went
                Read(s);
                break;
            }
            if (member != QLatin1String("PropertiesChanged") || args.size() != 3 || args[0].toString() != propertiesOf)
                break;
            // The service may send the new value in the map, or just name the property in the list
            // of invalidated ones; in the second case the value must be asked for. Both arrive
            // packed, hence qdbus_cast.
            const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
            if (changed.contains(property))
                SetSaid(s, Meaning(s.source, changed.value(property), m_awayMs));
            else if (qdbus_cast<QStringList>(args[2]).contains(property))
                Read(s);
            break;
        }
        case Source::PortalBanners:
            if (args.size() == 3 && args[0].toString() == kBannersGroup && args[1].toString() == kBannersKey)
                SetSaid(s, Meaning(s.source, args[2], m_awayMs));
            break;
        case Source::XfceDoNotDisturb:
            if (args.size() < 2 || args[0].toString() != kXfceChannel || args[1].toString() != kXfceProperty)
                break;
            // A removed property has no value, so the row goes back to unknown and not to false.
            SetSaid(s, member == QLatin1String("PropertyChanged") && args.size() == 3 ? Meaning(s.source, args[2], m_awayMs)
                                                                                      : std::nullopt);
            break;
        case Source::FreedesktopScreenSaver:
        case Source::GnomeScreenSaver:
            if (args.size() == 1)
                SetSaid(s, Boolean(args[0]));
            break;
        case Source::MutterIdle: {
            if (args.size() != 1)
                break;
            const auto id = Unsigned(args[0]);
            // An id of 0 means that no watch is held, so it must not match. The idle watch keeps
            // its id because it fires at each new spell of idleness; now that the user is away,
            // MutterWatches adds the watch for the return.
            if (id && *id == m_idleWatch && m_idleWatch) {
                SetSaid(s, true);
                MutterWatches(s);
            } else if (id && *id == m_activeWatch && m_activeWatch) {
                m_activeWatch = 0;  // it fires once
                SetSaid(s, false);
            }
            break;
        }
        case Source::KdeIdle:
        case Source::SettingsBanners: break;
        }
    }
}

// GNOME's idle monitor tells when the idle time reaches the away time, and, once it has, when
// input comes again.
void Monitor::MutterWatches(BusSource& s)
{
    if (s.owner.isEmpty() || m_awayMs == 0)
        return;
    if (!m_idleWatch)
        MutterCall(QStringLiteral("AddIdleWatch"), {QVariant::fromValue<qulonglong>(m_awayMs)}, true);
    // The return is watched for only while Mutter's last answer was away; an unknown state counts
    // as present.
    if (!m_activeWatch && s.said.value_or(false))
        MutterCall(QStringLiteral("AddUserActiveWatch"), {}, false);
}

// Adds a watch and stores its id in the member that idleWatch selects. An error, or a reply that
// is not one unsigned number, stores 0, so that a later MutterWatches asks again.
void Monitor::MutterCall(const QString& method, const QVariantList& args, bool idleWatch)
{
    BusSource* s = Find(Source::MutterIdle);
    QDBusMessage call = QDBusMessage::createMethodCall(s->service, s->path, kMutter, method);
    call.setArguments(args);
    call.setAutoStartService(false);
    // Marked as asked, so that a second look before the answer adds no second watch.
    (idleWatch ? m_idleWatch : m_activeWatch) = ~0u;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const QString owner = s->owner;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, owner, idleWatch](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        BusSource* s = Find(Source::MutterIdle);
        // Ids belong to the monitor that gave them. OnOwnerChanged has already reset both members
        // for the new owner, and an old reply must not overwrite them.
        if (s->owner != owner)
            return;
        const QDBusMessage reply = call->reply();
        const auto id = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                            ? Unsigned(reply.arguments().first())
                            : std::nullopt;
        (idleWatch ? m_idleWatch : m_activeWatch) = id ? static_cast<unsigned>(*id) : 0;
    });
}

// Passes a new away time to the sources of idle time. Zero turns the matter off: no watch is
// added, KDE is not polled, and Idle returns false.
void Monitor::SetAwayTime(unsigned long long ms)
{
    if (ms == m_awayMs)
        return;
    m_awayMs = ms;
    m_x->SetAwayTime(ms);
    BusSource* mutter = Find(Source::MutterIdle);
    if (mutter && !mutter->owner.isEmpty()) {
        // The value ~0u marks a watch that was asked for but has no id yet, so it cannot be named
        // in RemoveWatch.
        if (m_idleWatch && m_idleWatch != ~0u) {
            QDBusMessage remove = QDBusMessage::createMethodCall(mutter->service, mutter->path, kMutter, QStringLiteral("RemoveWatch"));
            remove.setArguments({m_idleWatch});
            remove.setAutoStartService(false);
            m_bus.asyncCall(remove, kCallTimeoutMs);
        }
        // An idle watch is bound to the time it was added with, so a new one is needed. The read
        // judges the present idle time by the new limit, without waiting for a watch to fire.
        m_idleWatch = 0;
        Read(*mutter);
        MutterWatches(*mutter);
    }
    if (BusSource* kde = Find(Source::KdeIdle))
        Read(*kde);
    PollKdeIdle();
    // Idle may now answer differently although no stored answer changed, as when XDesktop's idle
    // time is measured against the new limit.
    NoteChange();
}

// Changes noted before the event loop turns again share one Changed signal. As it is sent from the
// loop, the caller has finished updating its rows by then.
void Monitor::NoteChange()
{
    if (m_changePending)
        return;
    m_changePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change noted by a listener gets a signal of its own
        // and is not lost.
        m_changePending = false;
        emit Changed();
    });
}

// Only looks on: returning false lets Qt handle the event as usual. The type is tested first
// because the message may be passed to XDesktop only if it is an xcb event.
bool Monitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t" && m_x->Concerns(message))
        NoteChange();
    return false;
}

// Tells unknown apart from false. The banner setting is asked at the time of the call and turned
// round, as Meaning does for the portal.
std::optional<bool> Monitor::Said(Source source) const
{
    if (source == Source::SettingsBanners) {
        const auto banners = m_banners->ShowBanners();
        return banners ? std::optional<bool>(!*banners) : std::nullopt;
    }
    const BusSource* s = Find(source);
    return s ? s->said : std::nullopt;
}

// One source that says yes is enough; unknown ones count as no.
bool Monitor::DoNotDisturb() const
{
    for (const Source s : {Source::NotificationsInhibited, Source::SettingsBanners, Source::PortalBanners,
                           Source::XfceDoNotDisturb, Source::IdleInhibited}) {
        if (Said(s).value_or(false))
            return true;
    }
    return false;
}

bool Monitor::FullScreen() const { return m_x->FullScreen(); }

bool Monitor::Locked() const
{
    // Two savers on the bus and two from XDesktop are asked; a yes from one of them is enough, and
    // a missing answer counts as no.
    return Said(Source::FreedesktopScreenSaver).value_or(false) || Said(Source::GnomeScreenSaver).value_or(false) ||
           m_x->XScreenSaverActive().value_or(false) || m_x->ServerSaverOn().value_or(false);
}

bool Monitor::Idle() const
{
    if (m_awayMs == 0)
        return false;
    // The first source with an answer decides, even if the answer is no: Mutter, then XDesktop,
    // then KDE. A false from Mutter is therefore not overruled by the others.
    if (const auto said = Said(Source::MutterIdle))
        return *said;
    if (const auto ms = m_x->IdleMs())
        return *ms >= m_awayMs;
    return Said(Source::KdeIdle).value_or(false);
}

// Tells whether DoNotDisturb has anything to go on. The optional itself is tested and not its
// content, so a source that said false counts too. The list must stay the same as in DoNotDisturb.
bool Monitor::SeesDoNotDisturb() const
{
    for (const Source s : {Source::NotificationsInhibited, Source::SettingsBanners, Source::PortalBanners,
                           Source::XfceDoNotDisturb, Source::IdleInhibited}) {
        if (Said(s))
            return true;
    }
    return false;
}

bool Monitor::SeesFullScreen() const { return m_x->Present(); }

bool Monitor::SeesScreenLock() const
{
    // Without value_or, each operand asks whether there is an answer and not what it is: an
    // unlocked screen that is reported as such gives true.
    return Said(Source::FreedesktopScreenSaver) || Said(Source::GnomeScreenSaver) || m_x->XScreenSaverActive() ||
           m_x->ServerSaverOn();
}

// Covers the same three sources as Idle, so a source added to one belongs in the other. As in the
// methods above, an answer of no still counts as seen.
bool Monitor::SeesIdleTime() const { return Said(Source::MutterIdle) || m_x->IdleMs() || Said(Source::KdeIdle); }

} // namespace presence
