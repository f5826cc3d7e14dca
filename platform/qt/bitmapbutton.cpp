/*
 * Turns BMP resources into pixmaps and shows them as the face of a button. AutoLoad attaches to
 * the control, derives two resource names from its caption, loads both pictures and fits the
 * widget to the first; DrawItem then chooses between them on each paint. Each CBitmap owns its
 * pixmap through m_hObject, which is null while nothing is loaded.
 */
#include "platform/bitmapbutton.h"

#include <QImage>
#include <QPixmap>

#include "platform/qt/handles.h"
#include "platform/qt/ownerdraw.h"

struct HBITMAP__ {
    QPixmap pixmap;
};

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    // The old picture goes first, so a failed load leaves the bitmap empty.
    DeleteObject();
    const BlobResource* blob = AfxFindBitmap(name);
    if (!blob)
        return FALSE;
    QImage image;
    if (!image.loadFromData(blob->data, static_cast<int>(blob->size), "BMP"))
        return FALSE;
    m_hObject = new HBITMAP__{QPixmap::fromImage(image)};
    return TRUE;
}

void CBitmap::DeleteObject()
{
    delete m_hObject;
    m_hObject = nullptr;
}

SIZE CBitmap::GetSize() const
{
    if (!m_hObject)
        return SIZE{};
    return SIZE{m_hObject->pixmap.width(), m_hObject->pixmap.height()};
}

void CPaintDC::DrawBitmap(HBITMAP bitmap, int x, int y)
{
    if (m_hDC && m_hDC->painter && bitmap)
        m_hDC->painter->drawPixmap(x, y, bitmap->pixmap);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    CString caption;
    GetWindowText(caption);
    if (!LoadBitmaps(caption + "U", caption + "D"))
        return FALSE;
    SizeToContent();
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(LPCSTR up, LPCSTR down)
{
    m_bitmapSel.DeleteObject();
    if (!m_bitmap.LoadBitmap(up))
        return FALSE;
    // The second picture is optional: its result is ignored, and DrawItem falls back to the first.
    if (down)
        m_bitmapSel.LoadBitmap(down);
    Invalidate();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    const SIZE size = m_bitmap.GetSize();
    if (QWidget* w = platform::WidgetOf(m_hWnd)) {
        // A mirrored dialog measures from the right: the button keeps its right edge.
        const int right = w->x() + w->width();
        // Resizing keeps the left edge, hence right was taken before. At x 100, width 80 and a 60
        // pixel picture, a mirrored button moves to 180 - 60 = 120.
        w->setFixedSize(size.cx, size.cy);
        if (w->isRightToLeft())
            w->move(right - size.cx, w->y());
    }
}

void CBitmapButton::DrawItem(CPaintDC& dc, UINT state)
{
    // Only holding the button down shows the second picture; focused and disabled look normal.
    const CBitmap& picture = (state & BST_PUSHED) && m_bitmapSel.m_hObject ? m_bitmapSel : m_bitmap;
    dc.DrawBitmap(picture.m_hObject, 0, 0);
}
