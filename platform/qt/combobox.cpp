// The drop-down list: a QComboBox that is not editable, its entries the program's texts.
#include <QComboBox>

#include <cstring>

#include "platform/qt/listbox.h"

namespace platform {

namespace {

struct ComboBoxHandle : HWND__ {
    ComboBoxHandle() : HWND__(WindowKind::ComboBox) {}
    // Null when there is no widget or it is not a QComboBox; ClassProc then answers CB_ERR.
    QComboBox* Box() const { return qobject_cast<QComboBox*>(widget.data()); }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        QComboBox* box = Box();
        if (!box)
            return CB_ERR;
        // The cast turns a WPARAM made from -1 back into -1, which fails the range check.
        const int index = static_cast<int>(wParam);
        const bool inRange = index >= 0 && index < box->count();
        switch (message) {
        case CB_ADDSTRING:
            box->addItem(ToQt(reinterpret_cast<const char*>(lParam)));
            return box->count() - 1;
        case CB_GETCOUNT: return box->count();
        case CB_GETCURSEL: return box->currentIndex();
        case CB_SETCURSEL:
            // The program's choice is not the user's: no CBN_SELCHANGE.
            m_quiet = true;
            // An index out of range clears the selection and yields CB_ERR, so -1 does too
            // although it did its work.
            box->setCurrentIndex(inRange ? index : -1);
            m_quiet = false;
            return inRange ? index : CB_ERR;
        // Measured on the converted text, the same that CB_GETLBTEXT copies, without the
        // terminator.
        case CB_GETLBTEXTLEN:
            return inRange ? static_cast<LRESULT>(FromQt(box->itemText(index)).GetLength()) : CB_ERR;
        case CB_GETLBTEXT: {
            if (!inRange)
                return CB_ERR;
            const CString text = FromQt(box->itemText(index));
            // The terminator is copied too: the caller's buffer must hold the reported length plus
            // one, 5 bytes for "Open".
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
            return text.GetLength();
        }
        case CB_RESETCONTENT:
            // Clearing drops the current index to -1, which would otherwise notify the parent.
            m_quiet = true;
            box->clear();
            m_quiet = false;
            return 0;
        default: return HWND__::ClassProc(message, wParam, lParam);
        }
    }

    // True only while ClassProc itself changes the selection; Qt emits the signal inside that
    // call, so the handler sees it.
    bool m_quiet = false;
};

} // namespace

QWidget* CreateComboBox(HWND& handle, QWidget* client, const ControlTemplate& ctl)
{
    auto* h = new ComboBoxHandle;
    handle = h;
    auto* box = new QComboBox(client);
    box->setEditable(false);
    box->setFocusPolicy((ctl.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // With box as context the connection ends when the box is destroyed.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [h](int) {
        if (!h->m_quiet)
            NotifyParent(h, CBN_SELCHANGE);
    });
    return box;
}

} // namespace platform
