/*
 * Keeps an optional arrow pair in step with a one-line edit box by placing it again after each
 * change of position, size or visibility.
 */
#include "runtime/EditBoxControl.h"

#include <limits>

#include "runtime/AdjusterArrows.h"

namespace runtime
{
    EditBoxControl::EditBoxControl(QWidget *parent)
        : QLineEdit(parent)
    {
        // The forms' edit boxes have no length limit; Qt's default would cut at 32,767 characters.
        setMaxLength(std::numeric_limits<int>::max());
    }

    void EditBoxControl::addAdjuster(std::function<void(int)> onStep)
    {
        // The arrows lie outside the box, so they are children of its parent, which also deletes
        // them.
        m_arrows = new AdjusterArrows(parentWidget(), std::move(onStep));
        placeArrows();
    }

    void EditBoxControl::placeArrows()
    {
        if (!m_arrows)
            return;
        m_arrows->setGeometry(x() + width(), y(), AdjusterArrows::Width, height());
        // isHidden, unlike isVisible, is false for a box whose window is merely not shown yet, so
        // the arrows will appear along with it.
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
