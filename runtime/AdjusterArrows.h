#pragma once

#include <functional>

#include <QWidget>

class QToolButton;

namespace runtime
{
    // The up-down arrow pair of an adjuster in manual mode: each press (and each repeat while held)
    // only reports +1 or -1; the arrows keep no value of their own.
    class AdjusterArrows : public QWidget
    {
        Q_OBJECT

    public:
        static constexpr int Width = 18;

        AdjusterArrows(QWidget *parent, std::function<void(int)> onStep);

        QToolButton *upButton() const { return m_up; }
        QToolButton *downButton() const { return m_down; }

    protected:
        void resizeEvent(QResizeEvent *event) override;

    private:
        QToolButton *m_up;
        QToolButton *m_down;
    };
}
