// An owner-drawn push button: the object attached to it paints it (CWnd::DrawItem).
#pragma once

#include <QPainter>
#include <QPushButton>

struct HDC__ {
    QPainter* painter = nullptr;
};

class OwnerDrawButton : public QPushButton {
public:
    explicit OwnerDrawButton(QWidget* parent) : QPushButton(parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
};
