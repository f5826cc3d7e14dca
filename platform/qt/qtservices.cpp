// The desktop services on Qt: timers and the clock, message boxes, the file dialog, popup menus,
// tray icons, documents, what the desktop says of its user, and the folder claim.
#include "platform/qt/qtservices.h"
#include "platform/qt/unshownnames.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QAbstractButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <ctime>

#include "platform/base/translate.h"
#include "platform/qt/folderclaim.h"
#include "platform/qt/handles.h"
#include "platform/qt/modal.h"
#include "platform/qt/notices.h"
#include "platform/qt/presence.h"
#include "platform/qt/screen.h"
#include "platform/qt/trayicon.h"

using platform::FromQt;
using platform::ToQt;
using platform::WidgetOf;

namespace {
// Keeps Esc and the close box from answering a box that has no Cancel: Qt would take its No
// (or Abort) button for one.
class NeedsAnswer : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel);
    }
};

// The file dialog, taking a name typed with double quotes as the one name it is (Qt would read a
// list of names).
// The buttons of a box in the user's language, from the program's own catalog: the toolkit's
// English words are the texts looked up.
void NameButtons(QMessageBox& box)
{
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } kButtons[] = {
        {QMessageBox::Ok, TR_NOOP("OK")},         {QMessageBox::Cancel, TR_NOOP("Cancel")},
        {QMessageBox::Yes, TR_NOOP("&Yes")},      {QMessageBox::No, TR_NOOP("&No")},
        {QMessageBox::Abort, TR_NOOP("Abort")},   {QMessageBox::Retry, TR_NOOP("Retry")},
        {QMessageBox::Ignore, TR_NOOP("Ignore")},
    };
    for (const auto& b : kButtons) {
        if (QAbstractButton* button = box.button(b.button))
            button->setText(ToQt(Tr(b.text)));
    }
}

// The file dialog's own words, as far as it lets them be set.
void NameFileDialogLabels(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, ToQt(Tr("Look in:")));
    dialog.setLabelText(QFileDialog::FileName, ToQt(Tr("File &name:")));
    dialog.setLabelText(QFileDialog::FileType, ToQt(Tr("Files of type:")));
    dialog.setLabelText(QFileDialog::Accept, ToQt(dialog.acceptMode() == QFileDialog::AcceptOpen ? Tr("&Open") : Tr("&Save")));
    dialog.setLabelText(QFileDialog::Reject, ToQt(Tr("Cancel")));
}

class VerseFileDialog : public QFileDialog {
public:
    explicit VerseFileDialog(QWidget* owner) : QFileDialog(owner)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // Each folder's entries come in the background: the columns fit them once they are in.
        if (auto* model = findChild<QFileSystemModel*>())
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { FitColumns(); });
    }

    // Every column but the name as wide as its widest text and its title, and the dialog wide
    // enough to show them beside a name column of its own width, as far as the screen allows.
    void FitColumns()
    {
        auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view)
            return;
        QHeaderView* header = view->header();
        int others = 0;
        for (int i = 1; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int before = header->sectionSize(i);
            view->resizeColumnToContents(i);  // its widest text and its title
            if (header->sectionSize(i) < before)
                header->resizeSection(i, before);
            others += header->sectionSize(i);
        }
        const int missing = header->sectionSize(0) + others - view->viewport()->width();
        if (missing <= 0 || !isVisible())
            return;
        const QRect area = screen() ? screen()->availableGeometry() : QRect();
        const int wider = std::min(width() + missing, area.isValid() ? area.width() - (frameGeometry().width() - width()) : INT_MAX);
        if (wider > width())
            resize(wider, height());
        if (area.isValid() && frameGeometry().right() > area.right())
            move(std::max(area.left(), x() - (frameGeometry().right() - area.right())), y());
    }

    // Whether Save As asks before it replaces a file; asked here, as the toolkit's own question
    // would block every window of the program.
    bool confirmReplace = true;

    // The full path chosen.
    QString Chosen() const { return m_chosen.isEmpty() && !selectedFiles().isEmpty() ? selectedFiles().first() : m_chosen; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QFileDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] { FitColumns(); });
    }

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            if (!selectedFiles().isEmpty() && !QFileInfo(selectedFiles().first()).isDir() &&
                !MayReplace(selectedFiles().first()))
                return;
            QFileDialog::accept();
            return;
        }
        QString path = directory().absoluteFilePath(typed);
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        if (!MayReplace(path))
            return;
        m_chosen = path;
        QDialog::accept();
    }

private:
    bool MayReplace(const QString& path)
    {
        return acceptMode() != AcceptSave || !confirmReplace || !QFileInfo::exists(path) ||
               Ask(QMessageBox::Warning, ToQt(TrF("%s already exists.\nDo you want to replace it?", QFileInfo(path).fileName().toUtf8().constData())),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    // A box over the dialog that goes when the dialog's loop is ended from outside.
    int Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
    {
        QMessageBox box(icon, ToQt(AfxGetAppName()), text, buttons, this);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::WindowModal);  // exec() would block every window
        platform::ModalLoop modal([&box] { box.done(QMessageBox::Cancel); });
        return platform::ModalLoop::MayRun() ? box.exec() : QMessageBox::Cancel;
    }

    QString m_chosen;
};
} // namespace

// A message box that stays within the screen's work area: a text too long for it scrolls
// inside the box, above buttons that stay in sight.
class FittedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* e) override
    {
        // The toolkit's box sizes itself to its whole text again at every layout request; once
        // fitted to the screen it keeps that size.
        if (m_fitted && e->type() == QEvent::LayoutRequest)
            return QDialog::event(e);
        return QMessageBox::event(e);
    }

    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);  // sizes the box to its text
        QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        if (!screen)
            return;
        const QRect work = screen->availableGeometry();
        const QMargins frame = platform::FrameMargins(this);
        const int room = work.height() - frame.top() - frame.bottom();
        if (height() <= room)
            return;
        ScrollText(room);
        // Placed again for its new size: over its owner, as the toolkit places it.
        const QPoint centre = parentWidget() && parentWidget()->isVisible() ? parentWidget()->frameGeometry().center()
                                                                            : work.center();
        platform::CentreFrame(this, centre, frame);
    }

private:
    // Moves the text into a scrolling area and makes the box `height` tall.
    void ScrollText(int height)
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int at = grid && label ? grid->indexOf(label) : -1;
        if (at < 0)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        const int width = this->width();
        const int labelWidth = label->width();
        grid->removeWidget(label);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("tumo.msgbox.scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        const QMargins margins = label->contentsMargins();
        label->setContentsMargins(margins + QMargins(0, 0, 6, 0));  // the text clear of the scroll bar
        scroll->setMinimumWidth(labelWidth + scroll->verticalScrollBar()->sizeHint().width());
        scroll->setWidget(label);
        grid->addWidget(scroll, row, column, rows, columns);
        m_fitted = true;
        setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), height);
    }

    bool m_fitted = false;
};

QtDesktopServices::QtDesktopServices()
{
    // What the notification server offers is asked at once, so that it is known by the time the
    // first verse or the Options window wants it.
    if (QCoreApplication::instance())
        TheNotices();
}

Notices& QtDesktopServices::TheNotices()
{
    // Made at the first question, on the bus the program has then.
    if (!m_notices)
        m_notices = std::make_unique<Notices>(QDBusConnection::sessionBus());
    return *m_notices;
}

bool QtDesktopServices::ShowNotice(const NoticeRequest& request) { return TheNotices().Show(request); }
void QtDesktopServices::CloseNotice() { TheNotices().Close(); }
NotificationServer QtDesktopServices::Notifications() { return TheNotices().Server(); }

QtDesktopServices::~QtDesktopServices()
{
    // After the toolkit has gone, its connections are closed: nothing of the monitor's is let go.
    if (!QCoreApplication::instance())
        (void)m_presence.release();
}

int QtDesktopServices::MessageBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    FittedMessageBox box(WidgetOf(owner));
    // An owner disabled by a running dialog would disable the box with it.
    box.setEnabled(true);
    box.setWindowTitle(ToQt(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    NameButtons(box);
    box.setDefaultButton(choices.front().button);
    // Esc answers Cancel where there is one, else the only button; Yes/No boxes need an answer.
    NeedsAnswer needsAnswer;
    if (choices.size() > 1 && !(buttons & QMessageBox::Cancel))
        box.installEventFilter(&needsAnswer);
    // Modal to its owner only, so that the tray icon still answers while a box is up; and modal
    // by the owner's disabling alone, as a dialog is, for a window manager hands a modal child
    // the owner's activation (Show Tumo would leave a minimised main window minimised).
    // A tick's message leaves the keyboard with the program that has it.
    if (platform::CameByItself())
        box.setAttribute(Qt::WA_ShowWithoutActivating);
    // Ended from outside (its window closed, the session ended), it gives the answer of No.
    const int noAnswer = (type & MB_TYPEMASK) == MB_OK ? IDOK : (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
    if (!platform::ModalLoop::MayRun())
        return noAnswer;
    if (platform::RunOwnedModal(box, [&box] { box.hide(); }))
        return noAnswer;
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices) {
        if (c.button == clicked)
            return c.id;
    }
    return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

std::optional<CString> QtDesktopServices::FileDialog(HWND owner, const FileDialogRequest& request)
{
    VerseFileDialog dialog(WidgetOf(owner));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An Open dialog takes a name that does not exist; opening it then fails with a message.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.confirmReplace = (request.flags & OFN_OVERWRITEPROMPT) != 0;
    dialog.setWindowTitle(ToQt(request.open ? Tr("Open") : Tr("Save As")));
    NameFileDialogLabels(dialog);
    QStringList filters;
    for (const auto& [description, patterns] : request.filters) {
        QString p = ToQt(patterns);
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString d = ToQt(description);
        filters << (d.contains(QLatin1Char('(')) ? d : d + QStringLiteral(" (") + p + QLatin1Char(')'));
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (request.filterIndex && *request.filterIndex >= 1 && *request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[*request.filterIndex - 1]);
    if (!request.defaultExt.IsEmpty())
        dialog.setDefaultSuffix(ToQt(request.defaultExt));
    if (!request.fileName.IsEmpty()) {
        // An initial name may be a folder to open the dialog in, with no name chosen yet.
        const QString initial = platform::PathToQt(request.fileName);
        if (QFileInfo(initial).isDir())
            dialog.setDirectory(initial);
        else
            dialog.selectFile(initial);
    }
    AddUnshownNamesNote(dialog);
    if (!platform::ModalLoop::MayRun())
        return std::nullopt;
    // Modal to its owner only, by the owner's disabling, as a message box is.
    const bool forced = platform::RunOwnedModal(dialog, [&dialog] { dialog.reject(); });
    if (dialog.result() != QDialog::Accepted || forced || dialog.Chosen().isEmpty())
        return std::nullopt;
    if (request.filterIndex && !filters.isEmpty())
        *request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return FromQt(dialog.Chosen());
}

UINT QtDesktopServices::TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at)
{
    // A tray icon asked its owner for the menu a StatusNotifierItem host shows.
    if (TrayIcon* tray = TrayIcon::Filling()) {
        tray->Fill(items);
        return 0;
    }
    QMenu menu(WidgetOf(owner));
    AddMenuItems(menu, items);
    if (!platform::ModalLoop::MayRun())
        return 0;
    platform::ModalLoop modal([&menu] { menu.close(); });
    QAction* chosen = menu.exec(QPoint(at.x, at.y));
    if (modal.Forced())
        return 0;
    return chosen ? chosen->data().toUInt() : 0;
}

POINT QtDesktopServices::CursorPos()
{
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

void QtDesktopServices::StartSlice(Timer& t)
{
    const unsigned long long slice = std::min<unsigned long long>(t.remaining, INT_MAX);
    t.remaining -= slice;
    t.timer->start(static_cast<int>(slice));
}

bool QtDesktopServices::SetTimer(HWND hWnd, UINT_PTR id, UINT ms)
{
    Timer& t = m_timers[{hWnd, id}];
    if (!t.timer) {
        t.timer = std::make_unique<QTimer>();
        t.timer->setSingleShot(true);
        t.timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(t.timer.get(), &QTimer::timeout, this, [this, hWnd, id] {
            auto it = m_timers.find({hWnd, id});
            if (it == m_timers.end())
                return;
            Timer& timer = it->second;
            if (timer.remaining > 0) {  // an interval longer than one QTimer run
                StartSlice(timer);
                return;
            }
            timer.remaining = timer.interval;
            StartSlice(timer);
            SendMessage(hWnd, WM_TIMER, id, 0);
        });
    }
    // A zero interval still yields to the loop between ticks.
    t.interval = ms == 0 ? 1 : ms;
    t.remaining = t.interval;
    StartSlice(t);
    return true;
}

bool QtDesktopServices::KillTimer(HWND hWnd, UINT_PTR id) { return m_timers.erase({hWnd, id}) > 0; }

bool QtDesktopServices::AddTrayIcon(const TrayIconState& state)
{
    std::unique_ptr<TrayIcon>& tray = m_trays[{state.owner, state.id}];
    if (tray)
        return false;
    tray = std::make_unique<TrayIcon>(state);
    return true;
}

bool QtDesktopServices::ModifyTrayIcon(const TrayIconState& state)
{
    auto it = m_trays.find({state.owner, state.id});
    if (it == m_trays.end())
        return false;
    it->second->Modify(state);
    return true;
}

bool QtDesktopServices::DeleteTrayIcon(HWND owner, UINT id) { return m_trays.erase({owner, id}) > 0; }

bool QtDesktopServices::HasTray() { return TrayIcon::HostPresent(); }

bool QtDesktopServices::OpenDocument(const CString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(platform::PathToQt(path)));
}

bool QtDesktopServices::ClaimFolder(const CString& folder, HWND window, UINT message, WPARAM wParam)
{
    m_folderClaim = std::make_unique<FolderClaim>();
    return m_folderClaim->Claim(platform::PathToQt(folder), window, message, wParam);
}

void QtDesktopServices::WindowDestroyed(HWND hWnd)
{
    // The folder is let go with the window that answers for it, while the toolkit still runs.
    if (m_folderClaim && m_folderClaim->Window() == hWnd)
        m_folderClaim.reset();
    // So is what the desktop says of the user, while the toolkit's connections still stand.
    if (m_presence && m_presenceWindow == hWnd) {
        QObject::disconnect(m_presenceWatch);
        m_presenceWindow = nullptr;
        m_presence.reset();
    }
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == hWnd ? m_timers.erase(it) : std::next(it);
    for (auto it = m_trays.begin(); it != m_trays.end();)
        it = it->first.first == hWnd ? m_trays.erase(it) : std::next(it);
}

std::time_t QtDesktopServices::Time() { return std::time(nullptr); }

presence::Monitor& QtDesktopServices::Presence()
{
    if (!m_presence)
        m_presence = std::make_unique<presence::Monitor>(QDBusConnection::sessionBus());
    return *m_presence;
}

UserBusy QtDesktopServices::Busy()
{
    presence::Monitor& monitor = Presence();
    if (monitor.FullScreen())
        return UserBusy::FullScreen;
    if (monitor.DoNotDisturb())
        return UserBusy::DoNotDisturb;
    return UserBusy::No;
}

bool QtDesktopServices::Away()
{
    presence::Monitor& monitor = Presence();
    return monitor.Locked() || monitor.Idle();
}

void QtDesktopServices::WatchUser(HWND window, UINT message, unsigned long long awayMs)
{
    presence::Monitor& monitor = Presence();
    QObject::disconnect(m_presenceWatch);
    m_presenceWindow = window;
    if (!window)
        return;
    monitor.SetAwayTime(awayMs);
    m_presenceWatch = QObject::connect(&monitor, &presence::Monitor::Changed, this,
                                       [window, message] { PostMessage(window, message, 0, 0); });
}

