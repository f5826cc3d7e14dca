/*
 * Plays the desktop for the program under test, from the moment a TestDesktop is constructed until
 * it is destroyed. Tests queue answers first; a call for a box, file dialog or menu then records
 * itself, takes the front answer, and fails the test if none is left. Timers live in a map that
 * moves only when Advance() runs, so ticks arrive as direct messages at exact virtual times. Tray,
 * notice, folder and user events travel the other way: the program registers a window and message,
 * and the test's calls send or post to them.
 */
#include "tests/support/testdesktop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QApplication>

#include <algorithm>
#include <cstdio>

#include "platform/window.h"

// SetServices() installs this object and hands back the one it replaces, which the destructor puts
// back. Nested desktops must therefore be destroyed in reverse order.
TestDesktop::TestDesktop() : m_wallStart(Local("2024-03-05 14:00:00")), m_previous(SetServices(this)) {}

std::time_t TestDesktop::Local(const char* dateTime)
{
    std::tm t{};
    std::sscanf(dateTime, "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec);
    // std::tm counts years from 1900 and months from 0, so "2024-03-05" becomes tm_year 124 and
    // tm_mon 2.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A negative value makes mktime work out for itself whether summer time applies on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

UserBusy TestDesktop::Busy()
{
    looks.push_back(m_now);
    return busy;
}

bool TestDesktop::Away()
{
    looks.push_back(m_now);
    // An awayMs of 0 turns the idle test off, leaving only `locked`. With awayMs 5000, idleMs 4999
    // is not away and 5000 is.
    return locked || (awayMs > 0 && idleMs >= awayMs);
}

void TestDesktop::WatchUser(HWND window, UINT message, unsigned long long ms)
{
    // A null window ends the watch but leaves awayMs as it was, so Away() goes on measuring
    // against it.
    if (!window) {
        m_userWatch.reset();
        return;
    }
    m_userWatch = {window, message};
    awayMs = ms;
}

void TestDesktop::UserChanged()
{
    if (m_userWatch)
        ::PostMessage(m_userWatch->first, m_userWatch->second, 0, 0);
    QCoreApplication::processEvents();
}

TestDesktop::~TestDesktop() { SetServices(m_previous); }

void TestDesktop::ExpectBox(const CString& text, int answer, std::optional<CString> caption)
{
    m_boxes.push_back({text, answer, std::move(caption)});
}

void TestDesktop::ExpectFileDialog(std::optional<CString> path) { m_fileAnswers.push_back(std::move(path)); }

void TestDesktop::ExpectMenu(const CString& choose) { m_menuAnswers.push_back(choose); }

void TestDesktop::OnDialog(const CString& caption, std::function<void(HWND)> action)
{
    m_dialogActions.emplace_back(caption, std::move(action));
}

void TestDesktop::VerifyAllUsed()
{
    for (const ExpectedBox& b : m_boxes)
        ADD_FAILURE() << "message box never shown: \"" << b.text.c_str() << "\"";
    for (size_t i = 0; i < m_fileAnswers.size(); ++i)
        ADD_FAILURE() << "file dialog never shown";
    for (const CString& m : m_menuAnswers)
        ADD_FAILURE() << "popup menu never shown (would choose \"" << m.c_str() << "\")";
    for (const auto& d : m_dialogActions)
        ADD_FAILURE() << "dialog never opened: \"" << d.first.c_str() << "\"";
    // Emptied after reporting, so a second call does not report the same leftovers again.
    m_boxes.clear();
    m_fileAnswers.clear();
    m_menuAnswers.clear();
    m_dialogActions.clear();
}

int TestDesktop::MessageBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    boxes.push_back({text, caption, type, owner});
    if (m_boxes.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << text.c_str() << "\" captioned \"" << caption.c_str() << "\"";
        // The test runs on after ADD_FAILURE, so the caller still needs an answer: the declining
        // one, IDNO for a yes/no box and IDCANCEL for other types.
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
    }
    // Copied, because pop_front() destroys the entry. A box with the wrong text still uses up its
    // expectation and gets its answer.
    const ExpectedBox expected = m_boxes.front();
    m_boxes.pop_front();
    EXPECT_EQ(std::string(text.c_str()), std::string(expected.text.c_str())) << "message box text";
    if (expected.caption) {
        EXPECT_EQ(std::string(caption.c_str()), std::string(expected.caption->c_str())) << "message box caption";
    }
    return expected.answer;
}

std::optional<CString> TestDesktop::FileDialog(HWND owner, const FileDialogRequest& request)
{
    fileDialogs.push_back(request);
    fileDialogOwners.push_back(owner);
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    // The entry is itself optional: an empty one is a scripted cancel, which looks the same to the
    // caller as the unexpected case above but fails nothing.
    auto answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

UINT TestDesktop::TrackPopupMenu(HWND, const std::vector<MenuItem>& items, POINT)
{
    menus.push_back(items);
    if (m_menuAnswers.empty()) {
        ADD_FAILURE() << "unexpected popup menu";
        return 0;
    }
    const CString choose = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    if (choose.IsEmpty())
        return 0;
    for (const MenuItem& item : items) {
        if (!(item.flags & MF_SEPARATOR) && item.text == choose)
            return item.id;
    }
    ADD_FAILURE() << "the popup menu has no item \"" << choose.c_str() << "\"";
    return 0;
}

bool TestDesktop::SetTimer(HWND hWnd, UINT_PTR id, UINT ms)
{
    if (refuseTimers)
        return false;
    // Setting the same window and id again replaces the interval and restarts the wait from now.
    // An interval of 0 falls due after 1 ms, though TimerInterval() still reports 0.
    m_timers[{hWnd, id}] = Timer{ms, m_now + (ms == 0 ? 1 : ms)};
    return true;
}

bool TestDesktop::KillTimer(HWND hWnd, UINT_PTR id) { return m_timers.erase({hWnd, id}) > 0; }

std::optional<UINT> TestDesktop::TimerInterval(HWND hWnd, UINT_PTR id) const
{
    auto it = m_timers.find({hWnd, id});
    if (it == m_timers.end())
        return std::nullopt;
    return it->second.interval;
}

std::optional<unsigned long long> TestDesktop::TimerDue(HWND hWnd, UINT_PTR id) const
{
    auto it = m_timers.find({hWnd, id});
    if (it == m_timers.end())
        return std::nullopt;
    return it->second.due;
}

// Finds the earliest due timer afresh for each tick, since a handler may set or kill timers. From
// time 0 with intervals 300 and 500, Advance(1000) ticks at 300, 500, 600, 900 and 1000. Timers
// due at the same time go in map order.
void TestDesktop::Advance(unsigned long long ms)
{
    const unsigned long long until = m_now + ms;
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= until && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = next->second.due;
        // Copied out of the map, because the handler may erase this entry while the message is
        // being handled.
        const auto [hWnd, id] = next->first;
        // Rescheduled before the message goes out, so a handler that kills or resets its timer has
        // the last word. Without the minimum of 1 ms, a zero interval would stay due at the same
        // time and the loop would never end.
        next->second.due = m_now + (next->second.interval == 0 ? 1 : next->second.interval);
        ::SendMessage(hWnd, WM_TIMER, id, 0);
    }
    m_now = std::max(m_now, until);  // a tick may have moved the clock on by itself
}

const TrayIconState* TestDesktop::TrayIcon() const { return m_tray ? &*m_tray : nullptr; }

bool TestDesktop::AddTrayIcon(const TrayIconState& state)
{
    ++trayAdds;
    // Holds one icon at a time; a refused second add still counts in trayAdds.
    if (m_tray)
        return false;
    m_tray = state;
    return true;
}

bool TestDesktop::ModifyTrayIcon(const TrayIconState& state)
{
    if (!m_tray || m_tray->owner != state.owner || m_tray->id != state.id)
        return false;
    // A zero message or null icon keeps the present one, while the tip is replaced every time,
    // even by an empty one.
    if (state.callbackMessage)
        m_tray->callbackMessage = state.callbackMessage;
    if (state.icon)
        m_tray->icon = state.icon;
    m_tray->tip = state.tip;
    return true;
}

bool TestDesktop::DeleteTrayIcon(HWND owner, UINT id)
{
    ++trayDeletes;
    if (!m_tray || m_tray->owner != owner || m_tray->id != id)
        return false;
    m_tray.reset();
    return true;
}

void TestDesktop::TrayDoubleClick()
{
    ASSERT_TRUE(m_tray) << "no tray icon";
    ::SendMessage(m_tray->owner, m_tray->callbackMessage, m_tray->id, WM_LBUTTONDBLCLK);
}

void TestDesktop::TrayRightClick()
{
    ASSERT_TRUE(m_tray) << "no tray icon";
    ::SendMessage(m_tray->owner, m_tray->callbackMessage, m_tray->id, WM_RBUTTONUP);
}

bool TestDesktop::OpenDocument(const CString& path)
{
    openedDocuments.push_back(path);
    return openDocumentSucceeds;
}

bool TestDesktop::ClaimFolder(const CString& folder, HWND window, UINT message, WPARAM wParam)
{
    // Recorded before the refusal, so a test sees failed claims too. A refused claim leaves an
    // earlier m_claim in place.
    claimedFolders.push_back(folder);
    if (folderTaken)
        return false;
    m_claim = Claim{window, message, wParam};
    return true;
}

bool TestDesktop::ShowNotice(const NoticeRequest& request)
{
    if (!notificationServer.running)
        return false;
    notices.push_back(request);
    noticeShown = true;
    return true;
}

void TestDesktop::Notice(NoticeEvent event)
{
    ASSERT_TRUE(noticeShown) << "no notification shown";
    // Copied, because the handler may show another notice, and growing the vector would invalidate
    // a reference.
    const NoticeRequest shown = notices.back();
    // Cleared before sending, so a notice shown by the handler leaves noticeShown true.
    if (event != NOTICE_PREVIOUS && event != NOTICE_NEXT)
        noticeShown = false;
    ::SendMessage(shown.owner, shown.callbackMessage, event, 0);
}

void TestDesktop::StartAgain()
{
    ASSERT_TRUE(m_claim) << "no folder claimed";
    ::PostMessage(m_claim->window, m_claim->message, m_claim->wParam, 0);
}

void TestDesktop::DialogOpened(HWND dialog)
{
    CString caption;
    CWnd::FromHandle(dialog)->GetWindowText(caption);
    dialogsOpened.push_back(caption);
    // Matches by caption, not by queue order; of several actions with the same caption, the one
    // added first runs first.
    for (auto it = m_dialogActions.begin(); it != m_dialogActions.end(); ++it) {
        if (it->first == caption) {
            auto action = std::move(it->second);
            m_dialogActions.erase(it);
            // Run inside the dialog's own loop, as a user would act on it.
            QTimer::singleShot(0, qApp, [dialog, action] {
                // The dialog may already be gone by the time the timer fires.
                if (IsWindow(dialog))
                    action(dialog);
            });
            return;
        }
    }
    ADD_FAILURE() << "unexpected dialog \"" << caption.c_str() << "\"";
    // Cancels the unexpected dialog, since nothing in the script would end its modal loop and the
    // test would hang.
    QTimer::singleShot(0, qApp, [dialog] {
        if (IsWindow(dialog))
            ::SendMessage(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    });
}

void TestDesktop::WindowDestroyed(HWND hWnd)
{
    // Drops the window's timers so that Advance() sends no ticks to a destroyed window; erase()
    // returns the next iterator, which keeps the loop valid.
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == hWnd ? m_timers.erase(it) : std::next(it);
    // A tray icon outlives its window unless the program removes it, so a test sees it left.
}
