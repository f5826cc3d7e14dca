/*
 * Puts a tray icon on the session bus: one object answers for the icon's properties and clicks, a
 * second for its menu, and both read their data live from the NotifierItem that owns them. The
 * setters store the new value there and send a signal without the new content, after which the
 * host asks for it. Clicks travel the other way, from a typed slot through a zero timer to the
 * owner's callbacks. The menu's revision ties the parts together: SetMenu raises it, GetLayout
 * returns it and AboutToShow compares it. The constructor keeps a fixed order: D-Bus types first,
 * then the exported objects, then the bus name.
 */
#include "platform/qt/notifieritem.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <QtEndian>

#include <optional>

#include "platform/qt/handles.h"

namespace {

// The watcher's bus name is also its interface name, so Register passes it for both.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// Must match the interface named in ItemObject's class info, because Emit sends signals under this
// name by hand and not through Qt signals.
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
// Register sends a bus name without a path; hosts then look for the item at this conventional
// path.
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
// The host learns this path from the item's Menu property, so the menu object must be registered
// under the same one.
const QString kMenuPath = QStringLiteral("/StatusNotifierItem/Menu");

// Separators have no command: their menu ids come from a range no command uses.
constexpr int kSeparatorIds = 0x10000;

// One picture of the icon: ARGB32 pixels in network byte order.
struct Pixmap {
    int width = 0;
    int height = 0;
    // Rows from top to bottom without padding, 4 bytes a pixel, so the length is width * height *
    // 4: 1024 bytes for 16 x 16.
    QByteArray pixels;
};
using Pixmaps = QList<Pixmap>;

// The fields stand in the order D-Bus carries them, (sa(iiay)ss). ItemObject::ToolTip fills the
// title and text and leaves the icon parts empty.
struct ItemToolTip {
    QString iconName;
    Pixmaps pixmaps;
    QString title;
    QString text;
};

// A menu entry and its children, as dbusmenu lays them out.
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    // A child is a MenuLayout wrapped in a variant, because a D-Bus signature cannot refer to
    // itself; on the wire the list is av.
    QList<QDBusVariant> children;
};

// The id travels with the properties because ids of no entry are left out of the answer, so
// positions in it need not match those in the question.
struct MenuProperties {
    int id = 0;
    QVariantMap properties;
};

// What the host tells of an entry: "clicked", "hovered", "opened", "closed".
struct MenuEvent {
    int id = 0;
    QString name;
    // Read from the wire to keep the signature (isvu) whole; EventGroup uses neither this nor the
    // time.
    QDBusVariant data;
    uint time = 0;
};

} // namespace

// These declarations must stand at global scope, so the unnamed namespace is closed for them and
// opened again below.
Q_DECLARE_METATYPE(Pixmap)
Q_DECLARE_METATYPE(ItemToolTip)
Q_DECLARE_METATYPE(MenuLayout)
Q_DECLARE_METATYPE(MenuProperties)
Q_DECLARE_METATYPE(MenuEvent)

namespace {

// The streaming operators define the wire format: the order of the fields is the D-Bus signature,
// here (iiay). A type's two operators must keep the same order, and a change to them must be made
// in the introspection XML as well.
QDBusArgument& operator<<(QDBusArgument& arg, const Pixmap& p)
{
    arg.beginStructure();
    arg << p.width << p.height << p.pixels;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Pixmap& p)
{
    arg.beginStructure();
    arg >> p.width >> p.height >> p.pixels;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const ItemToolTip& t)
{
    arg.beginStructure();
    arg << t.iconName << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, ItemToolTip& t)
{
    arg.beginStructure();
    arg >> t.iconName >> t.pixmaps >> t.title >> t.text;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& m)
{
    arg.beginStructure();
    arg << m.id << m.properties;
    // The element type is given up front because even an empty array must carry its signature: an
    // entry without children still sends an av.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QDBusVariant& child : m.children)
        arg << child;
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& m)
{
    arg.beginStructure();
    arg >> m.id >> m.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // Children are added to what the layout already holds, so the caller must pass an empty
        // one.
        m.children.append(child);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuProperties& m)
{
    arg.beginStructure();
    arg << m.id << m.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuProperties& m)
{
    arg.beginStructure();
    arg >> m.id >> m.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& e)
{
    arg.beginStructure();
    arg << e.id << e.name << e.data << e.time;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& e)
{
    arg.beginStructure();
    arg >> e.id >> e.name >> e.data >> e.time;
    arg.endStructure();
    return arg;
}

// Teaches QtDBus to marshal the types above. The static's initializer runs once in the process, so
// a second item may call this again at no cost; it has to run before the objects are exported.
void RegisterTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<Pixmap>();
        qDBusRegisterMetaType<Pixmaps>();
        qDBusRegisterMetaType<ItemToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuProperties>();
        qDBusRegisterMetaType<QList<MenuProperties>>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<QList<MenuEvent>>();
        // QtDBus finds a slot's argument types by the names the slot gives them; a type of this
        // file's unnamed namespace has another name of its own.
        qRegisterMetaType<QList<MenuEvent>>("QList<MenuEvent>");
        return true;
    }();
    (void)once;
}

// Renders the icon in several sizes, so that the host can choose a near one instead of scaling a
// single picture. A picture may come out smaller than asked for, so its dimensions are taken from
// the image.
Pixmaps PixmapsOf(const QIcon& icon)
{
    Pixmaps result;
    for (int size : {16, 22, 24, 32, 48}) {
        // This format gives one 32-bit value 0xAARRGGBB a pixel, which the byte swap below relies
        // on.
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        // A size that yields no picture is left out; an icon with none gives an empty list.
        if (image.isNull())
            continue;
        Pixmap p{image.width(), image.height(), QByteArray(image.width() * image.height() * 4, '\0')};
        auto* out = reinterpret_cast<quint32*>(p.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            // Each line is fetched by itself because an image may pad its lines, while the output
            // has no gaps. On a little-endian machine the pixel 0xFF102030 lies in memory as 30 20
            // 10 FF; qToBigEndian makes it FF 10 20 30.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        result.append(p);
    }
    return result;
}

// A command's menu id is the command itself; a separator's comes from its place in the list, so
// the one at index 3 gets 0x10003, or 65539. The index must be the one in m_items, since Find
// works the same id out again.
int MenuIdOf(const MenuItem& item, std::size_t index)
{
    return (item.flags & MF_SEPARATOR) ? kSeparatorIds + static_cast<int>(index) : static_cast<int>(item.id);
}

// A menu text's access key "&x" (and "&&" for "&") in dbusmenu's way: "_x", and "__" for "_".
QString LabelOf(const QString& text)
{
    // The pair "&&" must be tried before a lone "&", and ++i then skips its second half.
    // "&Copy_all && go" becomes "_Copy__all & go". A lone "&" at the very end fails the length
    // test and becomes "_".
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('_'))
            label += QStringLiteral("__");
        else if (c == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            label += text.at(++i);
        else if (c == QLatin1Char('&'))
            label += QLatin1Char('_');
        else
            label += c;
    }
    return label;
}

// Translates an entry's Windows menu flags. Properties that are left out take the protocol's
// defaults, so a plain entry says nothing of a toggle.
QVariantMap PropertiesOf(const MenuItem& item)
{
    QVariantMap p;
    // A separator leaves early with nothing but its type, since it has no text or state to show.
    if (item.flags & MF_SEPARATOR) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return p;
    }
    p.insert(QStringLiteral("label"), LabelOf(platform::ToQt(item.text)));
    p.insert(QStringLiteral("enabled"), !(item.flags & (MF_GRAYED | MF_DISABLED)));
    // A checkable entry that is off still gets a toggle-type, with state 0; that tells the host it
    // is a check item and not a plain one.
    if (item.flags & (MF_CHECKED | MF_CHECKABLE)) {
        p.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        p.insert(QStringLiteral("toggle-state"), (item.flags & MF_CHECKED) ? 1 : 0);
    }
    return p;
}

// Runs `handler` once the caller has its answer: it may run a loop of its own (a menu, a
// message box).
void AfterAnswer(QObject& context, std::function<void()> handler)
{
    // A zero timer fires from the event loop, after the slot has returned and QtDBus has sent the
    // reply. With the context as receiver, the call is dropped if that object is destroyed first.
    // An unset handler is ignored.
    QTimer::singleShot(0, &context, [handler = std::move(handler)] {
        if (handler)
            handler();
    });
}

} // namespace

// The objects on the bus answer with their typed slots and properties: QtDBus takes only calls
// whose arguments are those of a slot, answering any other with UnknownMethod, and answers
// org.freedesktop.DBus.Properties from the properties.

// The item: its properties, and the host's clicks.
class NotifierItem::ItemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.kde.StatusNotifierItem\">"
                "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
                "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
                "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
                "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
                "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/><arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
                "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewToolTip\"/>"
                "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
                "</interface>")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ NoName)
    Q_PROPERTY(QString IconName READ NoName)
    Q_PROPERTY(Pixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ NoName)
    Q_PROPERTY(Pixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ NoName)
    Q_PROPERTY(Pixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ NoName)
    Q_PROPERTY(ItemToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)

public:
    // The item owns this object, so the reference holds for the object's whole life.
    explicit ItemObject(NotifierItem& item) : m_item(item) {}

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return QCoreApplication::applicationName(); }
    QString Title() const { return QCoreApplication::applicationName(); }
    QString Status() const { return QStringLiteral("Active"); }
    // Zero is the protocol's value for an item that names no window.
    int WindowId() const { return 0; }
    // Shared by the name properties this item leaves empty; with no icon name, the host draws from
    // IconPixmap.
    QString NoName() const { return {}; }
    // Rendered anew at each read, so the host gets the icon last given to SetIcon.
    Pixmaps IconPixmap() const { return PixmapsOf(m_item.m_icon); }
    Pixmaps NoPixmaps() const { return {}; }
    // A tip of two lines: the first is its title, the second its text.
    ItemToolTip ToolTip() const
    {
        // The second section runs from the first line break to the end: "a\nb\nc" gives the title
        // "a" and the text "b\nc". A tip of one line has an empty text.
        return {QString(), {}, m_item.m_tip.section(QLatin1Char('\n'), 0, 0), m_item.m_tip.section(QLatin1Char('\n'), 1)};
    }
    // False asks the host to send a left click as Activate instead of opening the menu.
    bool ItemIsMenu() const { return false; }
    QDBusObjectPath Menu() const { return QDBusObjectPath(kMenuPath); }

public Q_SLOTS:
    // The host's coordinates are not used. The callback is copied into the timer, so the slot
    // returns without running it.
    void Activate(int, int) { AfterAnswer(m_item, m_item.m_events.activate); }
    void ContextMenu(int, int) { AfterAnswer(m_item, m_item.m_events.contextMenu); }
    // This and Scroll do nothing, but must exist: without the slots the host would be answered
    // with an error.
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString&) {}

private:
    NotifierItem& m_item;
};

// The exported menu: a flat list of the owner's entries under the root, id 0.
class NotifierItem::MenuObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"com.canonical.dbusmenu\">"
                "<property name=\"Version\" type=\"u\" access=\"read\"/>"
                "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
                "<method name=\"GetLayout\"><arg type=\"i\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
                "<arg type=\"as\" direction=\"in\"/><arg type=\"u\" direction=\"out\"/><arg type=\"(ia{sv}av)\" direction=\"out\"/></method>"
                "<method name=\"GetGroupProperties\"><arg type=\"ai\" direction=\"in\"/><arg type=\"as\" direction=\"in\"/>"
                "<arg type=\"a(ia{sv})\" direction=\"out\"/></method>"
                "<method name=\"GetProperty\"><arg type=\"i\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                "<arg type=\"v\" direction=\"out\"/></method>"
                "<method name=\"Event\"><arg type=\"i\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                "<arg type=\"v\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/></method>"
                "<method name=\"EventGroup\"><arg type=\"a(isvu)\" direction=\"in\"/><arg type=\"ai\" direction=\"out\"/></method>"
                "<method name=\"AboutToShow\"><arg type=\"i\" direction=\"in\"/><arg type=\"b\" direction=\"out\"/></method>"
                "<method name=\"AboutToShowGroup\"><arg type=\"ai\" direction=\"in\"/><arg type=\"ai\" direction=\"out\"/>"
                "<arg type=\"ai\" direction=\"out\"/></method>"
                "<signal name=\"ItemsPropertiesUpdated\"><arg type=\"a(ia{sv})\"/><arg type=\"a(ias)\"/></signal>"
                "<signal name=\"LayoutUpdated\"><arg type=\"u\"/><arg type=\"i\"/></signal>"
                "</interface>")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    explicit MenuObject(NotifierItem& item) : m_item(item) {}

    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

public Q_SLOTS:
    // Answers with the entry asked for and, for the root, its entries too. The depth and the
    // wanted property names have no effect: the menu is flat and full properties are sent. The
    // reference parameter is a second output, which QtDBus sends after the returned revision.
    uint GetLayout(int parent, int, const QStringList&, MenuLayout& layout)
    {
        const std::optional<QVariantMap> properties = EntryProperties(parent);
        if (!properties) {
            // The error reply takes the place of the normal one, so the 0 returned next does not
            // reach the host.
            NoSuchItem();
            return 0;
        }
        layout = MenuLayout{parent, *properties, {}};
        if (parent == 0) {
            for (std::size_t i = 0; i < m_item.m_items.size(); ++i) {
                const MenuItem& item = m_item.m_items[i];
                layout.children.append(QDBusVariant(QVariant::fromValue(MenuLayout{MenuIdOf(item, i), PropertiesOf(item), {}})));
            }
        }
        return m_item.m_revision;
    }

    // An id of no entry is passed over without an error, so one stale id does not cost the host
    // the rest of the answer. The filter of names is not applied.
    QList<MenuProperties> GetGroupProperties(const QList<int>& ids, const QStringList&)
    {
        QList<MenuProperties> found;
        for (int id : ids) {
            if (const std::optional<QVariantMap> properties = EntryProperties(id))
                found.append({id, *properties});
        }
        return found;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        const std::optional<QVariantMap> properties = EntryProperties(id);
        if (!properties)
            NoSuchItem();
        else if (!properties->contains(name))
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property"));
        else
            return QDBusVariant(properties->value(name));
        // Reached only after an error reply was sent, so this empty variant is not sent.
        return {};
    }

    // The event's data and time are not needed; OnEvent decides whether the entry may be chosen.
    void Event(int id, const QString& name, const QDBusVariant&, uint) { OnEvent(id, name); }

    // A group clicks each entry once, however often it names it.
    QList<int> EventGroup(const QList<MenuEvent>& events)
    {
        // Ids already clicked in this group: clicks on 5, 5 and 7 run the commands of 5 and 7 once
        // each.
        QSet<int> clicked;
        for (const MenuEvent& e : events) {
            if (e.name == QLatin1String("clicked") && !clicked.contains(e.id)) {
                clicked.insert(e.id);
                OnEvent(e.id, e.name);
            }
        }
        return {};
    }

    // Gives the owner the chance to rebuild the menu before it is drawn. The callback runs at
    // once, unlike a click's, because the answer depends on it: if it calls SetMenu with changed
    // entries, the revision moves, say from 4 to 5, and true tells the host to fetch the layout
    // again.
    bool AboutToShow(int id)
    {
        const unsigned before = m_item.m_revision;
        if (id == 0 && m_item.m_events.aboutToShow)
            m_item.m_events.aboutToShow();
        return m_item.m_revision != before;
    }

    // The root is the one id that has children, so no other can need an update. Testing for it
    // first keeps the callback from running when the root was not asked about.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
    {
        idErrors.clear();
        return ids.contains(0) && AboutToShow(0) ? QList<int>{0} : QList<int>{};
    }

private:
    // An entry's properties, and the root's for 0; none for an id of no entry.
    std::optional<QVariantMap> EntryProperties(int id) const
    {
        // This property makes the host treat the root as a holder of entries.
        if (id == 0)
            return QVariantMap{{QStringLiteral("children-display"), QStringLiteral("submenu")}};
        if (const MenuItem* item = Find(id))
            return PropertiesOf(*item);
        return std::nullopt;
    }

    // Works out the ids again at each lookup, so there is no table for SetMenu to keep in step. If
    // two entries share an id, the first is found. The pointer holds until m_items is next
    // replaced.
    const MenuItem* Find(int id) const
    {
        for (std::size_t i = 0; i < m_item.m_items.size(); ++i) {
            if (MenuIdOf(m_item.m_items[i], i) == id)
                return &m_item.m_items[i];
        }
        return nullptr;
    }

    void NoSuchItem() const { sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such menu item")); }

    // Drops events other than clicks, unknown ids, and entries that cannot be chosen. The flags
    // are tested here as well because a host may still be showing an older state of the menu.
    void OnEvent(int id, const QString& name)
    {
        const MenuItem* item = Find(id);
        if (name != QLatin1String("clicked") || !item || (item->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
            return;
        // Copied, because by the time the timer fires SetMenu may have replaced m_items and left
        // the pointer dangling.
        const UINT command = item->id;
        AfterAnswer(m_item, [this, command] {
            if (m_item.m_events.command)
                m_item.m_events.command(command);
        });
    }

    NotifierItem& m_item;
};

NotifierItem::NotifierItem(const QIcon& icon, const QString& tip, Events events)
    : m_icon(icon), m_tip(tip), m_events(std::move(events))
{
    RegisterTypes();
    // Counts the items made in this process: the second one in process 1234 is named
    // org.kde.StatusNotifierItem-1234-2. The same string names the Qt connection, by which the
    // other methods find it again.
    static int made = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
    // A connection of its own, so that every item has its own name and object paths.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_service);
    m_itemObject = std::make_unique<ItemObject>(*this);
    m_menuObject = std::make_unique<MenuObject>(*this);
    constexpr auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
    // The objects go up before the name is taken, so a host that sees the name can already call
    // them.
    bus.registerObject(kItemPath, m_itemObject.get(), exported);
    bus.registerObject(kMenuPath, m_menuObject.get(), exported);
    bus.registerService(m_service);
    // A watcher that starts or restarts (the panel) knows nothing of the item yet.
    m_watcher = std::make_unique<QDBusServiceWatcher>(kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] { Register(); });
    // The signal above tells of watchers that appear later; one already running has to be told
    // here.
    Register();
}

NotifierItem::~NotifierItem()
{
    // The watcher goes first, so that no registration signal calls Register on an item that is
    // being taken down.
    m_watcher.reset();
    {
        // The handle lives in a block of its own so that it is gone before the connection is
        // closed by name. The objects are unregistered while the members that own them still
        // exist.
        QDBusConnection bus(m_service);
        bus.unregisterObject(kItemPath);
        bus.unregisterObject(kMenuPath);
        bus.unregisterService(m_service);
    }
    QDBusConnection::disconnectFromBus(m_service);
}

// Uses the program's shared session connection, as there may be no item yet. The interface is null
// without a bus, which counts as no watcher. The call waits for the bus to answer.
bool NotifierItem::WatcherPresent()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kWatcherService);
}

// Sends the bus name as the one argument and does not wait; the reply is not looked at. It runs
// once for each watcher that appears, so it must stay repeatable.
void NotifierItem::Register()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call.setArguments({m_service});
    QDBusConnection(m_service).asyncCall(call);
}

// Sends over the item's own connection, so that the signal comes from the owner of the name the
// host was given.
void NotifierItem::Emit(const QString& path, const QString& interface, const QString& name, const QVariantList& args)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(args);
    QDBusConnection(m_service).send(signal);
}

// Announces the icon even if it is the same as before, unlike SetToolTip and SetMenu. The signal
// holds no picture: the host reads IconPixmap afterwards.
void NotifierItem::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    Emit(kItemPath, kItemInterface, QStringLiteral("NewIcon"));
}

void NotifierItem::SetToolTip(const QString& tip)
{
    // An unchanged tip sends nothing, which spares the host a needless read.
    if (tip == m_tip)
        return;
    m_tip = tip;
    Emit(kItemPath, kItemInterface, QStringLiteral("NewToolTip"));
}

void NotifierItem::SetMenu(const std::vector<MenuItem>& items)
{
    // With both ends given, std::equal compares the lengths too, so an entry added or removed at
    // the end counts as a change.
    const bool same = std::equal(items.begin(), items.end(), m_items.begin(), m_items.end(),
                                 [](const MenuItem& a, const MenuItem& b) {
                                     return a.flags == b.flags && a.id == b.id && a.text == b.text;
                                 });
    if (same)
        return;
    // The entries and the revision change before the signal goes out, so a GetLayout that follows
    // gets the new list with its number. The 0 in the signal is the root's id: the whole menu is
    // to be read again.
    m_items = items;
    ++m_revision;
    Emit(kMenuPath, kMenuInterface, QStringLiteral("LayoutUpdated"), {m_revision, 0});
}

#include "notifieritem.moc"
