// Verses as notifications against a stand-in notification server on a private bus: what Notify
// is sent, which of the server's signals count, and what happens when there is no server or it
// goes away.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

#include "platform/qt/notices.h"

namespace {

// Runs a Notices client and a fake server in one process, each on its own connection to a private
// bus. Show sends a verse, the server records the call and answers with an id, and Emit sends
// signals back; what the client then reports to its owner gathers in posted, which the tests
// compare whole. A test calls Serve before Start unless it wants no server, and waits with
// WaitNotified before it emits, so that the client knows its id by then. Both ends need the event
// loop, so every wait runs it.
const QString kName = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The server: answers the four methods Tumo calls and keeps what it was sent.
class FakeServer : public QDBusVirtualObject {
public:
    QStringList capabilities;
    std::vector<QVariantList> notified;  // Notify's arguments, each call
    std::vector<uint> closed;            // CloseNotification's ids
    // Ids start at 1, since 0 in a Notify call means that nothing is replaced.
    uint lastId = 0;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusMessage reply = message.createReply();
        const QString member = message.member();
        if (member == QLatin1String("GetCapabilities")) {
            reply << capabilities;
        } else if (member == QLatin1String("GetServerInformation")) {
            reply << QStringLiteral("fake") << QStringLiteral("test") << QStringLiteral("1") << QStringLiteral("1.2");
        } else if (member == QLatin1String("Notify")) {
            notified.push_back(message.arguments());
            // A call that replaces a notification gets the same id back, and only a new one takes
            // the next number: a first Notify yields 1, a second that replaces 1 yields 1 again,
            // and lastId stays 1.
            const uint replaces = message.arguments().value(1).toUInt();
            reply << (replaces ? replaces : ++lastId);
        } else if (member == QLatin1String("CloseNotification")) {
            closed.push_back(message.arguments().value(0).toUInt());
            // The answer goes out before the signal, and the early return keeps the common send
            // below from answering a second time.
            connection.send(message.createReply());
            return Signal(connection, "NotificationClosed", {closed.back(), 3u});
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, member);
        }
        return connection.send(reply);
    }

    // Static and given its connection, so that a test can also send the same signal from a
    // connection that is not the server's.
    static bool Signal(const QDBusConnection& connection, const char* name, const QVariantList& args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, QString::fromLatin1(name));
        signal.setArguments(args);
        return connection.send(signal);
    }
};

struct Posted {
    HWND owner;
    UINT message;
    NoticeEvent event;
    bool operator==(const Posted&) const = default;
};

// A made-up handle: the tests only compare it with what the callback hands back.
HWND Owner() { return reinterpret_cast<HWND>(0x1234); }
constexpr UINT kMessage = 0xC123;

class NoticesTest : public ::testing::Test {
protected:
    // Runs once for NoticesTest and again for NoticesSendTest, so each suite has a daemon of its
    // own. The daemon prints its address on standard output; if none can be read, the address
    // stays empty and SetUp fails the test.
    static void SetUpTestSuite()
    {
        s_daemon = new QProcess;
        // No service folders: nothing on it is started by a call.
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
        // Qt hands back the existing connection when a name is already in use, so each test takes
        // new names and starts with fresh connections.
        static int made = 0;
        m_serverName = QStringLiteral("server-%1").arg(++made);
        m_clientName = QStringLiteral("client-%1").arg(made);
    }

    void TearDown() override
    {
        // The client goes first, while its connection and posted, which its callback writes to,
        // still exist. The server object is taken off the bus before the fixture destroys it.
        m_notices.reset();
        if (m_serving)
            Server().unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(m_serverName);
        QDBusConnection::disconnectFromBus(m_clientName);
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    // The first call opens the connection and later ones return the same one by its name, so
    // Emit's signals come from the connection that owns the service name.
    QDBusConnection Server() const { return QDBusConnection::connectToBus(s_address, m_serverName); }

    void Serve(QStringList capabilities)
    {
        m_server.capabilities = std::move(capabilities);
        QDBusConnection bus = Server();
        // The object is registered before the name, so a client that sees the name appear finds
        // something there to answer it.
        ASSERT_TRUE(bus.registerVirtualObject(kPath, &m_server));
        ASSERT_TRUE(bus.registerService(kName));
        m_serving = true;
    }

    void Start()
    {
        m_notices = std::make_unique<Notices>(QDBusConnection::connectToBus(s_address, m_clientName),
                                              [this](HWND owner, UINT message, NoticeEvent event) {
                                                  posted.push_back({owner, message, event});
                                              });
    }

    void Show(const char* summary, const char* body)
    {
        NoticeRequest request;
        request.owner = Owner();
        request.callbackMessage = kMessage;
        request.summary = summary;
        request.body = body;
        request.openLabel = "Open";
        // True means only that the request was taken: without a server Show also returns true, and
        // the failure comes later through the callback.
        ASSERT_TRUE(m_notices->Show(request));
    }

    // Waits until `count` Notify calls have been answered.
    void WaitNotified(size_t count)
    {
        // The count covers the whole test, not the calls since the last wait: after a second Show
        // the caller passes 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.notified.size() >= count; }, 5000));
        QTest::qWait(50);  // its answer back
    }
    void Emit(const char* name, const QVariantList& args) { ASSERT_TRUE(FakeServer::Signal(Server(), name, args)); }
    // Lets the signals sent so far arrive.
    static void Settle() { QTest::qWait(100); }

    static inline QProcess* s_daemon = nullptr;
    static inline QString s_address;
    QString m_serverName, m_clientName;
    FakeServer m_server;
    bool m_serving = false;
    std::unique_ptr<Notices> m_notices;
    std::vector<Posted> posted;
};

// ---- what is sent ----

struct SendCase {
    const char* name;
    QStringList capabilities;
    QString body;          // what the server is sent for "a <b> & c"
    // Keys and labels by turns, as Notify carries them: "default" is followed by its label "Open".
    QStringList actions;
};
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class NoticesSendTest : public NoticesTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(NoticesSendTest, NotifyCarriesTheVerseAndTheActionsTheServerOffersAndReplacesItsOwn)
{
    const SendCase& c = GetParam();
    Serve(c.capabilities);
    Start();
    Show("Psalm 1:1", "a <b> & c");
    WaitNotified(1);
    const QVariantList args = m_server.notified[0];
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Tumo");
    EXPECT_EQ(args[1].toUInt(), 0u);
    EXPECT_EQ(args[2].toString(), "tumo");
    EXPECT_EQ(args[3].toString(), "Psalm 1:1");
    EXPECT_EQ(args[4].toString(), c.body);
    // Lists and maps arrive still packed as D-Bus arguments, so they need qdbus_cast; a plain
    // QVariant conversion would not unpack them.
    EXPECT_EQ(qdbus_cast<QStringList>(args[5]), c.actions);
    const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
    // The notification interface wants a byte here. toInt would accept other integer types too, so
    // the type is checked separately.
    EXPECT_EQ(hints.value("urgency").metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(hints.value("urgency").toInt(), 1);
    EXPECT_EQ(args[7].toInt(), 0) << "no expiry";
    EXPECT_EQ(args[7].metaType(), QMetaType::fromType<int>());

    Show("Psalm 1:2", "next");
    WaitNotified(2);
    // The second call names id 1, the server answers with 1 again and lastId does not move.
    // Replacing a verse also reports nothing to the owner.
    EXPECT_EQ(m_server.notified[1][1].toUInt(), m_server.lastId) << "the same notification, replaced";
    EXPECT_EQ(m_server.lastId, 1u);
    EXPECT_TRUE(posted.empty());
    const NotificationServer server = m_notices->Server();
    EXPECT_TRUE(server.running);
    EXPECT_EQ(server.actions, c.capabilities.contains("actions"));
}

// The text is escaped only for a server that offers body-markup; the other gets the characters as
// they are, and no actions because it did not list them.
INSTANTIATE_TEST_SUITE_P(
    Servers, NoticesSendTest,
    ::testing::Values(SendCase{"ActionsAndMarkup", {"body", "actions", "body-markup"}, "a &lt;b&gt; &amp; c",
                               {"default", "Open", "previous", "<", "next", ">"}},
                      SendCase{"PlainText", {"body"}, "a <b> & c", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what comes back ----

TEST_F(NoticesTest, OnlyTheServersSignalsForItsOwnNotificationCount)
{
    Serve({"actions"});
    Start();
    Show("A", "a");
    WaitNotified(1);
    const uint id = m_server.lastId;

    // The server never gave out id + 7, so these signals must be passed over although they come
    // from the right sender.
    Emit("ActionInvoked", {id + 7, QStringLiteral("next")});       // another program's
    Emit("NotificationClosed", {id + 7, 2u});
    // Same path, interface, signal and id as the real thing; only the sender on the bus differs.
    QDBusConnection stranger = QDBusConnection::connectToBus(s_address, QStringLiteral("stranger"));
    ASSERT_TRUE(FakeServer::Signal(stranger, "NotificationClosed", {id, 2u}));  // not the server
    ASSERT_TRUE(FakeServer::Signal(stranger, "ActionInvoked", {id, QStringLiteral("previous")}));
    Emit("ActionInvoked", {id, QStringLiteral("nonsense")});
    Settle();
    EXPECT_TRUE(posted.empty());

    // The same close sent by the server itself does count, which shows that the signals before it
    // were ignored for their sender or contents and not lost.
    Emit("NotificationClosed", {id, 2u});
    Settle();
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_CLOSED}}));
    Emit("NotificationClosed", {id, 2u});  // once only
    Settle();
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(NoticesTest, AStepIsNotACloseEvenWhereTheServerClosesItForTheAction)
{
    Serve({"actions"});
    Start();
    Show("A", "a");
    WaitNotified(1);
    const uint id = m_server.lastId;
    // The two signals go out back to back, and only the step may be reported: a close posted as
    // well would tell the owner that the user had dismissed the verse.
    Emit("ActionInvoked", {id, QStringLiteral("next")});
    Emit("NotificationClosed", {id, 2u});
    Settle();
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_NEXT}}));

    Show("B", "b");
    WaitNotified(2);
    EXPECT_EQ(m_server.notified[1][1].toUInt(), 0u) << "the one closed is not replaced: a new one";
    const uint next = m_server.lastId;
    // This time no close follows the step, so the notification is still up and the next Show
    // replaces it under the same id.
    Emit("ActionInvoked", {next, QStringLiteral("previous")});
    Settle();
    Show("A", "a");
    WaitNotified(3);
    EXPECT_EQ(m_server.notified[2][1].toUInt(), next);
    // The step's replacement is out: a close now is the user's.
    Emit("NotificationClosed", {next, 2u});
    Settle();
    // Of the two closes sent only the last is in the list: the first belonged to the step before
    // it, the last came after the replacement was shown.
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_NEXT},
                                           {Owner(), kMessage, NOTICE_PREVIOUS},
                                           {Owner(), kMessage, NOTICE_CLOSED}}));
}

TEST_F(NoticesTest, ClickingItTakesItAwayAndAsksForTheWindow)
{
    Serve({"actions"});
    Start();
    Show("A", "a");
    WaitNotified(1);
    Emit("ActionInvoked", {m_server.lastId, QStringLiteral("default")});
    // closed fills only when the client itself calls CloseNotification, so this waits for its
    // answer to the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.closed.empty(); }, 5000));
    Settle();  // and the server's NotificationClosed for it
    // One close call for the click, and the NotificationClosed it sets off adds no NOTICE_CLOSED
    // after NOTICE_OPEN.
    EXPECT_EQ(m_server.closed, std::vector<uint>{1u});
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_OPEN}}));
}

// ---- no server ----

TEST_F(NoticesTest, WithoutAServerTheVerseComesBackFailed)
{
    // Serve is not called, so nobody owns the service name and the call has no one to answer it.
    Start();
    Show("A", "a");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, 5000));
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_FAILED}}));
    EXPECT_FALSE(m_notices->Server().running);
}

TEST_F(NoticesTest, AServerThatGoesAwayWithTheVerseFailsItAndOneThatComesIsUsed)
{
    Serve({"actions", "body"});
    Start();
    Show("A", "a");
    WaitNotified(1);
    // Only the name is given up; the object stays registered, so taking the name again below is
    // enough to bring the server back.
    ASSERT_TRUE(Server().unregisterService(kName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, 5000));
    EXPECT_EQ(posted, (std::vector<Posted>{{Owner(), kMessage, NOTICE_FAILED}}));
    EXPECT_FALSE(m_notices->Server().running);

    ASSERT_TRUE(Server().registerService(kName));
    // The client notices the new owner without a Show and asks for its capabilities afresh, so
    // actions is known before the next verse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_notices->Server().running; }, 5000));
    EXPECT_TRUE(m_notices->Server().actions);
    Show("B", "b");
    WaitNotified(2);
    // The id from before went with the server that left, so the next verse is sent as a new
    // notification.
    EXPECT_EQ(m_server.notified[1][1].toUInt(), 0u);
    EXPECT_EQ(posted.size(), 1u);
}

} // namespace
