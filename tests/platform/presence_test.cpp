// The monitor of what the desktop says of its user, against stand-ins for the desktops' own
// services on a private bus: KDE's notifications and screen saver, GNOME's settings portal,
// session manager, idle monitor and screen saver, XFCE's settings; and GNOME's settings store.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/qt/presence.h"

namespace {

using Source = presence::Monitor::Source;

// Needed on both sides: FakeObject recognises a property's Get by it, and the tests send
// PropertiesChanged from it.
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kGnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kXfconf = QStringLiteral("org.xfce.Xfconf");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Settings");

// How a stand-in answers one method.
struct Answer {
    // The fields have a precedence in handleMessage: hang wins over everything, a non-empty error
    // wins over the value, and the delay applies to either kind of reply.
    QVariant value;           // the reply's one value
    QString error;            // or this error
    bool hang = false;        // or no reply at all
    int delayMs = 0;          // the reply this late
};

// An object of a stand-in service: answers "interface.member", and a property's Get as
// "interface.property", from its table; anything else is an unknown method. The table may be
// changed while it runs.
class FakeObject : public QDBusVirtualObject {
public:
    explicit FakeObject(std::map<QString, Answer> answers) : m_answers(std::move(answers)) {}

    // Nothing is described to a peer that introspects; calls are matched by their key alone, in
    // handleMessage.
    QString introspect(const QString&) const override { return {}; }

    void Set(const QString& key, Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers[key] = std::move(answer);
    }
    // Counts every call that arrived, also those that hang, fail or are unknown. A key never
    // called gives 0, as the lookup makes a zero entry for it.
    int Calls(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        return m_calls[key];
    }

    // Returning true tells QtDBus that the message was dealt with; on false it would send an error
    // reply of its own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariantList args = message.arguments();
        const bool get = message.interface() == kProperties && message.member() == QLatin1String("Get") && args.size() == 2;
        // A property's Get is filed under the property: Get("org.freedesktop.Notifications",
        // "Inhibited") becomes "org.freedesktop.Notifications.Inhibited". Any other call keeps its
        // own interface and member, as in "org.freedesktop.ScreenSaver.GetActive".
        const QString key = get ? args[0].toString() + '.' + args[1].toString() : message.interface() + '.' + message.member();
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            // Counted before the lookup and before any reply, so a test can wait for a request to
            // arrive even when it is never answered.
            ++m_calls[key];
            const auto it = m_answers.find(key);
            if (it == m_answers.end())
                return connection.send(message.createErrorReply(QDBusError::UnknownMethod, key));
            // Copied under the lock, so that Set can replace the entry while the reply is being
            // built.
            answer = it->second;
        }
        // True without a reply: the caller is left waiting, which false would spoil by having an
        // error sent.
        if (answer.hang)
            return true;
        QDBusMessage reply = answer.error.isEmpty() ? message.createReply() : message.createErrorReply(answer.error, key);
        // Properties.Get is declared to return a variant, so a property's value is wrapped here. A
        // method's value goes out as the table has it, and the table must wrap it itself where the
        // service returns a variant, as Banners(A(V(false))) does.
        if (answer.error.isEmpty())
            reply.setArguments({get ? QVariant::fromValue(QDBusVariant(answer.value)) : answer.value});
        if (answer.delayMs == 0)
            return connection.send(reply);
        // The reference may not outlive this call, so the timer's function holds a copy of the
        // handle. The timer needs the event loop of the thread this runs on; if that thread ends
        // first, the reply is never sent.
        QDBusConnection bus = connection;
        QTimer::singleShot(answer.delayMs, [bus, reply]() mutable { bus.send(reply); });
        return true;
    }

private:
    // Guards both maps below, which the test's thread and the answering thread share.
    std::mutex m_mutex;
    std::map<QString, Answer> m_answers;
    std::map<QString, int> m_calls;
};

// A bus name, one object path and that object's table, as Offer() puts them on the bus. The
// helpers below build one for each desktop service.
struct Service {
    QString name;
    QString path;
    std::map<QString, Answer> answers;
};

// A variant as the reply's one value ("v"), and one in a variant, as older settings portals give it.
QVariant V(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }
QVariant VV(const QVariant& value) { return V(V(value)); }
// A plain successful answer, sent at once with the value exactly as given.
Answer A(const QVariant& value) { return Answer{value, {}}; }

Service Kde(const Answer& inhibited) { return {kNotifications, "/org/freedesktop/Notifications", {{kNotifications + ".Inhibited", inhibited}}}; }
Service Banners(const Answer& reply) { return {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", {{kPortal + ".Read", reply}}}; }
Service Xfce(const Answer& reply) { return {kXfconf, "/org/xfce/Xfconf", {{kXfconf + ".GetProperty", reply}}}; }
// The actions are a mask of bits, sent as u. The cases show that 8 is the bit that counts: 8 and 9
// (8 + 1) say yes, 4 says no.
Service Session(uint actions) { return {kSession, "/org/gnome/SessionManager", {{kSession + ".InhibitedActions", A(actions)}}}; }
Service Saver(const Answer& active) { return {kScreenSaver, "/org/freedesktop/ScreenSaver", {{kScreenSaver + ".GetActive", active}}}; }
// Uses the same name and path as Saver(), so the two cannot be offered together. GetActive is
// answered with false, so that the idle time is the only thing that can speak.
Service KdeIdle(uint ms)
{
    return {kScreenSaver, "/org/freedesktop/ScreenSaver", {{kScreenSaver + ".GetActive", A(false)}, {kScreenSaver + ".GetSessionIdleTime", A(ms)}}};
}
Service GnomeSaver(bool active) { return {kGnomeScreenSaver, "/org/gnome/ScreenSaver", {{kGnomeScreenSaver + ".GetActive", A(active)}}}; }
// The idle time is fixed while the watches have the ids 7 and 8, which the tests later send in
// WatchFired. Since GetIdletime never changes its answer, a change of state in those tests has to
// come from the signal.
Service Mutter(qulonglong idleMs)
{
    return {kMutter, "/org/gnome/Mutter/IdleMonitor/Core",
            {{kMutter + ".GetIdletime", A(idleMs)}, {kMutter + ".AddIdleWatch", A(uint(7))}, {kMutter + ".AddUserActiveWatch", A(uint(8))}}};
}

// Five minutes in milliseconds. The cases fix the edge as inclusive: 300000 counts as idle and
// 299999 does not.
constexpr unsigned long long kAwayMs = 300000;

// A bus of the test's own, one for the whole suite; GNOME's settings in a file of the test's own.
class PresenceTest : public ::testing::Test {
protected:
    // gtest calls this once for each suite, and the classes derived from this fixture are suites
    // of their own, so each gets a fresh daemon and an emptied settings directory.
    static void SetUpTestSuite()
    {
        // The process id keeps test programs that run side by side apart, and gives every suite of
        // this process the same path. The latter matters because GLib looks up the configuration
        // directory once and keeps it.
        s_config = QDir::temp().filePath(QStringLiteral("tumo-presence-%1").arg(QCoreApplication::applicationPid()));
        QDir(s_config).removeRecursively();
        QDir().mkpath(s_config + "/glib-2.0/settings");
        qputenv("XDG_CONFIG_HOME", s_config.toUtf8());
        // GSettings then reads glib-2.0/settings/keyfile below the directory set above, and the
        // user's own settings are neither read nor changed.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // The settings store is read on GNOME only, so the variable must be set before a monitor
        // is made, whatever desktop the tests run on.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        s_daemon = new QProcess;
        s_daemon->start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        // Nothing is asserted here; SetUp checks the address and fails with a hint when it is
        // empty.
        if (s_daemon->waitForStarted(5000) && s_daemon->waitForReadyRead(5000))
            s_address = QString::fromUtf8(s_daemon->readLine()).trimmed();
    }

    static void TearDownTestSuite()
    {
        s_daemon->terminate();
        s_daemon->waitForFinished(5000);
        delete s_daemon;
        s_daemon = nullptr;
        QDir(s_config).removeRecursively();
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_address.isEmpty()) << "no private bus (is dbus-daemon installed?)";
        // QtDBus keeps connections by name for the whole process, and connectToBus with a name in
        // use returns the old connection. The running number gives each test new ones: fakes-1 and
        // reader-1, then fakes-2 and reader-2.
        static int made = 0;
        m_fakesName = QStringLiteral("fakes-%1").arg(++made);
        m_readerName = QStringLiteral("reader-%1").arg(made);
        m_thread.start();  // the stand-ins answer there
        m_fakes = QDBusConnection::connectToBus(s_address, m_fakesName);
        ASSERT_TRUE(m_fakes.isConnected());
    }

    void TearDown() override
    {
        // The monitor goes before the services do, so it does not see them vanish while the test
        // is being taken down.
        m_monitor.reset();
        // Unregistered here, before they go: the bus's own thread would otherwise still look at
        // them while it closes the connection.
        for (const QString& path : m_paths)
            m_fakes.unregisterObject(path);
        QDBusConnection::disconnectFromBus(m_fakesName);
        QDBusConnection::disconnectFromBus(m_readerName);
        m_thread.quit();
        // The objects live on this thread. Only when it has ended may they be destroyed from here,
        // which is why the clear comes last.
        m_thread.wait();
        m_objects.clear();
    }

    FakeObject* Offer(const Service& service)
    {
        m_objects.push_back(std::make_unique<FakeObject>(service.answers));
        // Moved before it is registered, so no call can reach it while it still belongs to the
        // test's thread.
        m_objects.back()->moveToThread(&m_thread);
        EXPECT_TRUE(m_fakes.registerVirtualObject(service.path, m_objects.back().get()));
        m_paths.push_back(service.path);
        // The name comes last: a running monitor may ask as soon as the name appears, and the
        // object must be there to answer by then.
        EXPECT_TRUE(m_fakes.registerService(service.name));
        return m_objects.back().get();
    }

    // Services offered before this are already on the bus when the monitor starts, those offered
    // later appear to it as new names. The monitor stays in m_monitor, which Says() reads, so
    // Says() must not be called before this.
    presence::Monitor& Start()
    {
        m_monitor = std::make_unique<presence::Monitor>(QDBusConnection::connectToBus(s_address, m_readerName));
        m_monitor->SetAwayTime(kAwayMs);
        return *m_monitor;
    }

    // Waits until `source` has said `said`; false when it did not within 5 seconds.
    bool Says(Source source, std::optional<bool> said)
    {
        // Runs the event loop between looks, which the monitor needs to receive replies and
        // signals. It returns at once if the value already holds, so waiting for nullopt proves
        // nothing unless time has been given first.
        return QTest::qWaitFor([&] { return m_monitor->Said(source) == said; }, 5000);
    }

    // The sender's connection is a parameter because the tests send the same signal once as the
    // owner of the name and once as a stranger. The assertion leaves only this function; the test
    // goes on after a failed send.
    void Emit(QDBusConnection from, const QString& path, const QString& interface, const QString& member, const QVariantList& args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
        signal.setArguments(args);
        ASSERT_TRUE(from.send(signal));
    }

    static inline QProcess* s_daemon = nullptr;
    static inline QString s_address;
    static inline QString s_config;
    QString m_fakesName, m_readerName;
    // QDBusConnection has no default constructor, so it starts as an unconnected handle that SetUp
    // replaces.
    QDBusConnection m_fakes{QString()};
    QThread m_thread;
    std::vector<std::unique_ptr<FakeObject>> m_objects;
    std::vector<QString> m_paths;
    std::unique_ptr<presence::Monitor> m_monitor;
};

// ---- what each source answers ----

struct AnswerCase {
    const char* name;
    std::vector<Service> services;
    Source source;
    // Three states: true, false, and nullopt for a source that says nothing. An answer of the
    // wrong type or an error ends as nullopt, not as false.
    std::optional<bool> said;
    // These three are what the monitor concludes from all its sources. They are false unless a
    // case sets them, so a case also asserts what its source must not affect: a screen saver sets
    // locked and leaves doNotDisturb alone.
    bool doNotDisturb = false;
    bool locked = false;
    bool idle = false;
};
// gtest finds this by the type of the parameter and prints the case's name where it would
// otherwise dump the object's bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerTest : public PresenceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, EachSourceSaysWhatItsServiceAnswers)
{
    // The services are offered before the monitor starts, so what is tested here is the first read
    // of each, without any signal.
    const AnswerCase& c = GetParam();
    for (const Service& s : c.services)
        Offer(s);
    presence::Monitor& monitor = Start();
    // That a source says nothing shows only after it has had time to answer.
    if (!c.said)
        QTest::qWait(300);
    ASSERT_TRUE(Says(c.source, c.said));
    EXPECT_EQ(monitor.DoNotDisturb(), c.doNotDisturb);
    EXPECT_EQ(monitor.Locked(), c.locked);
    EXPECT_EQ(monitor.Idle(), c.idle);
}

// For banners the sense is turned round: show-banners false makes the source say true. In
// "OneOfSeveralSays" two sources say false and one says true, and that one is enough for
// doNotDisturb. The case names become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Presence, AnswerTest,
    ::testing::Values(
        AnswerCase{"NothingThere", {}, Source::NotificationsInhibited, std::nullopt},
        AnswerCase{"KdeInhibited", {Kde(A(true))}, Source::NotificationsInhibited, true, true},
        AnswerCase{"KdeNotInhibited", {Kde(A(false))}, Source::NotificationsInhibited, false},
        AnswerCase{"KdeInhibitedNotABoolean", {Kde(A(QStringLiteral("true")))}, Source::NotificationsInhibited, std::nullopt},
        AnswerCase{"NotificationsWithoutInhibited", {Kde(Answer{{}, "org.freedesktop.DBus.Error.UnknownProperty"})},
                   Source::NotificationsInhibited, std::nullopt},
        AnswerCase{"PortalBannersOff", {Banners(A(VV(false)))}, Source::PortalBanners, true, true},
        AnswerCase{"PortalBannersOffOnANewerPortal", {Banners(A(V(false)))}, Source::PortalBanners, true, true},
        AnswerCase{"PortalBannersOn", {Banners(A(VV(true)))}, Source::PortalBanners, false},
        AnswerCase{"PortalWithoutTheSetting", {Banners(Answer{{}, "org.freedesktop.portal.Error.NotFound"})},
                   Source::PortalBanners, std::nullopt},
        AnswerCase{"XfceDoNotDisturb", {Xfce(A(V(true)))}, Source::XfceDoNotDisturb, true, true},
        AnswerCase{"XfceDisturbing", {Xfce(A(V(false)))}, Source::XfceDoNotDisturb, false},
        AnswerCase{"GnomeIdleInhibited", {Session(8)}, Source::IdleInhibited, true, true},
        AnswerCase{"GnomeIdleAndLogoutInhibited", {Session(9)}, Source::IdleInhibited, true, true},
        AnswerCase{"GnomeOnlySuspendInhibited", {Session(4)}, Source::IdleInhibited, false},
        AnswerCase{"ScreenSaverActive", {Saver(A(true))}, Source::FreedesktopScreenSaver, true, false, true},
        AnswerCase{"ScreenSaverInactive", {Saver(A(false))}, Source::FreedesktopScreenSaver, false},
        AnswerCase{"GnomeScreenSaverActive", {GnomeSaver(true)}, Source::GnomeScreenSaver, true, false, true},
        AnswerCase{"IdleForTheAwayTime", {Mutter(kAwayMs)}, Source::MutterIdle, true, false, false, true},
        AnswerCase{"IdleJustShortOfIt", {Mutter(kAwayMs - 1)}, Source::MutterIdle, false},
        AnswerCase{"KdeIdleForTheAwayTime", {KdeIdle(kAwayMs)}, Source::KdeIdle, true, false, false, true},
        AnswerCase{"KdeIdleTimeOfTheWrongType", {{kScreenSaver, "/org/freedesktop/ScreenSaver", {{kScreenSaver + ".GetSessionIdleTime", A(QStringLiteral("9"))}}}},
                   Source::KdeIdle, std::nullopt},
        AnswerCase{"OneOfSeveralSays", {Kde(A(false)), Banners(A(VV(true))), Xfce(A(V(true)))}, Source::XfceDoNotDisturb, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the services' own signals ----

struct SignalCase {
    const char* name;
    Service service;
    Source source;
    const char* path;
    QString interface;
    const char* member;
    QVariantList args;
    // What the source says from its first read, before any signal. It must differ from `after`, or
    // the test could not tell that the signal did anything.
    std::optional<bool> before;
    std::optional<bool> after;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalTest : public PresenceTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, ASignalOfTheNamesOwnerChangesWhatItSaysAndNobodyElsesDoes)
{
    const SignalCase& c = GetParam();
    FakeObject* object = Offer(c.service);
    presence::Monitor& monitor = Start();
    // The first read must be over before any signal is sent; otherwise its late reply could be
    // mistaken for the signal's effect or undo it.
    ASSERT_TRUE(Says(c.source, c.before));
    QSignalSpy changed(&monitor, &presence::Monitor::Changed);

    // Another peer sends the same signal: nothing changes.
    const QString strangerName = m_readerName + "-stranger";
    // A second connection has another unique name on the same bus. Its signal has the same path,
    // interface, member and arguments as the real one, so the sender is all there is to tell them
    // apart.
    QDBusConnection stranger = QDBusConnection::connectToBus(s_address, strangerName);
    Emit(stranger, c.path, c.interface, c.member, c.args);
    // That nothing happens can only be shown by waiting a while and looking again.
    QTest::qWait(200);
    EXPECT_EQ(monitor.Said(c.source), c.before) << "a stranger's signal was taken for the service's";
    QDBusConnection::disconnectFromBus(strangerName);

    // Takes the first key in the map's order. For most services here that is their only key; for
    // Mutter it is AddIdleWatch, as it sorts before GetIdletime.
    const int calls = object->Calls(c.service.answers.begin()->first);
    Emit(m_fakes, c.path, c.interface, c.member, c.args);
    EXPECT_TRUE(Says(c.source, c.after));
    // wait() only notices a signal that comes after it is called, and Says() may already have let
    // it through, so a spy that has recorded something counts as well.
    EXPECT_TRUE(changed.wait(2000) || !changed.isEmpty()) << "no word of the change";
    EXPECT_EQ(object->Calls(c.service.answers.begin()->first), calls) << "the signal's value was asked for again";
}

// The channel and the property that Xfconf's signals name as their first two arguments.
const QString kChannel = QStringLiteral("xfce4-notifyd");
const QString kDnd = QStringLiteral("/do-not-disturb");

INSTANTIATE_TEST_SUITE_P(
    Presence, SignalTest,
    ::testing::Values(
        SignalCase{"ScreenSaverActiveChanged", Saver(A(false)), Source::FreedesktopScreenSaver, "/org/freedesktop/ScreenSaver",
                   kScreenSaver, "ActiveChanged", {true}, false, true},
        SignalCase{"GnomeScreenSaverActiveChanged", GnomeSaver(true), Source::GnomeScreenSaver, "/org/gnome/ScreenSaver",
                   kGnomeScreenSaver, "ActiveChanged", {false}, true, false},
        SignalCase{"KdeInhibitedChanged", Kde(A(false)), Source::NotificationsInhibited, "/org/freedesktop/Notifications",
                   kProperties, "PropertiesChanged",
                   {kNotifications, QVariant::fromValue(QVariantMap{{"Inhibited", true}}), QStringList()}, false, true},
        SignalCase{"PortalSettingChanged", Banners(A(VV(true))), Source::PortalBanners, "/org/freedesktop/portal/desktop",
                   kPortal, "SettingChanged",
                   {QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners"), V(false)}, false, true},
        SignalCase{"XfconfPropertyChanged", Xfce(A(V(false))), Source::XfceDoNotDisturb, "/org/xfce/Xfconf", kXfconf,
                   "PropertyChanged", {kChannel, kDnd, V(true)}, false, true},
        SignalCase{"XfconfPropertyRemoved", Xfce(A(V(true))), Source::XfceDoNotDisturb, "/org/xfce/Xfconf", kXfconf,
                   "PropertyRemoved", {kChannel, kDnd}, true, std::nullopt},
        SignalCase{"MutterIdleWatchFired", Mutter(0), Source::MutterIdle, "/org/gnome/Mutter/IdleMonitor/Core", kMutter,
                   "WatchFired", {uint(7)}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresenceTest, GnomesIdleMonitorTellsOfTheReturnOnceTheUserIsAway)
{
    FakeObject* mutter = Offer(Mutter(0));
    presence::Monitor& monitor = Start();
    ASSERT_TRUE(Says(Source::MutterIdle, false));
    // The idle watch has to be asked for before its firing can mean anything to the monitor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mutter->Calls(kMutter + ".AddIdleWatch") == 1; }, 5000));
    EXPECT_EQ(mutter->Calls(kMutter + ".AddUserActiveWatch"), 0) << "asked for the return of a user who is here";
    // 7 is the id AddIdleWatch returned, so this says the user has gone idle, while GetIdletime
    // would still answer 0.
    Emit(m_fakes, "/org/gnome/Mutter/IdleMonitor/Core", kMutter, "WatchFired", {uint(7)});
    ASSERT_TRUE(Says(Source::MutterIdle, true));
    EXPECT_TRUE(monitor.Idle());
    // The watch for the return is asked for only now, in answer to the first one firing; the
    // signal with its id, 8, has to wait for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mutter->Calls(kMutter + ".AddUserActiveWatch") == 1; }, 5000));
    Emit(m_fakes, "/org/gnome/Mutter/IdleMonitor/Core", kMutter, "WatchFired", {uint(8)});
    EXPECT_TRUE(Says(Source::MutterIdle, false));
    EXPECT_EQ(mutter->Calls(kMutter + ".AddIdleWatch"), 1) << "the away watch fires every time";
}

TEST_F(PresenceTest, GnomesIdleMonitorWatchesForTheReturnOfAUserAwayAtTheStart)
{
    // The idle time is 300001, just past the limit, so the first read already says away and no
    // idle watch has to fire. It stays at that value, so the false expected at the end can only
    // come from watch 8.
    FakeObject* mutter = Offer(Mutter(kAwayMs + 1));
    presence::Monitor& monitor = Start();
    ASSERT_TRUE(Says(Source::MutterIdle, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mutter->Calls(kMutter + ".AddUserActiveWatch") == 1; }, 5000));
    Emit(m_fakes, "/org/gnome/Mutter/IdleMonitor/Core", kMutter, "WatchFired", {uint(8)});
    EXPECT_TRUE(Says(Source::MutterIdle, false));
    EXPECT_FALSE(monitor.Idle());
}

// ---- a source that does not answer keeps what it said ----

struct LateCase {
    const char* name;
    Answer reread;  // what the second read gets
    // Compared with DoNotDisturb() and not with Said(), so it tells what the rest of the program
    // would see in the meantime.
    bool heldMeanwhile;  // what it said still stands 300 ms after the read went out
    std::optional<bool> after;
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LateTest : public PresenceTest, public ::testing::WithParamInterface<LateCase> {};

// KDE's notifications say Inhibited is out of date; the read that follows is answered as the case says.
TEST_P(LateTest, OnlyAnAnswerEndsWhatASourceSaid)
{
    const LateCase& c = GetParam();
    // The first read says true, so every case starts from do-not-disturb being on and shows what
    // the second read makes of it.
    FakeObject* kde = Offer(Kde(A(true)));
    presence::Monitor& monitor = Start();
    ASSERT_TRUE(Says(Source::NotificationsInhibited, true));
    // Replaced before the signal goes out, or the second read could still get the first answer.
    kde->Set(kNotifications + ".Inhibited", c.reread);
    // The map of changed values is empty and Inhibited stands in the list of invalidated names:
    // the signal says that the value is out of date but not what it is now, so the monitor has to
    // read it again.
    Emit(m_fakes, "/org/freedesktop/Notifications", kProperties, "PropertiesChanged",
         {kNotifications, QVariant::fromValue(QVariantMap()), QStringList{"Inhibited"}});
    // One read at the start and one after the signal. The 300 ms below are counted from the
    // arrival of the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kde->Calls(kNotifications + ".Inhibited") == 2; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(monitor.DoNotDisturb(), c.heldMeanwhile);
    EXPECT_TRUE(Says(Source::NotificationsInhibited, c.after));
}

// A NoReply error is treated like silence, and what was said stands. UnknownProperty is a real
// answer and ends it with nullopt. The answer that takes 2000 ms is still out when the state is
// checked at 300 ms, so true holds until then and false follows within the 5 seconds Says()
// allows.
INSTANTIATE_TEST_SUITE_P(
    Presence, LateTest,
    ::testing::Values(LateCase{"NeverAnswers", Answer{{}, {}, true}, true, true},
                      LateCase{"TimesOut", Answer{{}, "org.freedesktop.DBus.Error.NoReply"}, true, true},
                      LateCase{"AnswersInTwoSeconds", Answer{false, {}, false, 2000}, true, false},
                      LateCase{"NoLongerHasIt", Answer{{}, "org.freedesktop.DBus.Error.UnknownProperty"}, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- names that come and go ----

TEST_F(PresenceTest, ANameIsAskedWhenItComesAndSaysNothingOnceItHasGone)
{
    presence::Monitor& monitor = Start();
    // Time for the monitor to find that nobody owns the names, so the check below is not simply
    // made too early.
    QTest::qWait(200);
    EXPECT_FALSE(monitor.SeesScreenLock());
    // Offered after the monitor has started, so it is the appearance of the name that must lead to
    // the question.
    Offer(Saver(A(true)));
    ASSERT_TRUE(Says(Source::FreedesktopScreenSaver, true));
    EXPECT_TRUE(monitor.SeesScreenLock());
    EXPECT_TRUE(monitor.Locked());
    // Only the name is given up; the object and its connection stay. The monitor therefore has to
    // go by the name's owner and must drop the true it was told.
    ASSERT_TRUE(m_fakes.unregisterService(kScreenSaver));
    EXPECT_TRUE(Says(Source::FreedesktopScreenSaver, std::nullopt));
    EXPECT_FALSE(monitor.Locked());
}

// The name passes from a service that hangs to one that answers: the new one is asked at once.
TEST_F(PresenceTest, ANewOwnerOfANameIsAskedWhileTheOldOnesAnswerIsAwaited)
{
    FakeObject* hung = Offer(Saver(Answer{{}, {}, true}));
    presence::Monitor& monitor = Start();
    // Makes sure that the call to the hanging service is really under way before the name changes
    // hands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hung->Calls(kScreenSaver + ".GetActive") == 1; }, 5000));
    ASSERT_TRUE(m_fakes.unregisterService(kScreenSaver));
    const QString nextName = m_fakesName + "-next";
    // The new owner needs a connection of its own to be another peer on the bus. The same object
    // path can be registered again, as paths belong to a connection.
    QDBusConnection next = QDBusConnection::connectToBus(s_address, nextName);
    auto answering = std::make_unique<FakeObject>(std::map<QString, Answer>{{kScreenSaver + ".GetActive", A(true)}});
    answering->moveToThread(&m_thread);
    ASSERT_TRUE(next.registerVirtualObject("/org/freedesktop/ScreenSaver", answering.get()));
    ASSERT_TRUE(next.registerService(kScreenSaver));
    EXPECT_TRUE(Says(Source::FreedesktopScreenSaver, true));
    EXPECT_TRUE(monitor.Locked());
    // Taken off the connection before that is closed, for the reason given in TearDown.
    next.unregisterObject("/org/freedesktop/ScreenSaver");
    QDBusConnection::disconnectFromBus(nextName);
}

// ---- GNOME's settings store ----

TEST_F(PresenceTest, GnomesBannersOffInItsSettingsIsDoNotDisturb)
{
    presence::Monitor& monitor = Start();
    // This asks whether the source has anything to say, not whether it says true: an optional
    // holding false still counts as an answer. It is looked at without waiting, so the setting
    // must be known as soon as the monitor is made.
    if (!monitor.Said(Source::SettingsBanners))
        GTEST_SKIP() << "no org.gnome.desktop.notifications schema (gsettings-desktop-schemas)";
    EXPECT_EQ(monitor.Said(Source::SettingsBanners), false) << "banners show by default";
    QSignalSpy changed(&monitor, &presence::Monitor::Changed);
    // Written straight to the backend's file, as a change made by another program would be, so the
    // monitor has to learn of it by being told.
    QFile keyfile(s_config + "/glib-2.0/settings/keyfile");
    ASSERT_TRUE(keyfile.open(QIODevice::WriteOnly));
    // The group is the schema's path without the outer slashes. Banners off makes the source say
    // true.
    keyfile.write("[org/gnome/desktop/notifications]\nshow-banners=false\n");
    keyfile.close();
    EXPECT_TRUE(Says(Source::SettingsBanners, true));
    EXPECT_TRUE(monitor.DoNotDisturb());
    EXPECT_TRUE(monitor.SeesDoNotDisturb());
    EXPECT_TRUE(changed.wait(2000) || !changed.isEmpty());
}

// Only GNOME Shell heeds the setting; elsewhere it says nothing.
TEST_F(PresenceTest, GnomesBannersAreReadOnGnomeAlone)
{
    // The variable is a list separated by colons, and GNOME may stand anywhere in it:
    // "ubuntu:GNOME" counts, "XFCE" and an empty value do not.
    const struct {
        const char* desktops;
        bool read;
    } cases[] = {{"GNOME", true}, {"ubuntu:GNOME", true}, {"GNOME-Flashback:GNOME", true}, {"XFCE", false}, {"", false}};
    for (const auto& c : cases) {
        qputenv("XDG_CURRENT_DESKTOP", c.desktops);
        // A new monitor for each round, made after the variable is set. From the second round on,
        // connectToBus finds m_readerName in use and returns the same connection, which TearDown
        // closes.
        presence::Monitor monitor(QDBusConnection::connectToBus(s_address, m_readerName));
        if (c.read && !monitor.Said(Source::SettingsBanners))
            GTEST_SKIP() << "no org.gnome.desktop.notifications schema (gsettings-desktop-schemas)";
        // Only whether there is an answer is compared, since the value itself depends on the
        // settings.
        EXPECT_EQ(monitor.Said(Source::SettingsBanners).has_value(), c.read) << c.desktops;
    }
    // Put back to what SetUpTestSuite chose, as the environment is shared with the tests that run
    // after this one.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
}

} // namespace
