#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QProgressBar>

namespace runtime
{
    // The progress bar: every value written is kept, but the bar paints at the pace of the screen,
    // at most once a frame, and opaque, so that nothing under it repaints with it. A handler writes
    // the position from inside its loop, without returning to the event loop, so the pace is
    // checked at each write rather than left to a queued update.
    class ProgressBarControl : public QProgressBar
    {
        Q_OBJECT

    public:
        static constexpr qint64 FrameIntervalMs = 16;

        explicit ProgressBarControl(QWidget *parent);

        // Shows a value within the range: at once when a frame is due, otherwise at the next one.
        void showPosition(int value);

        // Milliseconds from any fixed start; tests give a clock of their own.
        void setFrameClock(std::function<qint64()> clock);

    protected:
        bool event(QEvent *event) override;
        void paintEvent(QPaintEvent *event) override;
        void showEvent(QShowEvent *event) override;

    private:
        bool frameDue() const;

        std::function<qint64()> m_clock;
        QElapsedTimer m_elapsed;
        bool m_paintedSinceShown = false;
        qint64 m_lastPaint = 0;
    };
}
