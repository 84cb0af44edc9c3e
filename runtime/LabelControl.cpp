#include "runtime/LabelControl.h"

#include <QPainter>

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
            painter.setPen(*m_shadow);
            painter.drawText(rect().translated(m_shadowOffset, m_shadowOffset), m_flags, shown);
        }
        painter.setPen(m_colour);
        painter.drawText(rect(), m_flags, shown);
    }
}
