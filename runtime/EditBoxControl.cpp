#include "runtime/EditBoxControl.h"

#include "runtime/AdjusterArrows.h"

namespace runtime
{
    EditBoxControl::EditBoxControl(QWidget *parent)
        : QLineEdit(parent)
    {
    }

    void EditBoxControl::addAdjuster(std::function<void(int)> onStep)
    {
        m_arrows = new AdjusterArrows(parentWidget(), std::move(onStep));
        placeArrows();
    }

    void EditBoxControl::placeArrows()
    {
        if (!m_arrows)
            return;
        m_arrows->setGeometry(x() + width(), y(), AdjusterArrows::Width, height());
        m_arrows->setVisible(!isHidden());
    }

    void EditBoxControl::moveEvent(QMoveEvent *event)
    {
        QLineEdit::moveEvent(event);
        placeArrows();
    }

    void EditBoxControl::resizeEvent(QResizeEvent *event)
    {
        QLineEdit::resizeEvent(event);
        placeArrows();
    }

    void EditBoxControl::setVisible(bool visible)
    {
        QLineEdit::setVisible(visible);
        placeArrows();
    }
}
