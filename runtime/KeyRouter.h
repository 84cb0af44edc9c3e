#pragma once

#include <QObject>

namespace runtime
{
    // Keys as the forms' platform routes them: a menu key comes before a focused control's own use
    // of it, and Esc is a close request in a window whose form says so, unless the focused control
    // takes Esc itself (a grid while it edits a cell).
    class KeyRouter : public QObject
    {
        Q_OBJECT

    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override;
    };
}
