// The readers of what the desktop says of its user, against stand-ins for the desktops' own
// services on a private bus: KDE's notifications and screen saver, GNOME's settings portal,
// session manager, idle monitor and screen saver, and XFCE's settings.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/presence.h"

namespace {

// Checks four readers, for do-not-disturb, idle inhibition, screen lock and idle time, by giving
// them a private bus on which small fake services answer from tables. A case lists the services to
// offer and the values expected; Offer registers the fakes on one connection and the readers ask
// through another. The fakes live on a thread of their own, because a reader blocks the test's
// thread until it has its answer. The daemon is shared by the suite, while connections, thread and
// fakes are made anew for each case, and TearDown must take them apart in a fixed order.
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// An object of a stand-in service: answers "interface.member" from its table, and a property's
// Get from "interface.property"; anything else is an unknown method.
class FakeObject : public QDBusVirtualObject {
public:
    explicit FakeObject(std::map<QString, QVariant> answers) : m_answers(std::move(answers)) {}

    // The fakes describe nothing of themselves; a caller has to know the member it wants.
    QString introspect(const QString&) const override { return {}; }

    // QtDBus calls this on the thread the object was moved to. The result says whether the message
    // was dealt with; an unknown member counts as dealt with too, since an error reply is sent for
    // it here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariantList args = message.arguments();
        // A Get with another number of arguments is looked up as an ordinary method under its own
        // name, which the tables here do not hold, so it ends as an error.
        const bool get = message.interface() == kProperties && message.member() == QLatin1String("Get") && args.size() == 2;
        // Get("org.freedesktop.Notifications", "Inhibited") is looked up as
        // "org.freedesktop.Notifications.Inhibited", the same key that a method of that name would
        // have. One table therefore serves properties and methods alike.
        const QString key = get ? args[0].toString() + '.' + args[1].toString() : message.interface() + '.' + message.member();
        const auto it = m_answers.find(key);
        if (it == m_answers.end())
            return connection.send(message.createErrorReply(QDBusError::UnknownMethod, key));
        QDBusMessage reply = message.createReply();
        // A property's value must come back inside a variant, so it is wrapped here and the tables
        // hold it bare. A method's answer is sent as it stands, which is why Xfce and Banners are
        // given theirs already wrapped.
        reply.setArguments({get ? QVariant::fromValue(QDBusVariant(it->second)) : it->second});
        return connection.send(reply);
    }

private:
    std::map<QString, QVariant> m_answers;
};

// One bus name with one object on it. The keys of the answers are full ones, interface and member
// joined by a dot, as FakeObject looks them up.
struct Source {
    QString service;
    QString path;
    std::map<QString, QVariant> answers;
};

// A variant as the reply's one value ("v"), and one in a variant, as older settings portals give it.
QVariant V(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }
QVariant VV(const QVariant& value) { return V(V(value)); }

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kGnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kXfconf = QStringLiteral("org.xfce.Xfconf");

// Takes any value and not just a boolean, so that a case can offer the string "true" and expect it
// not to count.
Source Kde(const QVariant& inhibited)
{
    return {kNotifications, "/org/freedesktop/Notifications", {{kNotifications + ".Inhibited", inhibited}}};
}
// The arguments of Read are not looked at: whichever setting is asked for, the answer is the same.
// The case chooses how deeply the value is wrapped, V or VV.
Source Banners(const QVariant& reply)
{
    return {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", {{"org.freedesktop.portal.Settings.Read", reply}}};
}
Source Xfce(const QVariant& reply) { return {kXfconf, "/org/xfce/Xfconf", {{kXfconf + ".GetProperty", reply}}}; }
// The argument is a set of bits. The cases expect 8 and 9, which is 8 + 1, to count as idle
// inhibited and 4 not to, so a reader that compared with 8 instead of testing the bit would fail
// on 9.
Source Session(uint actions) { return {kSession, "/org/gnome/SessionManager", {{kSession + ".InhibitedActions", actions}}}; }
// Takes the whole table because the cases need the service with one of its two methods missing:
// GetActive without GetSessionIdleTime, and the other way round.
Source Saver(const std::map<QString, QVariant>& answers) { return {kScreenSaver, "/org/freedesktop/ScreenSaver", answers}; }
Source GnomeSaver(bool active) { return {kGnomeScreenSaver, "/org/gnome/ScreenSaver", {{kGnomeScreenSaver + ".GetActive", active}}}; }
// The number is 64 bits wide here and a 32-bit uint in the KDE cases. The type matters, as a fake
// sends its value with exactly the D-Bus type it is given.
Source Mutter(qulonglong ms) { return {kMutter, "/org/gnome/Mutter/IdleMonitor/Core", {{kMutter + ".GetIdletime", ms}}}; }

// The defaults are what the readers must say when nobody answers, so a case names just what
// differs from that. All four values are checked in any case, including those left at their
// defaults.
struct PresenceCase {
    const char* name = "";
    std::vector<Source> sources = {};
    bool doNotDisturb = false;
    bool idleInhibited = false;
    bool locked = false;
    // No value means that no source told the idle time, which is not the same as zero
    // milliseconds.
    std::optional<unsigned long long> idleMs = std::nullopt;
};
// Makes GoogleTest print a parameter by its name instead of dumping its bytes. It is found through
// the argument's type, so it has to stay in the namespace of PresenceCase.
void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

// A bus of the test's own, one for the whole suite.
class PresenceTest : public ::testing::TestWithParam<PresenceCase> {
protected:
    // Runs once, before the first case. A failure here leaves the address empty, and SetUp then
    // reports it for each case.
    static void SetUpTestSuite()
    {
        s_daemon = new QProcess;
        s_daemon->start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (s_daemon->waitForStarted(5000) && s_daemon->waitForReadyRead(5000))
            s_address = QString::fromUtf8(s_daemon->readLine()).trimmed();
    }

    static void TearDownTestSuite()
    {
        s_daemon->terminate();
        s_daemon->waitForFinished(5000);
        delete s_daemon;
        s_daemon = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_address.isEmpty()) << "no private bus (is dbus-daemon installed?)";
        // Qt keeps connections by name for the whole process, and connecting under a name already
        // in use returns the old connection. The running number gives each case two of its own.
        static int made = 0;
        m_fakesName = QStringLiteral("fakes-%1").arg(++made);
        m_readerName = QStringLiteral("reader-%1").arg(made);
        m_thread.start();  // the stand-ins answer there while the reader blocks on its call
    }

    void TearDown() override
    {
        // Unregistered here, before they go: the bus's own thread would otherwise still look at
        // them while it closes the connection.
        QDBusConnection fakes(m_fakesName);
        for (const QString& path : m_paths)
            fakes.unregisterObject(path);
        // The connections close before the thread stops, and the fakes are deleted last: they
        // belong to that thread, and once it has ended nothing can still be running in them. The
        // thread has to be waited for, since destroying a QThread that still runs aborts the
        // program.
        QDBusConnection::disconnectFromBus(m_fakesName);
        QDBusConnection::disconnectFromBus(m_readerName);
        m_thread.quit();
        m_thread.wait();
        m_objects.clear();
    }

    void Offer(const std::vector<Source>& sources)
    {
        QDBusConnection fakes = QDBusConnection::connectToBus(s_address, m_fakesName);
        ASSERT_TRUE(fakes.isConnected());
        // The object is in place before the service name is taken, so whoever finds the name also
        // finds something that answers. The services of a case share one connection, so their
        // paths must differ.
        for (const Source& source : sources) {
            m_objects.push_back(std::make_unique<FakeObject>(source.answers));
            // Done before the registration, so that the first message is already handled on the
            // other thread. Registering does not pass ownership; m_objects keeps the fakes alive
            // until TearDown.
            m_objects.back()->moveToThread(&m_thread);
            ASSERT_TRUE(fakes.registerVirtualObject(source.path, m_objects.back().get()));
            m_paths.push_back(source.path);
            ASSERT_TRUE(fakes.registerService(source.service));
        }
    }

    // A second connection, so that the readers' calls travel through the daemon to the fakes.
    QDBusConnection Reader() const { return QDBusConnection::connectToBus(s_address, m_readerName); }

    static inline QProcess* s_daemon = nullptr;
    static inline QString s_address;
    QString m_fakesName, m_readerName;
    QThread m_thread;
    std::vector<std::unique_ptr<FakeObject>> m_objects;
    std::vector<QString> m_paths;
};

TEST_P(PresenceTest, EachReaderSaysWhatItsSourcesSay)
{
    const PresenceCase& c = GetParam();
    Offer(c.sources);
    const QDBusConnection bus = Reader();
    ASSERT_TRUE(bus.isConnected());
    EXPECT_EQ(presence::DoNotDisturb(bus).On(), c.doNotDisturb);
    EXPECT_EQ(presence::IdleInhibited(bus).On(), c.idleInhibited);
    EXPECT_EQ(presence::ScreenLock(bus).Active(), c.locked);
    EXPECT_EQ(presence::IdleTime(bus).Milliseconds(), c.idleMs);
}

// Some cases fix how sources combine. In "OneOfSeveralSays" KDE and GNOME say no and XFCE yes, and
// one yes is enough. In "IdleMonitorBeforeKde" both times are on offer and the expected 7 is the
// idle monitor's, not the screen saver's 9. A value of the wrong type counts as no answer: the
// string "9" gives no idle time. The function at the end names the tests after their cases, so
// those names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Presence, PresenceTest,
    ::testing::Values(
        PresenceCase{.name = "NothingThere"},
        PresenceCase{.name = "KdeNotificationsInhibited", .sources = {Kde(true)}, .doNotDisturb = true},
        PresenceCase{.name = "KdeNotificationsNotInhibited", .sources = {Kde(false)}},
        PresenceCase{.name = "KdeInhibitedNotABoolean", .sources = {Kde(QStringLiteral("true"))}},
        PresenceCase{.name = "GnomeBannersOff", .sources = {Banners(VV(false))}, .doNotDisturb = true},
        PresenceCase{.name = "GnomeBannersOffOnANewerPortal", .sources = {Banners(V(false))}, .doNotDisturb = true},
        PresenceCase{.name = "GnomeBannersOn", .sources = {Banners(VV(true))}},
        PresenceCase{.name = "XfceDoNotDisturb", .sources = {Xfce(V(true))}, .doNotDisturb = true},
        PresenceCase{.name = "XfceDisturbing", .sources = {Xfce(V(false))}},
        PresenceCase{.name = "OneOfSeveralSays", .sources = {Kde(false), Banners(VV(true)), Xfce(V(true))},
                     .doNotDisturb = true},
        PresenceCase{.name = "GnomeIdleInhibited", .sources = {Session(8)}, .idleInhibited = true},
        PresenceCase{.name = "GnomeIdleAndLogoutInhibited", .sources = {Session(9)}, .idleInhibited = true},
        PresenceCase{.name = "GnomeOnlySuspendInhibited", .sources = {Session(4)}},
        PresenceCase{.name = "ScreenSaverActive", .sources = {Saver({{kScreenSaver + ".GetActive", true}})}, .locked = true},
        PresenceCase{.name = "ScreenSaverInactive", .sources = {Saver({{kScreenSaver + ".GetActive", false}})}},
        PresenceCase{.name = "GnomeScreenSaverActive", .sources = {GnomeSaver(true)}, .locked = true},
        PresenceCase{.name = "GnomeIdleMonitor", .sources = {Mutter(400000)}, .idleMs = 400000},
        PresenceCase{.name = "KdeSessionIdleTime",
                     .sources = {Saver({{kScreenSaver + ".GetSessionIdleTime", uint(1234)}})}, .idleMs = 1234},
        PresenceCase{.name = "IdleMonitorBeforeKde",
                     .sources = {Mutter(7), Saver({{kScreenSaver + ".GetSessionIdleTime", uint(9)}})}, .idleMs = 7},
        PresenceCase{.name = "IdleTimeOfTheWrongType",
                     .sources = {Saver({{kScreenSaver + ".GetSessionIdleTime", QStringLiteral("9")}})}},
        PresenceCase{.name = "ScreenSaverWithoutIdleTime", .sources = {Saver({{kScreenSaver + ".GetActive", false}})}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
