/*
 * Draws a label by hand: paintEvent lays down the optional fill, then the shadow, then the text,
 * reading the fields that the setters store. Each setter only stores its value and calls update(),
 * so several changes in a row lead to one repaint on a later turn of the event loop. Top-aligned
 * wrapped text goes through a line layout of its own, other text through QPainter.
 */
#include "runtime/LabelControl.h"

#include <QPainter>
#include <QTextLayout>

namespace runtime
{
    LabelControl::LabelControl(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    void LabelControl::setText(const QString &text)
    {
        m_text = text;
        update();
    }

    void LabelControl::setTextColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

    void LabelControl::setFill(const std::optional<QColor> &fill)
    {
        m_fill = fill;
        update();
    }

    void LabelControl::setShadow(const std::optional<QColor> &shadow, int offset)
    {
        m_shadow = shadow;
        m_shadowOffset = offset;
        update();
    }

    void LabelControl::setTextFlags(int flags)
    {
        m_flags = flags;
        update();
    }

    namespace
    {
        // Wrapped text as the forms' platform lays it out: lines about as far apart as the
        // characters are high, each stored line break starting a new line.
        void drawWrapped(QPainter &painter, const QRect &area, int flags, const QString &text)
        {
            const QFont font = painter.font();
            // pixelSize() is -1 for a font set in points, so the height from the metrics stands
            // in.
            const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
            // With a size of 20 and an ascent of 17, lines are 22 apart; the ascent is the least
            // distance allowed.
            const qreal lineHeight = std::max<qreal>(size * 1.1, QFontMetrics(font).ascent());
            const qreal ascent = QFontMetrics(font).ascent();
            qreal y = area.top();
            for (const QString &paragraph : text.split(QLatin1Char('\n')))
            {
                QTextLayout layout(paragraph, font);
                QTextOption option(static_cast<Qt::Alignment>(flags & Qt::AlignHorizontal_Mask));
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                // An empty paragraph still gives one line, so a blank line in the text keeps its
                // height.
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                {
                    line.setLineWidth(area.width());
                    line.setPosition(QPointF(0, 0));
                    // Puts the baseline at y + 2.5 + 17 in that example. Subtracting the line's
                    // own ascent keeps it there even when a substitute font makes this line
                    // taller.
                    line.draw(&painter, QPointF(area.left(), y + (lineHeight - ascent) / 2 + ascent - line.ascent()));
                    y += lineHeight;
                }
                layout.endLayout();
            }
        }

        void drawLabelText(QPainter &painter, const QRect &area, int flags, const QString &text)
        {
            if ((flags & Qt::TextWordWrap) && (flags & Qt::AlignTop))
                drawWrapped(painter, area, flags, text);
            else
                painter.drawText(area, flags, text);
        }
    }

    void LabelControl::paintEvent(QPaintEvent *)
    {
        QPainter painter(this);
        if (m_fill)
            painter.fillRect(rect(), *m_fill);
        // Stored line breaks are CR LF; a lone CR draws nothing of its own.
        QString shown = m_text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        painter.setFont(font());
        if (m_shadow)
        {
            // The shadow goes first, so the text covers it where they overlap.
            painter.setPen(*m_shadow);
            drawLabelText(painter, rect().translated(m_shadowOffset, m_shadowOffset), m_flags, shown);
        }
        painter.setPen(m_colour);
        drawLabelText(painter, rect(), m_flags, shown);
    }
}
