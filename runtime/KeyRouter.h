#pragma once

#include <QObject>

namespace runtime
{
    // Keys as the forms' platform routes them: a menu key comes before a focused control's own use
    // of it; F10 gives the keyboard to the menu bar as a lone Alt does; Alt with a character key
    // does nothing; Esc is a close request in a window whose form says so, unless the focused
    // control takes Esc itself (the menu bar, a grid while it edits a cell).
    class KeyRouter : public QObject
    {
        Q_OBJECT

    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override;
    };
}
