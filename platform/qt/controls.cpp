// The control window classes: buttons, edits and statics on Qt widgets; list boxes are in listbox.cpp.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextDocument>

#include <climits>
#include <vector>

#include "platform/qt/handles.h"
#include "platform/qt/listbox.h"
#include "platform/qt/ownerdraw.h"

namespace platform {

namespace {

struct ButtonHandle : HWND__ {
    ButtonHandle() : HWND__(WindowKind::Button) {}

    UINT Type() const { return style & BS_TYPEMASK; }
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(widget.data()); }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (IsTextMessage(message)) {
            const LRESULT result = TextMessage(message, wParam, lParam, m_caption);
            if (message == WM_SETTEXT) {
                if (auto* group = qobject_cast<QGroupBox*>(widget))
                    group->setTitle(ToQt(m_caption));
                else if (Button() && Type() != BS_OWNERDRAW)
                    Button()->setText(ToQt(m_caption));
            }
            return result;
        }
        switch (message) {
        case BM_GETCHECK:
            return Button() && Button()->isCheckable() && Button()->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (Button() && Button()->isCheckable()) {
                // An exclusive group refuses to uncheck its checked button; step outside it.
                QButtonGroup* group = Button()->group();
                if (group && wParam == BST_UNCHECKED)
                    group->setExclusive(false);
                Button()->setChecked(wParam == BST_CHECKED);
                if (group && wParam == BST_UNCHECKED)
                    group->setExclusive(true);
            }
            return 0;
        case BM_GETSTATE: {
            LRESULT state = 0;
            if (Button() && Button()->isDown())
                state |= BST_PUSHED;
            if (Button() && Button()->isCheckable() && Button()->isChecked())
                state |= BST_CHECKED;
            if (widget && widget->hasFocus())
                state |= BST_FOCUS;
            return state;
        }
        default:
            return 0;
        }
    }

    CString m_caption;  // also of an owner-drawn button, which shows a picture instead
};

// A check box or radio button takes a click anywhere in its rectangle, not only on its mark and
// its text.
template <class Base>
class WholeButton : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A multi-line edit without ES_WANTRETURN leaves Enter to the dialog, as a dialog expects.
class MultiLineEdit : public QPlainTextEdit {
public:
    explicit MultiLineEdit(QWidget* parent, bool wantReturn) : QPlainTextEdit(parent), m_wantReturn(wantReturn) {}
    int limit = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !m_wantReturn && !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        // Ctrl+Enter breaks the line in any multi-line edit; Qt's own edit ignores it.
        if (enter && (e->modifiers() & Qt::ControlModifier)) {
            if (!isReadOnly())
                insertPlainText(QStringLiteral("\n"));
            return;
        }
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            e->ignore();  // Tab moves the focus, as in any dialog
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    bool m_wantReturn;
};

// A multi-line edit's text is laid out in its own direction: Hebrew or Arabic reads from the
// right and stands against the right edge, Latin against the left. The toolkit orders the
// characters by itself but leaves a plain text edit's lines aligned left.
void FollowTextDirection(QPlainTextEdit* edit)
{
    const bool rightToLeft = edit->document()->toRawText().isRightToLeft();
    QTextOption option = edit->document()->defaultTextOption();
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (option.textDirection() == direction)
        return;
    option.setTextDirection(direction);
    option.setAlignment(rightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute);
    edit->document()->setDefaultTextOption(option);
}

// A multi-line edit's document breaks a line at CR LF only. A lone CR or LF stays on its line,
// shown as its control picture, and comes back as the byte it was; everything else, the
// no-break space among it, comes back as it went in.
constexpr QChar kLoneCr(0x240D);
constexpr QChar kLoneLf(0x240A);

QString DocumentText(const CString& text)
{
    const QString in = ToQt(text);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') {
            out += u'\n';
            ++i;
        } else {
            out += in[i] == u'\r' ? kLoneCr : in[i] == u'\n' ? kLoneLf : in[i];
        }
    }
    return out;
}

// The document's text with its line breaks as "\n"; unlike toPlainText, it keeps U+00A0.
QString DocumentString(const QPlainTextEdit* edit)
{
    QString raw = edit->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');  // Shift+Enter's break
    return raw;
}

CString EditText(const QString& document)
{
    QString out;
    out.reserve(document.size() + document.count(u'\n'));
    for (const QChar c : document)
        out += c == u'\n' ? QStringLiteral("\r\n") : c == kLoneCr ? QString(u'\r') : c == kLoneLf ? QString(u'\n') : QString(c);
    return FromQt(out);
}

struct EditHandle : HWND__ {
    EditHandle() : HWND__(WindowKind::Edit) {}

    bool MultiLine() const { return (style & ES_MULTILINE) != 0; }
    QLineEdit* Line() const { return qobject_cast<QLineEdit*>(widget.data()); }
    MultiLineEdit* Multi() const { return dynamic_cast<MultiLineEdit*>(widget.data()); }

    CString Text() const
    {
        if (Line())
            return FromQt(Line()->text());
        return Multi() ? EditText(DocumentString(Multi())) : CString();
    }

    void SetText(CString text)
    {
        const bool was = m_programChange;
        m_programChange = true;
        if (Line()) {
            const QString qtext = ToQt(text);
            Line()->setMaxLength(std::max<int>(Line()->maxLength(), qtext.size()));
            Line()->setText(qtext);
            FitLineLimit();
            // The caret at the start, as after the platform's own WM_SETTEXT: a long text shows
            // its beginning, not its end.
            Line()->setCursorPosition(0);
        } else if (Multi()) {
            Multi()->setPlainText(DocumentText(text));
        }
        m_programChange = was;
    }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (IsTextMessage(message)) {
            CString text = Text();
            const LRESULT r = TextMessage(message, wParam, lParam, text);
            if (message == WM_SETTEXT) {
                SetText(text);
                modified = false;  // the program's text is no change of the user's
            }
            return r;
        }
        switch (message) {
        case EM_GETMODIFY:
            return modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified = wParam != 0;
            return 0;
        case EM_LIMITTEXT: {
            const int limit = wParam == 0 || wParam > INT_MAX ? 0 : static_cast<int>(wParam);
            lineLimit = limit;
            FitLineLimit();
            if (Multi())
                Multi()->limit = limit;
            return 0;
        }
        case EM_SETSEL: {
            const int start = static_cast<int>(wParam);
            const int end = static_cast<int>(lParam);
            if (Line()) {
                if (start < 0)
                    Line()->deselect();
                else
                    Line()->setSelection(start, (end < 0 ? Line()->text().size() : end) - start);
            } else if (Multi()) {
                QTextCursor c = Multi()->textCursor();
                const int len = DocumentString(Multi()).size();
                c.setPosition(std::clamp(start, 0, len));
                c.setPosition(end < 0 ? len : std::clamp(end, 0, len), QTextCursor::KeepAnchor);
                Multi()->setTextCursor(c);
            }
            return 0;
        }
        case EM_SETREADONLY:
            if (Line())
                Line()->setReadOnly(wParam != 0);
            else if (Multi())
                Multi()->setReadOnly(wParam != 0);
            return TRUE;
        default:
            return 0;
        }
    }

    // The keyboard stops at the limit; the program's own text may run past it.
    void FitLineLimit()
    {
        QLineEdit* line = Line();
        const int length = line ? std::max<int>(lineLimit == 0 ? 32767 : lineLimit, line->text().size()) : 0;
        if (!line || line->maxLength() == length)
            return;
        // The toolkit puts the caret at the end with a new limit; it stays where it was.
        const int cursor = line->cursorPosition(), start = line->selectionStart(), selected = line->selectionLength();
        line->setMaxLength(length);
        if (selected > 0)
            line->setSelection(cursor == start ? start + selected : start, cursor == start ? -selected : selected);
        else
            line->setCursorPosition(cursor);
    }

    // The text of a multi-line edit changed, by the user unless the program is setting it. Past
    // the limit, only as much of what was typed or pasted goes in as there is room for, at the
    // caret; the rest of the text stays as it was.
    void UserEdited()
    {
        const QString now = Multi() ? DocumentString(Multi()) : QString();
        if (!m_programChange && Multi()) {
            modified = true;
            const qsizetype room = std::max<qsizetype>(Multi()->limit, m_lastText.size());
            if (Multi()->limit > 0 && now.size() > room) {
                // The inserted part lies between what the text still shares with its start and its end.
                qsizetype head = 0, tail = 0;
                while (head < m_lastText.size() && head < now.size() && m_lastText[head] == now[head])
                    ++head;
                while (tail < m_lastText.size() - head && tail < now.size() - head &&
                       m_lastText[m_lastText.size() - 1 - tail] == now[now.size() - 1 - tail])
                    ++tail;
                const qsizetype inserted = now.size() - head - tail;
                const qsizetype kept = std::max<qsizetype>(0, inserted - (now.size() - room));
                m_programChange = true;
                Multi()->setPlainText(now.left(head + kept) + now.right(tail));
                QTextCursor c = Multi()->textCursor();
                c.setPosition(static_cast<int>(head + kept));
                Multi()->setTextCursor(c);
                m_programChange = false;
            }
        }
        m_lastText = Multi() ? DocumentString(Multi()) : QString();
    }

    bool modified = false;
    bool m_programChange = false;
    int lineLimit = 0;     // EM_LIMITTEXT of a single-line edit, 0: none
    QString m_lastText;    // a multi-line edit's text before the change now reported
};

struct StaticHandle : HWND__ {
    StaticHandle() : HWND__(WindowKind::Static) {}
    QLabel* Label() const { return qobject_cast<QLabel*>(widget.data()); }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!IsTextMessage(message))
            return 0;
        CString text = Label() ? FromQt(Label()->text()) : CString();
        const LRESULT r = TextMessage(message, wParam, lParam, text);
        if (message == WM_SETTEXT && Label() && (style & 0xF) != SS_ICON) {
            Label()->setText(ToQt(text));
            for (const QPointer<QWidget>& named : m_names)
                if (named)
                    named->setAccessibleName(Label()->text());
        }
        return r;
    }

    // The control this label names for screen readers.
    void Names(QWidget* control)
    {
        m_names.push_back(control);
        control->setAccessibleName(Label() ? Label()->text() : QString());
        // A drop-down list gives its entry as its name on this platform; screen readers find
        // its label through the label's buddy.
        if (Label() && qobject_cast<QComboBox*>(control))
            Label()->setBuddy(control);
    }

    std::vector<QPointer<QWidget>> m_names;
};

// Radio buttons are exclusive within their group: from a WS_GROUP button up to the next one.
QButtonGroup* GroupFor(HWND dialog, QWidget* client, const ControlTemplate& ctl)
{
    const QString key = QStringLiteral("tumo.radiogroup");
    auto* group = client->property(key.toUtf8()).value<QButtonGroup*>();
    if (!group || (ctl.style & WS_GROUP)) {
        group = new QButtonGroup(client);
        client->setProperty(key.toUtf8(), QVariant::fromValue(group));
    }
    (void)dialog;
    return group;
}

} // namespace

// A label stands beside a control when it is just above it with their left edges close, or just
// to its left on its line (its middle within the control's height); of two, the nearer names
// it. In dialog units, so that the rule does not depend on the font. A control that no label
// names takes the name of a check box just to its left, or else of the button just under it.
void NameByLabels(const std::vector<std::pair<HWND, const ControlTemplate*>>& controls)
{
    constexpr int kAboveGap = 6, kLeftEdges = 4, kBesideGap = 8;
    for (const auto& [control, c] : controls) {
        if (control->kind != WindowKind::Edit && control->kind != WindowKind::ListBox &&
            control->kind != WindowKind::ComboBox)
            continue;
        StaticHandle* nearest = nullptr;
        int nearestGap = INT_MAX;
        for (const auto& [other, l] : controls) {
            if (other->kind != WindowKind::Static || (l->style & 0xF) == SS_ICON)
                continue;
            const int below = c->y - (l->y + l->cy);  // from the label's bottom down to the control
            const int right = c->x - (l->x + l->cx);  // from the label's right edge to the control
            const int middle = l->y + l->cy / 2;
            int gap = INT_MAX;
            if (below >= -1 && below <= kAboveGap && std::abs(l->x - c->x) <= kLeftEdges)
                gap = below;
            else if (right >= -1 && right <= kBesideGap && middle >= c->y && middle <= c->y + c->cy)
                gap = right;
            if (gap < nearestGap) {
                nearestGap = gap;
                nearest = static_cast<StaticHandle*>(other);
            }
        }
        if (nearest && WidgetOf(control)) {
            nearest->Names(WidgetOf(control));
            continue;
        }
        // A field that a check box leads into on its line ("Hold while away after [5]") is
        // named by the check box.
        bool named = false;
        for (const auto& [other, b] : controls) {
            const UINT type = b->style & BS_TYPEMASK;
            if (other->kind != WindowKind::Button || (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX))
                continue;
            const int right = c->x - (b->x + b->cx);
            const int middle = b->y + b->cy / 2;
            auto* box = qobject_cast<QAbstractButton*>(WidgetOf(other));
            if (right >= -1 && right <= kBesideGap && middle >= c->y && middle <= c->y + c->cy && box && WidgetOf(control)) {
                WidgetOf(control)->setAccessibleName(box->text());
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // A field without a label is named by the button just under it that acts on it.
        for (const auto& [other, b] : controls) {
            const UINT type = b->style & BS_TYPEMASK;
            if (other->kind != WindowKind::Button || (type > BS_DEFPUSHBUTTON && type != BS_OWNERDRAW))
                continue;
            const int below = b->y - (c->y + c->cy);
            if (below >= -1 && below <= kAboveGap && b->x < c->x + c->cx && c->x < b->x + b->cx) {
                QWidget* button = WidgetOf(other);
                if (WidgetOf(control) && button) {
                    auto* push = qobject_cast<QAbstractButton*>(button);
                    const QString name = !button->accessibleName().isEmpty() ? button->accessibleName()
                                         : push                              ? push->text()
                                                                             : QString();
                    WidgetOf(control)->setAccessibleName(name);
                }
                break;
            }
        }
    }
}

HWND CreateControl(HWND dialog, QWidget* client, const ControlTemplate& ctl, double unitX, double unitY)
{
    HWND h = nullptr;
    QWidget* w = nullptr;
    int widen = 0;
    switch (ctl.kind) {
    case ControlClass::Button: {
        auto* b = new ButtonHandle;
        h = b;
        b->m_caption = ctl.text;
        const UINT type = ctl.style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
            w = new WholeButton<QCheckBox>(ToQt(ctl.text), client);
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            auto* r = new WholeButton<QRadioButton>(ToQt(ctl.text), client);
            GroupFor(dialog, client, ctl)->addButton(r);
            w = r;
        } else if (type == BS_GROUPBOX) {
            w = new QGroupBox(ToQt(ctl.text), client);
            // It lies over the controls in its frame, made before it; they take the mouse.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else if (type == BS_OWNERDRAW) {
            w = new OwnerDrawButton(client);
            // A picture button says what it does through its caption: "CLOSE" is "Close".
            const QString caption = ToQt(ctl.text);
            w->setAccessibleName(caption.left(1).toUpper() + caption.mid(1).toLower());
        } else {
            w = new QPushButton(ToQt(ctl.text), client);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QObject::connect(button, &QAbstractButton::clicked, button, [h] { NotifyParent(h, BN_CLICKED); });
            if (type != BS_OWNERDRAW)
                button->setFocusPolicy((ctl.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        }
        break;
    }
    case ControlClass::Edit: {
        auto* e = new EditHandle;
        h = e;
        if (ctl.style & ES_MULTILINE) {
            auto* m = new MultiLineEdit(client, (ctl.style & ES_WANTRETURN) != 0);
            m->setReadOnly(ctl.style & ES_READONLY);
            m->setLineWrapMode((ctl.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            m->setVerticalScrollBarPolicy((ctl.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
            m->setTabChangesFocus(true);
            // A line breaks between words, and where a word is wider than the line, or where the
            // script has no spaces (Chinese, Japanese), between any two characters.
            m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            FollowTextDirection(m);
            QObject::connect(m, &QPlainTextEdit::textChanged, m, [e, h, m] {
                FollowTextDirection(m);
                e->UserEdited();
                NotifyParent(h, EN_CHANGE);
            });
            w = m;
        } else {
            auto* l = new QLineEdit(ToQt(ctl.text), client);
            l->setReadOnly(ctl.style & ES_READONLY);
            l->setFrame((ctl.style & WS_BORDER) != 0);
            if (ctl.style & ES_NUMBER)
                l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), l));
            if (ctl.style & ES_CENTER)
                l->setAlignment(Qt::AlignHCenter);
            QObject::connect(l, &QLineEdit::textEdited, l, [e] {
                e->modified = true;
                e->FitLineLimit();
            });
            QObject::connect(l, &QLineEdit::textChanged, l, [h] { NotifyParent(h, EN_CHANGE); });
            w = l;
        }
        w->setFocusPolicy((ctl.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        break;
    }
    case ControlClass::Static: {
        h = new StaticHandle;
        auto* label = new QLabel(client);
        label->setTextFormat(Qt::PlainText);  // verse texts are shown as they are, never as markup
        if ((ctl.style & 0xF) == SS_ICON) {
            const QIcon icon = IconOf(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(ctl.iconId)));
            label->setPixmap(icon.pixmap(32, 32));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            label->setText(ToQt(ctl.text));
            label->setWordWrap(true);
            // A one-line caption that the desktop's font makes wider than the template's runs
            // on to the right rather than losing its end.
            const QFontMetrics metrics(client->font());
            const int width = metrics.horizontalAdvance(label->text());
            if (ctl.cy * unitY < 2 * metrics.height() && width > ctl.cx * unitX) {
                label->setWordWrap(false);
                widen = width + 2;
            }
            const UINT align = ctl.style & 0xF;
            label->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignTop);
        }
        w = label;
        break;
    }
    case ControlClass::ListBox:
        w = CreateListBox(h, client, ctl);
        break;
    case ControlClass::ComboBox:
        w = CreateComboBox(h, client, ctl);
        break;
    }
    h->id = ctl.id == IDC_STATIC ? 0xFFFF : ctl.id;
    h->style = ctl.style;
    h->parent = dialog;
    dialog->children.push_back(h);
    int height = static_cast<int>(ctl.cy * unitY + 0.5);
    // A drop-down list's height in the template is its open list's; closed it is one line.
    if (ctl.kind == ControlClass::ComboBox)
        height = std::min(height, w->sizeHint().height());
    w->setGeometry(static_cast<int>(ctl.x * unitX + 0.5), static_cast<int>(ctl.y * unitY + 0.5),
                   std::max(static_cast<int>(ctl.cx * unitX + 0.5), widen), height);
    // Mouse moves reach PreTranslateMessage whether or not a button is down, as on the
    // original platform.
    w->setMouseTracking(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->setMouseTracking(true);
    if (ctl.style & WS_DISABLED)
        w->setEnabled(false);
    w->setVisible((ctl.style & WS_VISIBLE) != 0);
    RegisterHandle(h, w);
    return h;
}

} // namespace platform
