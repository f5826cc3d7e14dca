// The tray icon's StatusNotifierItem and its exported menu on a private session bus, called the
// way any peer on the bus may call them: a call whose arguments differ from the introspected
// ones, or that names an unknown item, gets an error or an empty answer and reaches nobody;
// well-formed calls keep their answers and reach the owner.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QIcon>
#include <QPixmap>
#include <QProcess>

#include <climits>
#include <memory>
#include <tuple>

#include "platform/qt/notifieritem.h"

namespace {

// The item and its menu are two objects on one connection: the menu's path lies below the item's,
// and each answers its own interface besides the common Properties one.
const QString kItem = QStringLiteral("/StatusNotifierItem");
const QString kMenu = QStringLiteral("/StatusNotifierItem/Menu");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A D-Bus structure of any fields, for arrays of structures of any signature.
template <class... T>
struct Struct : std::tuple<T...> {
    using std::tuple<T...>::tuple;
};

// Writes the fields in the order of the template arguments, so Struct<int, QString> marshals as
// (is). The type has to stand outside the tuple itself because the stream operators are found by
// it.
template <class... T>
QDBusArgument& operator<<(QDBusArgument& arg, const Struct<T...>& s)
{
    arg.beginStructure();
    // The cast to the base is needed: std::apply asks for std::tuple_size, which is specialized
    // for std::tuple and not for a class derived from it. The comma fold keeps the fields in
    // left-to-right order, which is their order in the signature.
    std::apply([&arg](const T&... field) { ((arg << field), ...); }, static_cast<const std::tuple<T...>&>(s));
    arg.endStructure();
    return arg;
}

// Registering a type with QtDBus needs both operators, so this one must exist even though the
// replies here are walked by Text() instead of being read into a Struct.
template <class... T>
const QDBusArgument& operator>>(const QDBusArgument& arg, Struct<T...>& s)
{
    arg.beginStructure();
    std::apply([&arg](T&... field) { ((arg >> field), ...); }, static_cast<std::tuple<T...>&>(s));
    arg.endStructure();
    return arg;
}

// An array of structures, as an argument of a call.
template <class... T>
QVariant Array(std::initializer_list<Struct<T...>> items)
{
    // A static of a function template exists once per instantiation, so each signature is
    // registered once, on first use. QtDBus cannot marshal a type it has not registered, and the
    // element goes before its list because the list's signature is built from the element's.
    static const bool registered = (qDBusRegisterMetaType<Struct<T...>>(), qDBusRegisterMetaType<QList<Struct<T...>>>(), true);
    (void)registered;
    return QVariant::fromValue(QList<Struct<T...>>(items));
}

// A host, or any peer, clicking `id` `times` times in one group.
QVariant Clicks(std::initializer_list<int> ids, int times)
{
    // The ids are repeated as a round, not one by one: {32773, 32771} three times gives 32773,
    // 32771, 32773, 32771, 32773, 32771. A handler that only drops neighbouring duplicates would
    // therefore still be caught.
    QList<Struct<int, QString, QDBusVariant, uint>> events;
    for (int n = 0; n < times; ++n) {
        for (int id : ids)
            events.append({id, QStringLiteral("clicked"), QDBusVariant(0), 0u});
    }
    (void)Array<int, QString, QDBusVariant, uint>({});  // registers the types
    // Built with fromValue and not with Array(), whose initializer list cannot grow at run time;
    // the empty Array call above must name the same four types or this list would go out
    // unregistered.
    return QVariant::fromValue(events);
}

QVariant Ints(std::initializer_list<int> ids) { return QVariant::fromValue(QList<int>(ids)); }
// Makes the argument a D-Bus variant: Var(0) is sent as v, while a bare 0 is sent as i. The "Event
// isiu" case differs from a well-formed Event in just this.
QVariant Var(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }

// An answer as text: its signature, then each argument, variants as <signature value>.
QString Text(const QVariant& v);

// Each read moves the argument's cursor, although it is passed as const. The recursion relies on
// that: a nested Text(arg) consumes exactly one element, and atEnd() turns true once the
// container's last element is read.
QString Text(const QDBusArgument& arg)
{
    QStringList parts;
    switch (arg.currentType()) {
    case QDBusArgument::ArrayType:
        arg.beginArray();
        while (!arg.atEnd())
            parts << Text(arg);
        arg.endArray();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    case QDBusArgument::StructureType:
        arg.beginStructure();
        while (!arg.atEnd())
            parts << Text(arg);
        arg.endStructure();
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    case QDBusArgument::MapType:
        arg.beginMap();
        while (!arg.atEnd()) {
            arg.beginMapEntry();
            // Read in a statement of its own because the key comes before the value on the wire,
            // and the operands of + may be evaluated in either order.
            const QString key = Text(arg);
            parts << key + QStringLiteral(": ") + Text(arg);
            arg.endMapEntry();
        }
        arg.endMap();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    // Basic values and variants land here, and so do byte arrays and string lists, which QtDBus
    // hands over as QByteArray and QStringList instead of as arrays to walk.
    default: return Text(arg.asVariant());
    }
}

QString Text(const QVariant& v)
{
    // QtDBus leaves arrays, maps and structures it has no ready type for as an unread
    // QDBusArgument, so these go to the walking overload.
    if (v.metaType() == QMetaType::fromType<QDBusArgument>())
        return Text(qvariant_cast<QDBusArgument>(v));
    if (v.metaType() == QMetaType::fromType<QDBusVariant>()) {
        const QVariant inner = qvariant_cast<QDBusVariant>(v).variant();
        // A structured value carries its signature in the argument, and a plain one gets it from
        // its Qt type. The signature is in the text so that a value of the right look but the
        // wrong type still fails: label gives <s _Show Tumo>, Version gives <u 3>.
        const QString signature = inner.metaType() == QMetaType::fromType<QDBusArgument>()
                                      ? qvariant_cast<QDBusArgument>(inner).currentSignature()
                                      : QString::fromLatin1(QDBusMetaType::typeToSignature(inner.metaType()));
        return QLatin1Char('<') + signature + QLatin1Char(' ') + Text(inner) + QLatin1Char('>');
    }
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(v).path();
    // Brackets are added even round nothing, so an empty list reads [] and cannot be taken for an
    // empty string.
    if (v.metaType() == QMetaType::fromType<QStringList>())
        return QLatin1Char('[') + v.toStringList().join(QStringLiteral(", ")) + QLatin1Char(']');
    // Only the length is shown. For a pixmap that is width * height * 4, so 22 by 22 gives 1936
    // bytes.
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return QStringLiteral("%1 bytes").arg(v.toByteArray().size());
    return v.toString();
}

// The reply's signature and arguments, or the error's name.
QString Answer(const QDBusMessage& reply)
{
    // The error's message is left out, so the cases do not depend on its wording.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorName();
    // The colon is there even without a signature, so a reply with no arguments reads ":" and
    // stays apart from an error's name.
    QStringList parts{reply.signature() + QLatin1Char(':')};
    for (const QVariant& arg : reply.arguments())
        parts << Text(arg);
    return parts.join(QLatin1Char(' '));
}

// A session bus of the test's own, the item on it, and a peer that calls it.
class NotifierItemTest : public ::testing::Test {
protected:
    // The order matters: the daemon must have printed its address before the item looks for the
    // session bus, and the item must have its name before the peer lists the names. When an
    // assertion here fails, gtest skips the test's body but still runs TearDown.
    void SetUp() override
    {
        // With --nofork the daemon stays this process's child, so TearDown can end it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000)) << "dbus-daemon: " << m_daemon.errorString().toStdString();
        // The address may arrive in pieces, so this waits for a whole line. A timeout or the
        // daemon's exit makes waitForReadyRead return false and ends the loop, and the check for
        // an empty address then reports it.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon printed no address";
        // The item connects to the session bus by its type, as in the program.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

        // Every callback only notes its name in m_heard, which the cases compare with what they
        // expect the owner to hear.
        NotifierItem::Events events;
        events.activate = [this] { m_heard << QStringLiteral("activate"); };
        events.contextMenu = [this] { m_heard << QStringLiteral("contextMenu"); };
        events.aboutToShow = [this] { m_heard << QStringLiteral("aboutToShow"); };
        events.command = [this](UINT id) { m_heard << QStringLiteral("command %1").arg(id); };
        QPixmap picture(48, 48);
        picture.fill(Qt::red);
        m_item = std::make_unique<NotifierItem>(QIcon(picture), QStringLiteral("Tumo Running"), std::move(events));
        // The texts and flags are chosen for what they turn into: "&Show" comes back as "_Show",
        // the underscore of "Stop_Tumo" is doubled, MF_GRAYED gives enabled false and MF_CHECKED a
        // checkmark with state 1. The separator's id 0 is not what peers see: the layout lists it
        // as 65537.
        m_item->SetMenu({{MF_STRING, 32771, CString("&Show Tumo")},
                         {MF_SEPARATOR, 0, CString()},
                         {MF_STRING | MF_GRAYED, 32772, CString("Start Tumo")},
                         {MF_STRING | MF_CHECKED, 32773, CString("Stop_Tumo")}});

        // A connection of its own, opened by address, has its own unique name on the bus, so its
        // calls reach the item as a foreign program's do.
        m_peer = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("peer")));
        ASSERT_TRUE(m_peer->isConnected());
        for (const QString& name : m_peer->interface()->registeredServiceNames().value()) {
            // The name has a suffix after this prefix, so it is searched for and not written out.
            // On a private bus only the item made above can hold one.
            if (name.startsWith(QStringLiteral("org.kde.StatusNotifierItem-")))
                m_service = name;
        }
        ASSERT_FALSE(m_service.isEmpty()) << "the item took no name on the bus";
    }

    void TearDown() override
    {
        // The item goes first, while the bus still runs and m_heard still exists; its callbacks
        // point into this fixture, whose m_heard is declared later and so destroyed earlier than
        // m_item.
        m_item.reset();
        m_peer.reset();
        // Dropping the handle does not close the connection, since QtDBus keeps it under its name.
        // Left open, the next connectToBus with "peer" would return this one, tied to a daemon
        // that is gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("peer"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    // Calls the item as a peer does, and lets what the call queued run.
    QString Call(const QString& path, const QString& interface, const QString& method, const QVariantList& args)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, interface, method);
        call.setArguments(args);
        // The item was made on this same thread, so the wait has to run the event loop; a plain
        // blocking call could keep the item from answering it. After 5 seconds the answer is an
        // error's name, which then fails the comparison.
        const QString answer = Answer(m_peer->call(call, QDBus::BlockWithGui, 5000));
        // Without this, a callback that was queued could be missed here and turn up in the next
        // case's m_heard.
        QCoreApplication::processEvents();
        return answer;
    }

    QProcess m_daemon;
    std::unique_ptr<NotifierItem> m_item;
    std::unique_ptr<QDBusConnection> m_peer;
    QString m_service;
    QStringList m_heard;
};

struct CallCase {
    const char* name;
    QString path;
    QString interface;
    QString method;
    QVariantList args;
    QString answer;  // an error's name, or the reply's signature and arguments
    // Empty by default, so a case that leaves it out asserts that the owner heard nothing.
    QStringList heard = {};  // what reached the owner
};

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString kPropertyReadOnly = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");

// Both tables run against one item, and the well-formed calls come last, so they also show that
// the item still works after all the malformed ones.
TEST_F(NotifierItemTest, CallsOfTheWrongSignatureOrUnknownItemsGetAnErrorOrAnEmptyAnswer)
{
    const QString m = kMenuInterface;
    const QString i = kItemInterface;
    // The C++ type of each argument makes the signature: 0 is i, 0u is u, a literal is s. Ids of
    // no entry get InvalidArgs where one entry is asked for, and are left out where a list is.
    // 0x10001 is 65537, the separator's id in the layout, so that case names an entry that exists
    // but cannot be chosen.
    const CallCase cases[] = {
        // The menu: arguments that are not the introspected ones.
        {"EventGroup a(ii)", kMenu, m, "EventGroup", {Array<int, int>({{32771, 0}})}, kUnknownMethod},
        {"EventGroup a(isiu)", kMenu, m, "EventGroup", {Array<int, QString, int, uint>({{32771, "clicked", 0, 0}})}, kUnknownMethod},
        {"EventGroup ai", kMenu, m, "EventGroup", {Ints({32771})}, kUnknownMethod},
        {"EventGroup none", kMenu, m, "EventGroup", {}, kUnknownMethod},
        {"GetGroupProperties a(ii)as", kMenu, m, "GetGroupProperties", {Array<int, int>({{32771, 0}}), QStringList()}, kUnknownMethod},
        {"GetGroupProperties ai", kMenu, m, "GetGroupProperties", {Ints({32771})}, kUnknownMethod},
        {"GetGroupProperties sas", kMenu, m, "GetGroupProperties", {"32771", QStringList()}, kUnknownMethod},
        {"GetLayout sias", kMenu, m, "GetLayout", {"0", -1, QStringList()}, kUnknownMethod},
        {"GetLayout i", kMenu, m, "GetLayout", {0}, kUnknownMethod},
        {"GetProperty ss", kMenu, m, "GetProperty", {"32771", "label"}, kUnknownMethod},
        {"Event is", kMenu, m, "Event", {32771, "clicked"}, kUnknownMethod},
        {"Event isiu", kMenu, m, "Event", {32771, "clicked", 0, 0u}, kUnknownMethod},
        {"AboutToShow s", kMenu, m, "AboutToShow", {"0"}, kUnknownMethod},
        {"AboutToShowGroup a(ii)", kMenu, m, "AboutToShowGroup", {Array<int, int>({{0, 0}})}, kUnknownMethod},
        {"AboutToShowGroup i", kMenu, m, "AboutToShowGroup", {0}, kUnknownMethod},
        // The menu: ids of no entry, negative and huge, and empty arrays.
        {"GetLayout unknown", kMenu, m, "GetLayout", {4242, -1, QStringList()}, kInvalidArgs},
        {"GetLayout negative", kMenu, m, "GetLayout", {-1, -1, QStringList()}, kInvalidArgs},
        {"GetLayout huge", kMenu, m, "GetLayout", {INT_MAX, INT_MAX, QStringList()}, kInvalidArgs},
        {"GetGroupProperties unknown", kMenu, m, "GetGroupProperties", {Ints({4242, -1, INT_MIN, INT_MAX}), QStringList()}, "a(ia{sv}): []"},
        {"GetGroupProperties empty", kMenu, m, "GetGroupProperties", {Ints({}), QStringList()}, "a(ia{sv}): []"},
        {"GetProperty unknown id", kMenu, m, "GetProperty", {INT_MIN, "label"}, kInvalidArgs},
        {"GetProperty unknown name", kMenu, m, "GetProperty", {32771, "no-such-property"}, kInvalidArgs},
        {"Event unknown", kMenu, m, "Event", {-1, "clicked", Var(0), 0u}, ":"},
        {"Event separator", kMenu, m, "Event", {0x10001, "clicked", Var(0), 0u}, ":"},
        {"Event grayed", kMenu, m, "Event", {32772, "clicked", Var(0), 0u}, ":"},
        {"EventGroup unknown", kMenu, m, "EventGroup", {Array<int, QString, QDBusVariant, uint>({{INT_MAX, "clicked", QDBusVariant(0), 0}})}, "ai: []"},
        {"EventGroup empty", kMenu, m, "EventGroup", {Array<int, QString, QDBusVariant, uint>({})}, "ai: []"},
        {"AboutToShow unknown", kMenu, m, "AboutToShow", {INT_MIN}, "b: false"},
        {"AboutToShowGroup unknown", kMenu, m, "AboutToShowGroup", {Ints({-1, INT_MAX})}, "aiai: [] []"},
        {"AboutToShowGroup empty", kMenu, m, "AboutToShowGroup", {Ints({})}, "aiai: [] []"},
        // The item.
        {"Activate s", kItem, i, "Activate", {"0"}, kUnknownMethod},
        {"Activate iii", kItem, i, "Activate", {0, 0, 0}, kUnknownMethod},
        {"ContextMenu none", kItem, i, "ContextMenu", {}, kUnknownMethod},
        {"SecondaryActivate a(ii)", kItem, i, "SecondaryActivate", {Array<int, int>({{0, 0}})}, kUnknownMethod},
        {"Scroll ii", kItem, i, "Scroll", {1, 2}, kUnknownMethod},
        // The properties of both.
        {"Get s", kItem, kProperties, "Get", {i}, kUnknownMethod},
        {"Get si", kMenu, kProperties, "Get", {m, 1}, kUnknownMethod},
        {"Get unknown", kItem, kProperties, "Get", {i, "NoSuchProperty"}, kUnknownProperty},
        {"GetAll i", kMenu, kProperties, "GetAll", {1}, kUnknownMethod},
        {"Set", kMenu, kProperties, "Set", {m, "Version", Var(4u)}, kPropertyReadOnly},
    };
    // EXPECT and not ASSERT, so one wrong answer does not hide the cases after it; the name
    // printed tells which it was.
    for (const CallCase& c : cases) {
        m_heard.clear();
        // Compared as std::string because gtest prints that as readable text when it fails.
        EXPECT_EQ(Call(c.path, c.interface, c.method, c.args).toStdString(), c.answer.toStdString()) << c.name;
        EXPECT_EQ(m_heard.join(QLatin1Char(',')).toStdString(), c.heard.join(QLatin1Char(',')).toStdString()) << c.name;
    }

    // Well-formed calls still get their answers and reach the owner.
    const CallCase after[] = {
        {"GetLayout root", kMenu, m, "GetLayout", {0, -1, QStringList()},
         "u(ia{sv}av): 2 (0, {children-display: <s submenu>}, ["
         "<(ia{sv}av) (32771, {enabled: <b true>, label: <s _Show Tumo>}, [])>, "
         "<(ia{sv}av) (65537, {type: <s separator>}, [])>, "
         "<(ia{sv}av) (32772, {enabled: <b false>, label: <s Start Tumo>}, [])>, "
         "<(ia{sv}av) (32773, {enabled: <b true>, label: <s Stop__Tumo>, toggle-state: <i 1>, toggle-type: <s checkmark>}, [])>])"},
        {"GetLayout entry", kMenu, m, "GetLayout", {32772, 0, QStringList()},
         "u(ia{sv}av): 2 (32772, {enabled: <b false>, label: <s Start Tumo>}, [])"},
        {"GetGroupProperties", kMenu, m, "GetGroupProperties", {Ints({0, 32773, 4242}), QStringList()},
         "a(ia{sv}): [(0, {children-display: <s submenu>}), "
         "(32773, {enabled: <b true>, label: <s Stop__Tumo>, toggle-state: <i 1>, toggle-type: <s checkmark>})]"},
        {"GetProperty", kMenu, m, "GetProperty", {32771, "label"}, "v: <s _Show Tumo>"},
        {"Event", kMenu, m, "Event", {32771, "clicked", Var(0), 0u}, ":", {"command 32771"}},
        {"Event hovered", kMenu, m, "Event", {32771, "hovered", Var(0), 0u}, ":"},
        {"EventGroup", kMenu, m, "EventGroup",
         {Array<int, QString, QDBusVariant, uint>({{32773, "clicked", QDBusVariant(0), 0}, {32772, "clicked", QDBusVariant(0), 0}})},
         "ai: []", {"command 32773"}},
        // However often one group names an entry, it is chosen once.
        {"EventGroup repeated", kMenu, m, "EventGroup", {Clicks({32773, 32771}, 3)}, "ai: []", {"command 32773", "command 32771"}},
        {"EventGroup flood", kMenu, m, "EventGroup", {Clicks({32771}, 20000)}, "ai: []", {"command 32771"}},
        {"AboutToShow", kMenu, m, "AboutToShow", {0}, "b: false", {"aboutToShow"}},
        {"AboutToShowGroup", kMenu, m, "AboutToShowGroup", {Ints({0})}, "aiai: [] []", {"aboutToShow"}},
        {"Activate", kItem, i, "Activate", {10, 20}, ":", {"activate"}},
        {"ContextMenu", kItem, i, "ContextMenu", {10, 20}, ":", {"contextMenu"}},
        {"SecondaryActivate", kItem, i, "SecondaryActivate", {10, 20}, ":"},
        {"Scroll", kItem, i, "Scroll", {1, "vertical"}, ":"},
        {"Get ToolTip", kItem, kProperties, "Get", {i, "ToolTip"}, "v: <(sa(iiay)ss) (, [], Tumo Running, )>"},
        {"Get Menu", kItem, kProperties, "Get", {i, "Menu"}, "v: <o /StatusNotifierItem/Menu>"},
        {"Get IconPixmap", kItem, kProperties, "Get", {i, "IconPixmap"},
         "v: <a(iiay) [(16, 16, 1024 bytes), (22, 22, 1936 bytes), (24, 24, 2304 bytes), (32, 32, 4096 bytes), (48, 48, 9216 bytes)]>"},
        {"GetAll menu", kMenu, kProperties, "GetAll", {m},
         "a{sv}: {IconThemePath: <as []>, Status: <s normal>, TextDirection: <s ltr>, Version: <u 3>}"},
    };
    // Text() keeps the order of the wire, so the order of the keys in these answers counts too. In
    // "EventGroup", 32772 is grayed and only 32773 is heard; in "EventGroup repeated", six clicks
    // give two commands, in the order the ids first appear; 20000 clicks on one entry give one.
    for (const CallCase& c : after) {
        m_heard.clear();
        EXPECT_EQ(Call(c.path, c.interface, c.method, c.args).toStdString(), c.answer.toStdString()) << c.name;
        EXPECT_EQ(m_heard.join(QLatin1Char(',')).toStdString(), c.heard.join(QLatin1Char(',')).toStdString()) << c.name;
    }
}

} // namespace
