/*
 * Asks the X server whether the user is busy or away, over the toolkit's own connection, and picks
 * out the events that may change the answer. The constructor takes the connection, looks up the
 * atoms and asks for the events; where it finds no X11, m_connection stays null and the queries
 * give false or nothing. The event loop's owner hands each raw event to Concerns, and on true asks
 * the queries again, which read from the server and keep no answers. Concerns also moves the
 * property watch to the new active window, so skipping events leaves the watch on an old one.
 */
#include "platform/qt/xdesktop.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The X11 headers last: their macros (None, Bool, Status) would break Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>
#include <xcb/xcb.h>

namespace presence {

namespace {

// xcb allocates replies with malloc, so they are released with free. The deleter is a plain
// function pointer and has to be passed to each constructor.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// One property of a window, as 32-bit values of `type`; empty where there is none (a window
// gone meanwhile gives an error reply, which is dropped, never a fatal X error).
std::vector<uint32_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return {};
    xcb_generic_error_t* error = nullptr;
    // Reads from offset 0 at most 64 units of 32 bits, which is 256 bytes; later values are left
    // out.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), &error), &std::free);
    std::free(error);
    // A missing property comes back as a reply with type and format 0, and one of another type
    // with its real type and no data, so having a reply is not enough.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: three atoms are 12 bytes, divided by 4 gives 3 values. They are
    // copied because the reply is freed on return.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // The 0 has the server create a name it does not know yet, so the atom is valid even if the
    // program that uses it starts later.
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Our own event mask on `window`, or nothing where the window is gone.
std::optional<uint32_t> OurEventMask(xcb_connection_t* c, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error), &std::free);
    std::free(error);
    if (!reply)
        return std::nullopt;
    return reply->your_event_mask;
}

// Replaces our whole mask on the window, so callers pass the old bits along with the new one.
// Masks are kept per client; those of other programs do not change.
void SetEventMask(xcb_connection_t* c, xcb_window_t window, uint32_t mask)
{
    // Checked, so that a window gone meanwhile gives its error here and not to the toolkit.
    std::free(xcb_request_check(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask)));
}

Display* Dpy(void* display) { return static_cast<Display*>(display); }

XSyncValue SyncValue(unsigned long long v)
{
    XSyncValue value;
    // The X value is a low unsigned and a high signed half: 300000 gives 300000 and 0, 0x100000005
    // gives 5 and 1.
    XSyncIntsToValue(&value, static_cast<unsigned>(v & 0xffffffffu), static_cast<int>(v >> 32));
    return value;
}

} // namespace

// Needs the application object to exist already, since the connection is the toolkit's and is only
// borrowed.
XDesktop::XDesktop()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return;
    m_connection = x11->connection();
    m_display = x11->display();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (!screen) {
        // The other methods test only m_connection, so clearing it turns the whole object off.
        m_connection = nullptr;
        return;
    }
    m_root = screen->root;
    m_activeWindowAtom = Atom(m_connection, "_NET_ACTIVE_WINDOW");
    m_stateAtom = Atom(m_connection, "_NET_WM_STATE");
    m_fullScreenAtom = Atom(m_connection, "_NET_WM_STATE_FULLSCREEN");
    m_statusAtom = Atom(m_connection, "_SCREENSAVER_STATUS");
    m_blankAtom = Atom(m_connection, "BLANK");
    m_lockAtom = Atom(m_connection, "LOCK");

    // The root window's property changes: the active window, xscreensaver's status.
    if (const auto mask = OurEventMask(m_connection, m_root); mask && !(*mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        SetEventMask(m_connection, m_root, *mask | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Called once here because the window already active sends no change event for it.
    FollowActiveWindow();

    int error = 0;
    if (XScreenSaverQueryExtension(Dpy(m_display), &m_saverEvent, &error))
        XScreenSaverSelectInput(Dpy(m_display), m_root, ScreenSaverNotifyMask);
    else
        m_saverEvent = -1;

    int major = 0, minor = 0;
    // XSyncInitialize has to come before any other sync call. The query may already have filled in
    // m_syncEvent when it fails, hence the reset to -1 below.
    if (XSyncQueryExtension(Dpy(m_display), &m_syncEvent, &error) && XSyncInitialize(Dpy(m_display), &major, &minor)) {
        int count = 0;
        XSyncSystemCounter* counters = XSyncListSystemCounters(Dpy(m_display), &count);
        for (int i = 0; i < count; ++i) {
            // Without this counter m_idleCounter stays 0 and SetAwayTime does nothing; IdleMs does
            // not depend on it.
            if (std::strcmp(counters[i].name, "IDLETIME") == 0)
                m_idleCounter = counters[i].counter;
        }
        if (counters)
            XSyncFreeSystemCounterList(counters);
    } else {
        m_syncEvent = -1;
    }
    // Xlib buffers requests that have no reply; the flush sends them now.
    XFlush(Dpy(m_display));
}

// Must run while the toolkit's connection is still open, as it sends requests on it.
XDesktop::~XDesktop()
{
    if (!m_connection)
        return;
    DropIdleAlarms();
    if (m_followed)
        SetEventMask(m_connection, m_followed, m_followedMask);
    XFlush(Dpy(m_display));
}

// Moves the property watch to the active window, so that its going in or out of full screen is
// reported. Going from A to B gives A its saved mask back, then saves B's and adds the property
// bit. Needs m_connection set.
void XDesktop::FollowActiveWindow()
{
    const std::vector<uint32_t> active = WindowProperty(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW);
    const uint32_t window = active.empty() ? XCB_WINDOW_NONE : active.front();
    if (window == m_followed)
        return;
    if (m_followed)
        SetEventMask(m_connection, m_followed, m_followedMask);
    // Cleared before the returns below, so that a window not followed never has a stale mask
    // written to it.
    m_followed = 0;
    if (window == XCB_WINDOW_NONE)
        return;
    // Our mask on a window of our own is the toolkit's: it already has property changes.
    const auto mask = OurEventMask(m_connection, window);
    // With the bit already set there is nothing to add, and leaving m_followed at 0 means that
    // mask is never rewritten by us.
    if (!mask || (*mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        return;
    m_followed = window;
    m_followedMask = *mask;
    SetEventMask(m_connection, window, *mask | XCB_EVENT_MASK_PROPERTY_CHANGE);
}

bool XDesktop::FullScreen() const
{
    if (!m_connection || m_fullScreenAtom == XCB_ATOM_NONE)
        return false;
    const std::vector<uint32_t> active = WindowProperty(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE)
        return false;
    // The state is a list of atoms in no fixed order, so it is searched to the end.
    for (const uint32_t state : WindowProperty(m_connection, active.front(), m_stateAtom, XCB_ATOM_ATOM)) {
        if (state == m_fullScreenAtom)
            return true;
    }
    return false;
}

std::optional<bool> XDesktop::XScreenSaverActive() const
{
    if (!m_connection)
        return std::nullopt;
    // Its first value is BLANK or LOCK while it runs, 0 while the screen shows.
    const std::vector<uint32_t> status = WindowProperty(m_connection, m_root, m_statusAtom, XCB_ATOM_INTEGER);
    if (status.empty())
        return std::nullopt;
    // The test against 0 matters when an atom lookup failed: that atom is 0 too, and a status of 0
    // would then count as blanked.
    return status.front() != 0 && (status.front() == m_blankAtom || status.front() == m_lockAtom);
}

std::optional<bool> XDesktop::ServerSaverOn() const
{
    if (!m_connection || m_saverEvent < 0)
        return std::nullopt;
    std::unique_ptr<XScreenSaverInfo, decltype(&XFree)> info(XScreenSaverAllocInfo(), &XFree);
    if (!info || !XScreenSaverQueryInfo(Dpy(m_display), m_root, info.get()))
        return std::nullopt;
    // Off and disabled both give false; nothing is returned only when the server could not be
    // asked.
    return info->state == ScreenSaverOn;
}

std::optional<unsigned long long> XDesktop::IdleMs() const
{
    if (!m_connection || m_saverEvent < 0)
        return std::nullopt;
    std::unique_ptr<XScreenSaverInfo, decltype(&XFree)> info(XScreenSaverAllocInfo(), &XFree);
    if (!info || !XScreenSaverQueryInfo(Dpy(m_display), m_root, info.get()))
        return std::nullopt;
    return info->idle;
}

// An id of 0 means no alarm, so calling this again, or before any alarm was set, sends nothing.
void XDesktop::DropIdleAlarms()
{
    for (std::uint64_t* alarm : {&m_awayAlarm, &m_backAlarm}) {
        if (*alarm)
            XSyncDestroyAlarm(Dpy(m_display), *alarm);
        *alarm = 0;
    }
}

void XDesktop::SetAwayTime(unsigned long long ms)
{
    if (!m_connection || !m_idleCounter)
        return;
    // The old pair goes first; otherwise the ids would be overwritten and the old alarms would
    // keep firing at the former time.
    DropIdleAlarms();
    // One alarm when the idle time rises to the away time, one when input brings it below.
    for (const auto& [alarm, test] : {std::pair{&m_awayAlarm, XSyncPositiveTransition}, std::pair{&m_backAlarm, XSyncNegativeTransition}}) {
        XSyncAlarmAttributes attributes{};
        attributes.trigger.counter = m_idleCounter;
        attributes.trigger.value_type = XSyncAbsolute;
        attributes.trigger.wait_value = SyncValue(ms);
        // A transition test fires on crossing the value, not while beyond it. With 300000 the
        // first alarm fires once as the idle time gets there, the second when input drops it back
        // to about 0.
        attributes.trigger.test_type = test;
        // The delta is added to the wait value after a firing; 0 keeps it at `ms` for the next
        // absence.
        attributes.delta = SyncValue(0);
        attributes.events = True;
        *alarm = XSyncCreateAlarm(Dpy(m_display),
                                  XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents,
                                  &attributes);
    }
    XFlush(Dpy(m_display));
}

bool XDesktop::Concerns(const void* xcbEvent)
{
    if (!m_connection)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks an event sent by another client; without it 0x9c becomes 0x1c, which is
    // 28, a property notify.
    const int type = event->response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
        if (property->window == m_root && property->atom == m_activeWindowAtom) {
            FollowActiveWindow();
            return true;
        }
        // A state change counts on whichever window it comes from, not just the active one; at
        // worst the caller asks once too often.
        return (property->window == m_root && property->atom == m_statusAtom) || property->atom == m_stateAtom;
    }
    if (m_saverEvent >= 0 && type == m_saverEvent + ScreenSaverNotify)
        return true;
    // The server hands out extension event numbers at run time, so the kind is the base plus an
    // offset: with a base of 90, the alarm's 1 makes 91.
    if (m_syncEvent >= 0 && type == m_syncEvent + XSyncAlarmNotify) {
        // The alarm's id follows the kind and sequence fields.
        uint32_t alarm = 0;
        std::memcpy(&alarm, reinterpret_cast<const char*>(xcbEvent) + 4, sizeof alarm);
        // Alarms set by other code on the same connection arrive here too and are told apart by
        // id.
        return alarm == m_awayAlarm || alarm == m_backAlarm;
    }
    return false;
}

} // namespace presence
