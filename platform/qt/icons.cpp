// Icon handles: the program's icon resources as the toolkit's icons.
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/qt/handles.h"
#include "platform/qt/ownerdraw.h"

struct HICON__ {
    QIcon icon;
};

struct HINSTANCE__ {};

HINSTANCE AfxGetResourceHandle()
{
    static HINSTANCE__ module;
    return &module;
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return AfxGetResourceHandle(); }

HICON LoadIconA(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    // One handle per icon for the whole run, as shared icons are on the original platform.
    static std::map<UINT, std::unique_ptr<HICON__>> loaded;
    auto& slot = loaded[id];
    if (!slot) {
        const BlobResource* blob = AfxFindIcon(id);
        if (!blob)
            return nullptr;
        slot = std::make_unique<HICON__>();
        // Every image of the icon file: the desktop picks the size it shows.
        QByteArray bytes(reinterpret_cast<const char*>(blob->data), static_cast<qsizetype>(blob->size));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "ICO");
        for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
            if (i > 0 && !reader.jumpToImage(i))
                break;
            const QImage image = reader.read();
            if (!image.isNull())
                slot->icon.addPixmap(QPixmap::fromImage(image));
        }
        if (slot->icon.isNull())
            slot.reset();
    }
    return slot.get();
}

namespace platform {
QIcon IconOf(HICON icon) { return icon ? icon->icon : QIcon(); }
} // namespace platform

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    if (!hDC || !hDC->painter || !hIcon)
        return FALSE;
    hDC->painter->drawPixmap(x, y, hIcon->icon.pixmap(32, 32));
    return TRUE;
}
