/*
 * Builds two stacked arrow buttons and turns their clicks into calls of the given step function.
 */
#include "runtime/AdjusterArrows.h"

#include <QToolButton>

namespace runtime
{
    AdjusterArrows::AdjusterArrows(QWidget *parent, std::function<void(int)> onStep)
        : QWidget(parent)
        , m_up(new QToolButton(this))
        , m_down(new QToolButton(this))
    {
        for (QToolButton *b : {m_up, m_down})
        {
            b->setAutoRepeat(true);
            // Without this a click on an arrow could take the keyboard focus from the box being
            // edited.
            b->setFocusPolicy(Qt::NoFocus);
        }
        m_up->setArrowType(Qt::UpArrow);
        m_down->setArrowType(Qt::DownArrow);
        connect(m_up, &QToolButton::clicked, this, [onStep] { onStep(1); });
        connect(m_down, &QToolButton::clicked, this, [onStep] { onStep(-1); });
    }

    void AdjusterArrows::resizeEvent(QResizeEvent *)
    {
        const int upHeight = height() / 2;
        m_up->setGeometry(0, 0, width(), upHeight);
        // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
        m_down->setGeometry(0, upHeight, width(), height() - upHeight);
    }
}
