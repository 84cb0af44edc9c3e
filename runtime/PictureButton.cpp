/*
 * Draws a push button whose picture and caption are centred together as one group. The setters and
 * the mouse events change the stored state and ask for a repaint, and paintEvent then reads that
 * state through currentCaptionColour. The style supplies only the bevel, while picture and text
 * are painted here.
 */
#include "runtime/PictureButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace runtime
{
    namespace
    {
        constexpr int PictureSize = 32;
        constexpr int Gap = 4;
    }

    PictureButton::PictureButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint on enter and leave and report the hover to the style.
        setAttribute(Qt::WA_Hover);
    }

    void PictureButton::setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }

    void PictureButton::setCaptionColours(const QColor &rest, const QColor &hot)
    {
        m_rest = rest;
        m_hot = hot;
        update();
    }

    QColor PictureButton::currentCaptionColour() const
    {
        return (m_hovered || isDown() || hasFocus()) ? m_hot : m_rest;
    }

    void PictureButton::enterEvent(QEnterEvent *event)
    {
        m_hovered = true;
        QAbstractButton::enterEvent(event);
        update();
    }

    void PictureButton::leaveEvent(QEvent *event)
    {
        m_hovered = false;
        QAbstractButton::leaveEvent(event);
        update();
    }

    void PictureButton::paintEvent(QPaintEvent *)
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        // The picture's room counts only when there is one. With a width of 120 and a text of 40,
        // left is (120 - 36 - 40) / 2 = 22 and the caption starts at 58.
        const int pictureWidth = m_picture.isNull() ? 0 : PictureSize + Gap;
        const int left = (width() - pictureWidth - textWidth) / 2;
        if (!m_picture.isNull())
            painter.drawImage(QRect(left, (height() - PictureSize) / 2, PictureSize, PictureSize), m_picture);
        painter.setPen(currentCaptionColour());
        painter.drawText(QRect(left + pictureWidth, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
    }
}
