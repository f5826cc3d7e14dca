#include "platform/qt/notifieritem.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QImage>
#include <QtEndian>

#include "platform/qt/handles.h"

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kMenuPath = QStringLiteral("/StatusNotifierItem/Menu");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Separators have no command: their menu ids come from a range no command uses.
constexpr int kSeparatorIds = 0x10000;

// One picture of the icon: ARGB32 pixels in network byte order.
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using IconPixmaps = QList<IconPixmap>;

struct ToolTip {
    QString iconName;
    IconPixmaps pixmaps;
    QString title;
    QString text;
};

// A menu entry and its children, as dbusmenu lays them out.
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<QDBusVariant> children;
};

struct MenuProperties {
    int id = 0;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(IconPixmap)
Q_DECLARE_METATYPE(ToolTip)
Q_DECLARE_METATYPE(MenuLayout)
Q_DECLARE_METATYPE(MenuProperties)

namespace {

QDBusArgument& operator<<(QDBusArgument& arg, const IconPixmap& p)
{
    arg.beginStructure();
    arg << p.width << p.height << p.pixels;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, IconPixmap& p)
{
    arg.beginStructure();
    arg >> p.width >> p.height >> p.pixels;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& t)
{
    arg.beginStructure();
    arg << t.iconName << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& t)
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

void RegisterTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<IconPixmap>();
        qDBusRegisterMetaType<IconPixmaps>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuProperties>();
        qDBusRegisterMetaType<QList<MenuProperties>>();
        return true;
    }();
    (void)once;
}

IconPixmaps PixmapsOf(const QIcon& icon)
{
    IconPixmaps result;
    for (int size : {16, 22, 24, 32, 48}) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        IconPixmap p{image.width(), image.height(), QByteArray(image.width() * image.height() * 4, '\0')};
        auto* out = reinterpret_cast<quint32*>(p.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        result.append(p);
    }
    return result;
}

int MenuIdOf(const MenuItem& item, std::size_t index)
{
    return (item.flags & MF_SEPARATOR) ? kSeparatorIds + static_cast<int>(index) : static_cast<int>(item.id);
}

// A menu text's access key "&x" (and "&&" for "&") in dbusmenu's way: "_x", and "__" for "_".
QString LabelOf(const QString& text)
{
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

QVariantMap PropertiesOf(const MenuItem& item)
{
    QVariantMap p;
    if (item.flags & MF_SEPARATOR) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return p;
    }
    p.insert(QStringLiteral("label"), LabelOf(platform::ToQt(item.text)));
    p.insert(QStringLiteral("enabled"), !(item.flags & (MF_GRAYED | MF_DISABLED)));
    if (item.flags & (MF_CHECKED | MF_CHECKABLE)) {
        p.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        p.insert(QStringLiteral("toggle-state"), (item.flags & MF_CHECKED) ? 1 : 0);
    }
    return p;
}

QDBusMessage Reply(const QDBusMessage& call, const QVariantList& args = {})
{
    QDBusMessage reply = call.createReply();
    reply.setArguments(args);
    return reply;
}

QVariant Variant(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }

// Answers Get and GetAll of org.freedesktop.DBus.Properties from the object's properties.
bool AnswerProperties(const QDBusMessage& message, const QDBusConnection& connection, const QVariantMap& all)
{
    const QVariantList args = message.arguments();
    if (message.member() == QLatin1String("GetAll"))
        return connection.send(Reply(message, {all}));
    if (message.member() != QLatin1String("Get") || args.size() != 2)
        return false;
    const QString name = args.at(1).toString();
    if (!all.contains(name))
        return connection.send(message.createErrorReply(QDBusError::UnknownProperty, name));
    return connection.send(Reply(message, {Variant(all.value(name))}));
}

} // namespace

// The item object: its properties and the host's clicks.
class NotifierItem::ItemObject : public QDBusVirtualObject {
public:
    explicit ItemObject(NotifierItem& item) : m_item(item) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral(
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
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == kPropertiesInterface)
            return AnswerProperties(message, connection, Properties());
        if (message.interface() != kItemInterface && !message.interface().isEmpty())
            return false;
        const std::function<void()>* handler = nullptr;
        if (member == QLatin1String("Activate"))
            handler = &m_item.m_events.activate;
        else if (member == QLatin1String("ContextMenu"))
            handler = &m_item.m_events.contextMenu;
        else if (member != QLatin1String("SecondaryActivate") && member != QLatin1String("Scroll"))
            return false;
        // Answered first: the handler may run a loop of its own (a menu, a message box).
        if (message.isReplyRequired())
            connection.send(Reply(message));
        if (handler && *handler)
            (*handler)();
        return true;
    }

private:
    QVariantMap Properties() const
    {
        const IconPixmaps pixmaps = PixmapsOf(m_item.m_icon);
        const QString name = QCoreApplication::applicationName();
        return {
            {QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("Id"), name},
            {QStringLiteral("Title"), name},
            {QStringLiteral("Status"), QStringLiteral("Active")},
            {QStringLiteral("WindowId"), 0},
            {QStringLiteral("IconThemePath"), QString()},
            {QStringLiteral("IconName"), QString()},
            {QStringLiteral("IconPixmap"), QVariant::fromValue(pixmaps)},
            {QStringLiteral("OverlayIconName"), QString()},
            {QStringLiteral("OverlayIconPixmap"), QVariant::fromValue(IconPixmaps())},
            {QStringLiteral("AttentionIconName"), QString()},
            {QStringLiteral("AttentionIconPixmap"), QVariant::fromValue(IconPixmaps())},
            {QStringLiteral("AttentionMovieName"), QString()},
            // A tip of two lines: the first is its title, the second its text.
            {QStringLiteral("ToolTip"), QVariant::fromValue(ToolTip{QString(), {}, m_item.m_tip.section(QLatin1Char('\n'), 0, 0),
                                                                    m_item.m_tip.section(QLatin1Char('\n'), 1)})},
            {QStringLiteral("ItemIsMenu"), false},
            {QStringLiteral("Menu"), QVariant::fromValue(QDBusObjectPath(kMenuPath))},
        };
    }

    NotifierItem& m_item;
};

// The exported menu: a flat list of the owner's entries under the root, id 0.
class NotifierItem::MenuObject : public QDBusVirtualObject {
public:
    explicit MenuObject(NotifierItem& item) : m_item(item) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral(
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
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == kPropertiesInterface) {
            return AnswerProperties(message, connection,
                                    {{QStringLiteral("Version"), 3u},
                                     {QStringLiteral("TextDirection"), QStringLiteral("ltr")},
                                     {QStringLiteral("Status"), QStringLiteral("normal")},
                                     {QStringLiteral("IconThemePath"), QStringList()}});
        }
        if (member == QLatin1String("GetLayout") && args.size() == 3) {
            const int parent = args.at(0).toInt();
            MenuLayout root{0, {{QStringLiteral("children-display"), QStringLiteral("submenu")}}, {}};
            if (parent == 0) {
                for (std::size_t i = 0; i < m_item.m_items.size(); ++i) {
                    const MenuItem& item = m_item.m_items[i];
                    root.children.append(QDBusVariant(QVariant::fromValue(MenuLayout{MenuIdOf(item, i), PropertiesOf(item), {}})));
                }
            } else if (const MenuItem* item = Find(parent)) {
                root = MenuLayout{parent, PropertiesOf(*item), {}};
            } else {
                return connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such menu item")));
            }
            return connection.send(Reply(message, {m_item.m_revision, QVariant::fromValue(root)}));
        }
        if (member == QLatin1String("GetGroupProperties") && !args.isEmpty()) {
            const auto ids = qdbus_cast<QList<int>>(args.at(0));
            QList<MenuProperties> found;
            for (int id : ids) {
                if (id == 0)
                    found.append({0, {{QStringLiteral("children-display"), QStringLiteral("submenu")}}});
                else if (const MenuItem* item = Find(id))
                    found.append({id, PropertiesOf(*item)});
            }
            return connection.send(Reply(message, {QVariant::fromValue(found)}));
        }
        if (member == QLatin1String("GetProperty") && args.size() == 2) {
            const MenuItem* item = Find(args.at(0).toInt());
            const QVariantMap p = item ? PropertiesOf(*item) : QVariantMap();
            return connection.send(Reply(message, {Variant(p.value(args.at(1).toString()))}));
        }
        if (member == QLatin1String("Event") && args.size() >= 2) {
            const bool sent = message.isReplyRequired() ? connection.send(Reply(message)) : true;
            OnEvent(args.at(0).toInt(), args.at(1).toString());
            return sent;
        }
        if (member == QLatin1String("EventGroup") && !args.isEmpty()) {
            const QDBusArgument events = qvariant_cast<QDBusArgument>(args.at(0));
            std::vector<std::pair<int, QString>> received;
            events.beginArray();
            while (!events.atEnd()) {
                int id = 0;
                QString name;
                QDBusVariant data;
                uint time = 0;
                events.beginStructure();
                events >> id >> name >> data >> time;
                events.endStructure();
                received.emplace_back(id, name);
            }
            events.endArray();
            const bool sent = connection.send(Reply(message, {QVariant::fromValue(QList<int>())}));
            for (const auto& [id, name] : received)
                OnEvent(id, name);
            return sent;
        }
        if (member == QLatin1String("AboutToShow") && !args.isEmpty()) {
            const unsigned before = m_item.m_revision;
            if (args.at(0).toInt() == 0 && m_item.m_events.aboutToShow)
                m_item.m_events.aboutToShow();
            return connection.send(Reply(message, {m_item.m_revision != before}));
        }
        if (member == QLatin1String("AboutToShowGroup") && !args.isEmpty()) {
            const auto ids = qdbus_cast<QList<int>>(args.at(0));
            const unsigned before = m_item.m_revision;
            if (ids.contains(0) && m_item.m_events.aboutToShow)
                m_item.m_events.aboutToShow();
            const QList<int> updates = m_item.m_revision != before ? QList<int>{0} : QList<int>{};
            return connection.send(Reply(message, {QVariant::fromValue(updates), QVariant::fromValue(QList<int>())}));
        }
        return false;
    }

private:
    const MenuItem* Find(int id) const
    {
        for (std::size_t i = 0; i < m_item.m_items.size(); ++i) {
            if (MenuIdOf(m_item.m_items[i], i) == id)
                return &m_item.m_items[i];
        }
        return nullptr;
    }

    void OnEvent(int id, const QString& name)
    {
        const MenuItem* item = Find(id);
        if (name != QLatin1String("clicked") || !item || (item->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
            return;
        if (m_item.m_events.command)
            m_item.m_events.command(item->id);
    }

    NotifierItem& m_item;
};

NotifierItem::NotifierItem(const QIcon& icon, const QString& tip, Events events)
    : m_icon(icon), m_tip(tip), m_events(std::move(events))
{
    RegisterTypes();
    static int made = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
    // A connection of its own, so that every item has its own name and object paths.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_service);
    m_itemObject = std::make_unique<ItemObject>(*this);
    m_menuObject = std::make_unique<MenuObject>(*this);
    bus.registerVirtualObject(kItemPath, m_itemObject.get());
    bus.registerVirtualObject(kMenuPath, m_menuObject.get());
    bus.registerService(m_service);
    // A watcher that starts or restarts (the panel) knows nothing of the item yet.
    m_watcher = std::make_unique<QDBusServiceWatcher>(kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] { Register(); });
    Register();
}

NotifierItem::~NotifierItem()
{
    m_watcher.reset();
    {
        QDBusConnection bus(m_service);
        bus.unregisterObject(kItemPath);
        bus.unregisterObject(kMenuPath);
        bus.unregisterService(m_service);
    }
    QDBusConnection::disconnectFromBus(m_service);
}

bool NotifierItem::WatcherPresent()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kWatcherService);
}

void NotifierItem::Register()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call.setArguments({m_service});
    QDBusConnection(m_service).asyncCall(call);
}

void NotifierItem::Emit(const QString& path, const QString& interface, const QString& name, const QVariantList& args)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(args);
    QDBusConnection(m_service).send(signal);
}

void NotifierItem::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    Emit(kItemPath, kItemInterface, QStringLiteral("NewIcon"));
}

void NotifierItem::SetToolTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    Emit(kItemPath, kItemInterface, QStringLiteral("NewToolTip"));
}

void NotifierItem::SetMenu(const std::vector<MenuItem>& items)
{
    const bool same = std::equal(items.begin(), items.end(), m_items.begin(), m_items.end(),
                                 [](const MenuItem& a, const MenuItem& b) {
                                     return a.flags == b.flags && a.id == b.id && a.text == b.text;
                                 });
    if (same)
        return;
    m_items = items;
    ++m_revision;
    Emit(kMenuPath, kMenuInterface, QStringLiteral("LayoutUpdated"), {m_revision, 0});
}
