#pragma once

#include <functional>

#include <QLineEdit>

namespace runtime
{
    class AdjusterArrows;

    // A one-line edit box; with an adjuster, its arrow pair stands against the box's right edge
    // and follows the box when it is moved, resized, shown or hidden.
    class EditBoxControl : public QLineEdit
    {
        Q_OBJECT

    public:
        explicit EditBoxControl(QWidget *parent);

        void addAdjuster(std::function<void(int)> onStep);
        AdjusterArrows *adjuster() const { return m_arrows; }
        void setVisible(bool visible) override;

    protected:
        void moveEvent(QMoveEvent *event) override;
        void resizeEvent(QResizeEvent *event) override;

    private:
        void placeArrows();

        AdjusterArrows *m_arrows = nullptr;
    };
}
