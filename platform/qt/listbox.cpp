// The list box: its entries held once, in the handle's model, and a view over them whose rows
// all have the height of one line. Changing, adding or deleting an entry touches no other entry,
// so a click costs the same in a list of ten entries and in one of a million.
#include <QAbstractListModel>
#include <QAccessible>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/handles.h"
#include "platform/qt/listbox.h"

namespace platform {

namespace {

// The entries: their texts one after another in one string, each entry an offset and a length
// into it. A deleted entry's text stays behind until the dead text outgrows the live.
class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The model answers for the text alone; for other roles the delegate gets an empty value
        // and falls back on the view's own font and colours.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return ToQt(CString(Text(m_entries[static_cast<size_t>(index.row())])));
    }

    int Count() const { return static_cast<int>(m_entries.size()); }
    std::string_view TextAt(int row) const { return Text(m_entries[static_cast<size_t>(row)]); }

    // Inserts at `row` (0..Count()); false when the list has no more room.
    bool Insert(int row, std::string_view text)
    {
        Entry entry;
        // The text is stored before the insertion is announced, so a full list returns false with
        // no beginInsertRows left open.
        if (!Store(text, entry))
            return false;
        beginInsertRows(QModelIndex(), row, row);
        m_entries.insert(m_entries.begin() + row, entry);
        endInsertRows();
        return true;
    }

    // Keeps an entry for the end of the list, shown with the others held back at Flush.
    bool Hold(std::string_view text)
    {
        Entry entry;
        if (!Store(text, entry))
            return false;
        // No signal goes out: the view does not know of held entries until Flush, which is what
        // makes a long fill cheap.
        m_held.push_back(entry);
        return true;
    }
    int HeldCount() const { return static_cast<int>(m_held.size()); }
    void ReserveHeld(int count, size_t bytes)
    {
        m_held.reserve(m_held.size() + static_cast<size_t>(count));
        m_text.reserve(m_text.size() + bytes);
    }

    // The entries held back go in as one insertion.
    void Flush()
    {
        if (m_held.empty())
            return;
        // With 3 entries in the list and 2 held, the new rows are 3 to 4. The signals need the
        // range before the entries move.
        const int first = Count();
        beginInsertRows(QModelIndex(), first, first + HeldCount() - 1);
        // An empty list takes over the held vector whole, with the room reserved for it; otherwise
        // the held entries are appended and their memory is given back.
        if (m_entries.empty()) {
            m_entries.swap(m_held);
        } else {
            m_entries.insert(m_entries.end(), m_held.begin(), m_held.end());
            std::vector<Entry>().swap(m_held);
        }
        endInsertRows();
    }

    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        // The length must be taken off the live bytes before the entry is erased. The text itself
        // stays in m_text as dead bytes until Store finds it worth compacting.
        m_live -= m_entries[static_cast<size_t>(row)].length;
        m_entries.erase(m_entries.begin() + row);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        // Swapping with empty containers gives the memory back, where clear() could keep the
        // capacity of a huge list. Entries still held back are dropped as well.
        std::vector<Entry>().swap(m_entries);
        std::vector<Entry>().swap(m_held);
        std::string().swap(m_text);
        m_live = 0;
        endResetModel();
    }

private:
    // Offset and length are 32 bits wide to keep an entry small, which is why Store keeps m_text
    // within UINT32_MAX bytes.
    struct Entry {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    // The view points into m_text, so it holds only until the text is next appended to, compacted
    // or cleared.
    std::string_view Text(const Entry& e) const { return std::string_view(m_text).substr(e.offset, e.length); }

    bool Store(std::string_view text, Entry& entry)
    {
        // Row numbers are int throughout, so listed and held entries together may not exceed
        // INT_MAX.
        if (m_entries.size() + m_held.size() >= static_cast<size_t>(INT_MAX) || text.size() > UINT32_MAX)
            return false;
        // Compacts once the dead bytes exceed both the live ones and 65536. With 50000 live bytes,
        // 70000 dead ones trigger it and 60000 do not. Waiting until the dead outweigh the live
        // spreads the cost of copying over many deletions.
        if (m_text.size() - m_live > std::max<size_t>(m_live, 1 << 16))
            Compact();
        // Checked after compaction, which may just have made the room. The offset taken below is
        // the old end of the text, so it must be read before the append.
        if (m_text.size() + text.size() > UINT32_MAX)
            return false;
        entry.offset = static_cast<std::uint32_t>(m_text.size());
        entry.length = static_cast<std::uint32_t>(text.size());
        m_text.append(text);
        m_live += text.size();
        return true;
    }

    // Drops the texts of deleted entries.
    void Compact()
    {
        std::string text;
        text.reserve(m_live);
        // Held entries have offsets into the same string, so both lists must be rewritten
        // together. Each old text is read from m_text, which stays untouched until the swap at the
        // end, and lengths do not change.
        for (std::vector<Entry>* list : {&m_entries, &m_held}) {
            for (Entry& e : *list) {
                const std::string_view old = Text(e);
                e.offset = static_cast<std::uint32_t>(text.size());
                text.append(old);
            }
        }
        m_text.swap(text);
    }

    std::vector<Entry> m_entries;
    std::vector<Entry> m_held;  // added while drawing is held back, not in the list yet
    std::string m_text;
    size_t m_live = 0;  // bytes of m_text that entries use
};

// The view: row r lies at (r - top row) times the row height, where the top row is the vertical
// scroll bar's value; nothing is laid out in advance, so a change of the list costs no more than
// the rows it repaints. In a single-selection list a user's click or key moves the selection but
// never takes it away, as Ctrl+click or a click below the entries would.
class ListBoxView : public QListView {
public:
    explicit ListBoxView(QWidget* parent) : QListView(parent), m_model(new ListBoxModel(this))
    {
        setUniformItemSizes(true);
        setVerticalScrollMode(ScrollPerItem);
        setHorizontalScrollMode(ScrollPerPixel);
        setItemDelegate(new QStyledItemDelegate(this));
        setModel(m_model);
        // Scroll ranges depend on the new count, so they are set on rowsRemoved, when the rows are
        // really gone; rowsAboutToBeRemoved comes too early for that.
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { Relayout(); });
    }

    ListBoxModel* Model() const { return m_model; }

    // The width in pixels the entries are laid out in, which the list scrolls over sideways
    // when it is wider than the list; 0: as wide as the list.
    void SetExtent(int extent)
    {
        m_extent = std::max(extent, 0);
        Relayout();
    }

    QRect visualRect(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.model() != m_model)
            return {};
        return RowRect(index.row());
    }

    QModelIndex indexAt(const QPoint& point) const override
    {
        // Points right of the laid-out width hit nothing, even where a row's y would match.
        if (point.y() < 0 || point.x() < 0 || point.x() >= RowWidth() - horizontalOffset())
            return {};
        // With top row 10 and rows 20 pixels high, y = 45 gives 10 + 2 = row 12. A point below the
        // last entry gives an invalid index.
        const long long row = TopRow() + point.y() / RowHeight();
        return row < m_model->Count() ? m_model->index(static_cast<int>(row), 0) : QModelIndex();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        if (!index.isValid())
            return;
        const int row = index.row(), top = TopRow(), shown = VisibleRows();
        int newTop = top;
        switch (hint) {
        case PositionAtTop: newTop = row; break;
        case PositionAtBottom: newTop = row - shown + 1; break;
        case PositionAtCenter: newTop = row - shown / 2; break;
        // Scrolls no further than needed. With rows 10 to 14 in sight (top 10, shown 5), row 17
        // gives a new top of 17 - 5 + 1 = 13, and a row already in sight leaves the top alone.
        case EnsureVisible:
            if (row < top)
                newTop = row;
            else if (row >= top + shown)
                newTop = row - shown + 1;
            break;
        }
        // The scroll bar limits the value to its range, so a negative top, as from centring row 1,
        // becomes 0.
        verticalScrollBar()->setValue(newTop);
    }

    // Passes over QListView's own layout, which would visit the items one by one; positions here
    // are computed from the row number.
    void doItemsLayout() override { QAbstractItemView::doItemsLayout(); }

    void selectAll() override
    {
        // One range covers the whole list, so no index is made per row.
        if (selectionMode() != SingleSelection && selectionMode() != NoSelection && m_model->Count() > 0)
            selectionModel()->select(QItemSelection(m_model->index(0, 0), m_model->index(m_model->Count() - 1, 0)),
                                     QItemSelectionModel::ClearAndSelect);
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
        // NoUpdate leaves the selection as it stands; an invalid index means that no entry lies
        // under the event.
        if (selectionMode() == SingleSelection && (!index.isValid() || (flags & QItemSelectionModel::Deselect)))
            return QItemSelectionModel::NoUpdate;
        return flags;
    }

    void updateGeometries() override
    {
        const int rows = m_model->Count(), shown = VisibleRows();
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setPageStep(shown);
        // The value is a row number, not pixels: 100 entries with 8 shown give 0 to 92, and a list
        // that fits gives 0 to 0. When entries go, setRange also pulls a top row that is now too
        // large back into range.
        verticalScrollBar()->setRange(0, std::max(0, rows - shown));
        const int width = viewport()->width();
        horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
        horizontalScrollBar()->setPageStep(width);
        // An extent of 500 in a viewport 300 wide scrolls over 0 to 200; an extent of 0 leaves
        // nothing to scroll.
        horizontalScrollBar()->setRange(0, std::max(0, m_extent - width));
        // Goes past QListView's version, which would set the ranges again from the layout this
        // view does not make.
        QAbstractItemView::updateGeometries();
    }

    int horizontalOffset() const override { return horizontalScrollBar()->value(); }
    int verticalOffset() const override { return TopRow() * RowHeight(); }

    // The vertical bar moves in rows, while the toolkit expects pixels: 3 rows of 20 pixels are
    // passed on as 60.
    void scrollContentsBy(int dx, int dy) override { QAbstractItemView::scrollContentsBy(dx, dy * RowHeight()); }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override
    {
        const int rows = m_model->Count();
        if (rows == 0)
            return {};
        const QModelIndex current = currentIndex();
        // Without a current entry, whichever key was pressed leads to the first row.
        if (!current.isValid())
            return m_model->index(0, 0);
        int row = current.row();
        switch (action) {
        case MoveUp:
        case MovePrevious: row -= 1; break;
        case MoveDown:
        case MoveNext: row += 1; break;
        // A page is one row less than is shown, so one row stays in sight as a landmark; the
        // minimum of 1 keeps the key working in a list one row high.
        case MovePageUp: row -= std::max(1, VisibleRows() - 1); break;
        case MovePageDown: row += std::max(1, VisibleRows() - 1); break;
        case MoveHome: row = 0; break;
        case MoveEnd: row = rows - 1; break;
        case MoveLeft:
        case MoveRight: break;
        }
        // Moves stop at the ends and do not wrap: page up from row 2 with 10 rows shown gives 2 -
        // 9 = -7, which becomes row 0.
        return m_model->index(std::clamp(row, 0, rows - 1), 0);
    }

    // The rows the rectangle (in viewport pixels, however it is drawn) touches.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override
    {
        const QRect r = rect.normalized();
        const auto rowAt = [this](int y) {
            const int h = RowHeight();
            // Rounds down for points above the viewport too: with rows of 20 pixels, y = -1 and y
            // = -20 are both one row above the top, and y = -21 is two. Plain division would put y
            // = -1 in the top row.
            return static_cast<long long>(TopRow()) + (y >= 0 ? y / h : -((-y + h - 1) / h));
        };
        const long long first = std::max(0LL, rowAt(r.top()));
        const long long last = std::min<long long>(m_model->Count() - 1, rowAt(r.bottom()));
        QItemSelection selection;
        // A rectangle that touches no entry leaves the selection empty, yet the command still
        // runs, so one that clears does clear.
        if (first <= last)
            selection.select(m_model->index(static_cast<int>(first), 0), m_model->index(static_cast<int>(last), 0));
        selectionModel()->select(selection, command);
    }

    QRegion visualRegionForSelection(const QItemSelection& selection) const override
    {
        // The bottom is one row past the full ones, which takes in an entry cut off by the lower
        // edge. Parts of the ranges out of sight are skipped, so a selection of a million rows
        // costs no more than a screenful.
        const int top = TopRow(), bottom = top + VisibleRows();
        QRegion region;
        for (const QItemSelectionRange& range : selection) {
            const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
            if (first <= last)
                region += RowRect(first).united(RowRect(last));
        }
        return region;
    }

    void paintEvent(QPaintEvent* e) override
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QPainter painter(viewport());
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QStyle::State state = option.state;
        const int h = RowHeight();
        // Paints only the rows the exposed rectangle touches: with top row 10 and rows of 20
        // pixels, a rectangle from y = 45 to 85 gives rows 12 to 14.
        const int first = TopRow() + std::max(0, e->rect().top()) / h;
        const int last = std::min(m_model->Count() - 1, TopRow() + std::max(0, e->rect().bottom()) / h);
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row, 0);
            option.rect = RowRect(row);
            // The option is shared by all rows, so the state starts afresh each time; otherwise
            // the selected and focus flags would carry over to the rows below.
            option.state = state;
            if (selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focus && index == current)
                option.state |= QStyle::State_HasFocus;
            option.palette.setCurrentColorGroup(isEnabled() ? QPalette::Normal : QPalette::Disabled);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractItemView::resizeEvent(e);
        // The number of rows shown follows the viewport's height, so page step and ranges must be
        // set again.
        updateGeometries();
    }

    void changeEvent(QEvent* e) override
    {
        // Forgets the measured height before the base class reacts, so that whatever it asks for
        // is computed with the new font or style.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_rowHeight = 0;
        QListView::changeEvent(e);
    }

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override
    {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }

    void rowsInserted(const QModelIndex& parent, int start, int end) override
    {
        QAbstractItemView::rowsInserted(parent, start, end);
        // By now the model holds the new rows, so the scroll range grows to take them in.
        Relayout();
    }

    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override
    {
        // The rows are still in the model here; the ranges follow on rowsRemoved, connected in the
        // constructor.
        QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    }

    // Screen readers hear of the entry that took the focus or the selection by its row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(current.row());
            QAccessible::updateAccessibility(&event);
        }
        QAbstractItemView::currentChanged(current, previous);
    }

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (QAccessible::isActive()) {
            for (const auto& [ranges, type] : {std::pair{&selected, QAccessible::SelectionAdd},
                                               std::pair{&deselected, QAccessible::SelectionRemove}}) {
                if (ranges->isEmpty())
                    continue;
                QAccessibleEvent event(this, type);
                // Only the first row of the first range is announced: selecting rows 3 to 9 in one
                // go reports row 3.
                event.setChild(ranges->first().top());
                QAccessible::updateAccessibility(&event);
            }
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    // The height all rows share, measured on the first entry and kept until the font or style
    // changes. It is at least 1, because other methods divide by it.
    int RowHeight() const
    {
        if (m_rowHeight > 0)
            return m_rowHeight;
        // An empty list has no entry to measure, so the font's height stands in and is not kept;
        // the first entry added is then measured properly.
        if (m_model->Count() == 0)
            return std::max(1, fontMetrics().height());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_rowHeight = std::max(1, itemDelegate()->sizeHint(option, m_model->index(0, 0)).height());
        return m_rowHeight;
    }
    int TopRow() const { return verticalScrollBar()->value(); }
    // Counts full rows only: 205 pixels with rows of 20 give 10. A viewport lower than one row
    // still counts as showing one.
    int VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }
    int RowWidth() const { return std::max(m_extent, viewport()->width()); }
    QRect RowRect(int row) const
    {
        const long long y = static_cast<long long>(row - TopRow()) * RowHeight();
        // Far rows would overflow the toolkit's int coordinates, so y is held within 16777216
        // either way: row 1000000 at 20 pixels would lie at 20000000. Rows that far off are out of
        // sight, so their exact place does not matter.
        const int clamped = static_cast<int>(std::clamp<long long>(y, -(1 << 24), 1 << 24));
        return {-horizontalOffset(), clamped, RowWidth(), RowHeight()};
    }

    // Brings the scroll bars in line with the count and the extent, then repaints. No positions
    // are stored, so there is nothing else to update.
    void Relayout()
    {
        updateGeometries();
        viewport()->update();
    }

    ListBoxModel* m_model;
    int m_extent = 0;
    // 0 until measured; mutable because the const RowHeight fills it in on first use.
    mutable int m_rowHeight = 0;
};

// Sorted, disjoint row ranges of the selection (a selection may hold overlapping ranges).
std::vector<std::pair<int, int>> SelectedRuns(const QItemSelectionModel* selection)
{
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : selection->selection())
        runs.emplace_back(range.top(), range.bottom());
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        // Sorting by first row lets one pass join what overlaps or adjoins: 2-5, 4-8, 9-9 and
        // 12-12 become 2-9 and 12-12. Counting the raw ranges would count rows 4 and 5 twice.
        if (!merged.empty() && run.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    return merged;
}

// Answers the list box messages by changing or asking the view's model and selection. Messages
// share one path: mark the change as the program's, hold an added entry back if drawing is off,
// otherwise bring held entries in, then act on the message with a count that is up to date.
struct ListBoxHandle : HWND__ {
    ListBoxHandle() : HWND__(WindowKind::ListBox) {}
    ListBoxView* View() const { return dynamic_cast<ListBoxView*>(widget.data()); }
    bool Multiple() const { return (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        ListBoxView* view = View();
        // The widget pointer turns null when the toolkit deletes the widget, and the handle may
        // still get messages then.
        if (!view)
            return LB_ERR;
        ListBoxModel* model = view->Model();
        QItemSelectionModel* selection = view->selectionModel();
        const int index = static_cast<int>(wParam);
        const char* text = reinterpret_cast<const char*>(lParam);
        // The program's changes are not the user's: they send no LBN_SELCHANGE.
        const bool wasQuiet = m_quiet;
        m_quiet = true;
        // Puts the flag back on every return below. It restores the earlier value and not false,
        // so a nested call does not end the quiet of the outer one.
        struct Restore {
            bool& flag;
            bool was;
            ~Restore() { flag = was; }
        } restore{m_quiet, wasQuiet};

        if (message == LB_ADDSTRING && !m_redraw) {
            if (!model->Hold(text ? text : ""))
                return LB_ERRSPACE;
            // The index the entry will have after Flush: with 10 in the list and 3 held, this one
            // included, it is 12. Flush appends in the order held, so the number stays right.
            return model->Count() + model->HeldCount() - 1;
        }
        // Any other message first brings in the held entries, so counts and indexes below include
        // them. A fill mixed with queries therefore goes in piece by piece and loses the gain.
        model->Flush();
        const int count = model->Count();
        switch (message) {
        case LB_INITSTORAGE:
            // The room goes to a fill held back.
            model->ReserveHeld(std::max(index, 0), static_cast<size_t>(lParam));
            return count + std::max(index, 0);
        case WM_SETREDRAW:
            // The Flush above has already run, so when drawing is turned on again the held entries
            // are in the list before the view repaints.
            m_redraw = wParam != 0;
            view->setUpdatesEnabled(m_redraw);
            return 0;
        case LB_ADDSTRING:
            return model->Insert(count, text ? text : "") ? count : LB_ERRSPACE;
        case LB_INSERTSTRING: {
            // -1 and any other index out of range mean the end: in a list of 5, both -1 and 9
            // insert at 5.
            const int at = index < 0 || index > count ? count : index;
            return model->Insert(at, text ? text : "") ? at : LB_ERRSPACE;
        }
        case LB_DELETESTRING:
            if (index < 0 || index >= count)
                return LB_ERR;
            // The view would move its current entry on and, in a single-selection list, select
            // it; the list box selects nothing in place of a deleted entry.
            if (view->currentIndex().row() == index)
                selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            model->Remove(index);
            // The answer is the number of entries left, not the deleted index.
            return count - 1;
        case LB_SETHORIZONTALEXTENT:
            view->SetExtent(index);
            return 0;
        case LB_RESETCONTENT:
            model->Clear();
            return 0;
        case LB_GETCOUNT:
            return count;
        case LB_GETCURSEL:
            // A multiple-selection list reports the entry with the focus, selected or not. A
            // single-selection list goes by the selection, as an entry can be current without
            // being selected.
            if (Multiple())
                return view->currentIndex().isValid() ? view->currentIndex().row() : LB_ERR;
            return selection->selection().isEmpty() ? LB_ERR : selection->selection().first().top();
        case LB_SETCURSEL:
            if (Multiple())
                return LB_ERR;
            // An index of -1 is the way to clear the selection; as on Windows the answer is LB_ERR
            // even though that worked.
            if (index < 0 || index >= count) {
                selection->clearSelection();
                selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                return LB_ERR;
            }
            selection->setCurrentIndex(model->index(index, 0), QItemSelectionModel::ClearAndSelect);
            view->scrollTo(model->index(index, 0));
            return index;
        case LB_GETSEL:
            if (index < 0 || index >= count)
                return LB_ERR;
            return selection->isSelected(model->index(index, 0)) ? 1 : 0;
        case LB_SETSEL: {
            if (!Multiple())
                return LB_ERR;
            // Here wParam is the new state and lParam the entry, with -1 for all entries, unlike
            // most messages, where wParam is the index.
            const int which = static_cast<int>(lParam);
            const auto command = wParam != 0 ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
            if (which == -1) {
                if (count > 0)
                    selection->select(QItemSelection(model->index(0, 0), model->index(count - 1, 0)), command);
                return 0;
            }
            if (which < 0 || which >= count)
                return LB_ERR;
            selection->select(model->index(which, 0), command);
            return 0;
        }
        case LB_GETSELCOUNT: {
            if (!Multiple())
                return LB_ERR;
            // Added up by runs, not rows: 2-9 and 12-12 give 8 + 1 = 9, at a cost that does not
            // grow with the rows selected.
            LRESULT n = 0;
            for (const auto& [first, last] : SelectedRuns(selection))
                n += last - first + 1;
            return n;
        }
        case LB_GETSELITEMS: {
            if (!Multiple())
                return LB_ERR;
            int* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            for (const auto& [first, last] : SelectedRuns(selection)) {
                // wParam is the number of ints the caller's array holds; filling stops there, and
                // the rows come out in ascending order.
                for (int row = first; row <= last && n < index; ++row)
                    out[n++] = row;
            }
            return n;
        }
        case LB_GETTOPINDEX:
            return view->verticalScrollBar()->value();
        case LB_SETTOPINDEX:
            // max(count, 1) lets an empty list accept index 0.
            if (index < 0 || index >= std::max(count, 1))
                return LB_ERR;
            // The scroll bar's range still applies: with 100 entries and 8 shown, index 95 ends up
            // as top row 92.
            view->verticalScrollBar()->setValue(index);
            return 0;
        case LB_GETTEXTLEN:
            if (index < 0 || index >= count)
                return LB_ERR;
            // The length is in bytes of UTF-8 and leaves out the closing zero.
            return static_cast<LRESULT>(model->TextAt(index).size());
        case LB_GETTEXT: {
            if (index < 0 || index >= count)
                return LB_ERR;
            const std::string_view entry = model->TextAt(index);
            // The caller's buffer must hold the length from LB_GETTEXTLEN plus one byte. The entry
            // is a slice of the shared string with no zero of its own, so one is added after the
            // copy.
            std::memcpy(reinterpret_cast<char*>(lParam), entry.data(), entry.size());
            reinterpret_cast<char*>(lParam)[entry.size()] = '\0';
            return static_cast<LRESULT>(entry.size());
        }
        default:
            return 0;
        }
    }

    // False between WM_SETREDRAW with 0 and the next one with another value; LB_ADDSTRING holds
    // entries back meanwhile.
    bool m_redraw = true;
    bool m_quiet = false;  // the program is changing the list
};

} // namespace

QWidget* CreateListBox(HWND& handle, QWidget* client, const ControlTemplate& ctl)
{
    // The handle's widget pointer is not set here, and ClassProc answers LB_ERR until it is.
    auto* h = new ListBoxHandle;
    handle = h;
    auto* list = new ListBoxView(client);
    // The extended style wins when a template gives both.
    list->setSelectionMode((ctl.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                           : (ctl.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                           : QAbstractItemView::SingleSelection);
    // The view's constructor set the model, and with it this selection model; setting another
    // model later would replace it and leave this connection behind. Changes made by ClassProc are
    // passed over through m_quiet.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [h] {
        if (!h->m_quiet)
            NotifyParent(h, LBN_SELCHANGE);
    });
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [h] { NotifyParent(h, LBN_DBLCLK); });
    list->setFocusPolicy((ctl.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return list;
}

} // namespace platform
