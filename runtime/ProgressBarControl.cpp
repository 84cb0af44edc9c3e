/*
 * Limits how often a progress bar repaints while its value is written in a tight loop.
 * showPosition asks frameDue whether to paint now or queue the paint, and paintEvent records the
 * time that the next check uses.
 */
#include "runtime/ProgressBarControl.h"

#include <QEvent>
#include <QPainter>

namespace runtime
{
    ProgressBarControl::ProgressBarControl(QWidget *parent)
        : QProgressBar(parent)
    {
        m_elapsed.start();
        m_clock = [this] { return m_elapsed.elapsed(); };
    }

    void ProgressBarControl::setFrameClock(std::function<qint64()> clock)
    {
        m_clock = std::move(clock);
    }

    bool ProgressBarControl::frameDue() const
    {
        // With the last paint at 100 ms, a write at 110 waits and one at 116 paints.
        return !m_paintedSinceShown || m_clock() - m_lastPaint >= FrameIntervalMs;
    }

    void ProgressBarControl::showPosition(int value)
    {
        if (!isVisible() || frameDue())
        {
            // QProgressBar repaints at once when the change shows.
            setValue(value);
            return;
        }
        // Updates off keep that repaint back; turning them on again queues one for the last value.
        setUpdatesEnabled(false);
        setValue(value);
        setUpdatesEnabled(true);
    }

    bool ProgressBarControl::event(QEvent *event)
    {
        const bool handled = QProgressBar::event(event);
        // The style's polish clears the attribute.
        if (event->type() == QEvent::Polish)
            setAttribute(Qt::WA_OpaquePaintEvent);
        return handled;
    }

    void ProgressBarControl::paintEvent(QPaintEvent *event)
    {
        m_paintedSinceShown = true;
        m_lastPaint = m_clock();
        {
            // The block ends this painter before the base class opens its own on the same widget.
            QPainter painter(this);
            // An opaque widget gets no background from Qt, so the whole area is filled here.
            painter.fillRect(rect(), palette().window());
        }
        QProgressBar::paintEvent(event);
    }

    void ProgressBarControl::showEvent(QShowEvent *event)
    {
        // The first write after each showing counts as due until a paint has happened.
        m_paintedSinceShown = false;
        QProgressBar::showEvent(event);
    }
}
