// What the X server says of the user: the active window's state, xscreensaver's and the
// server's own screen saver, and the idle time; and the events that say it may have changed.
// Nothing on another platform (Wayland, offscreen).
#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace presence {

class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Present() const { return m_connection != nullptr; }

    // The active window fills the screen.
    bool FullScreen() const;
    // xscreensaver blanks or locks the screen (nothing: it does not run), or the server's own
    // saver is on (nothing: the server has no screen saver extension).
    std::optional<bool> XScreenSaverActive() const;
    std::optional<bool> ServerSaverOn() const;
    // Milliseconds since the last keyboard or mouse input.
    std::optional<unsigned long long> IdleMs() const;

    // Asks the server to tell when the idle time reaches `ms`, and when input ends it.
    void SetAwayTime(unsigned long long ms);

    // Whether an event from the server may change what the above say; follows the active window.
    bool Concerns(const void* xcbEvent);

private:
    void FollowActiveWindow();
    void DropIdleAlarms();

    void* m_display = nullptr;  // Xlib's Display, for the extensions' calls
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_activeWindowAtom = 0, m_stateAtom = 0, m_fullScreenAtom = 0, m_statusAtom = 0;
    uint32_t m_blankAtom = 0, m_lockAtom = 0;
    int m_saverEvent = -1;  // the screen saver extension's first event, or -1
    int m_syncEvent = -1;   // the sync extension's first event, or -1
    std::uint64_t m_idleCounter = 0;  // the server's IDLETIME counter, or 0
    std::uint64_t m_awayAlarm = 0, m_backAlarm = 0;
    uint32_t m_followed = 0;     // the active window whose property changes we asked for
    uint32_t m_followedMask = 0;  // its event mask of ours before that
};

} // namespace presence
