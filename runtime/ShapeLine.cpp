/*
 * Fills the widget white, then draws a one-pixel frame, dark along the top and left edges and
 * white along the bottom and right.
 */
#include "runtime/ShapeLine.h"

#include <QPainter>

namespace runtime
{
    ShapeLine::ShapeLine(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    void ShapeLine::paintEvent(QPaintEvent *)
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = Qt::white;
        painter.setPen(dark);
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        // White goes last and takes the shared corners; at two pixels high, row 0 stays dark and
        // row 1 turns white.
        painter.setPen(light);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}
