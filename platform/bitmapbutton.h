// Image buttons: an owner-drawn button that shows one picture normally and another while it is
// held down. Its pictures are the bitmaps named after its caption + "U" and caption + "D".
#pragma once

#include "platform/window.h"

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    BOOL LoadBitmap(LPCSTR name);
    void DeleteObject();
    SIZE GetSize() const;
    HBITMAP m_hObject = nullptr;
};

class CBitmapButton : public CButton {
public:
    // Attaches to the template's button `id` of `parent`, loads caption + "U" and caption + "D",
    // and resizes the button to the "U" picture, keeping its top-left corner.
    BOOL AutoLoad(UINT id, CWnd* parent);
    BOOL LoadBitmaps(LPCSTR up, LPCSTR down = nullptr);
    void SizeToContent();

    void DrawItem(CPaintDC& dc, UINT state) override;

    CBitmap m_bitmap;     // normal
    CBitmap m_bitmapSel;  // held down
};
