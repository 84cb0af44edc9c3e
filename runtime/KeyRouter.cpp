#include "runtime/KeyRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "runtime/FormWindow.h"

namespace runtime
{
    namespace
    {
        FormWindow *formWindowOf(QObject *object)
        {
            auto *widget = qobject_cast<QWidget *>(object);
            return widget ? dynamic_cast<FormWindow *>(widget->window()) : nullptr;
        }

        bool isMenuKey(FormWindow *window, const QKeyEvent *key)
        {
            const QKeySequence pressed(key->keyCombination());
            for (const QAction *action : window->actions())
                if (action->isEnabled() && action->shortcut() == pressed)
                    return true;
            return false;
        }

        // A control that edits inside itself (the grid's in-place editor) owns the focus widget.
        bool focusTakesEscape(FormWindow *window, QWidget *focus)
        {
            if (!focus || focus == window)
                return false;
            for (const ControlDefinition &c : window->form().controls)
            {
                if (c.kind != ControlKind::Grid)
                    continue;
                const Unit *unit = window->unit(c.id);
                if (unit && unit->widget && unit->widget != focus && unit->widget->isAncestorOf(focus))
                    return true;
            }
            return false;
        }
    }

    bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
    {
        if (event->type() == QEvent::ShortcutOverride)
        {
            FormWindow *window = formWindowOf(watched);
            if (window && isMenuKey(window, static_cast<QKeyEvent *>(event)))
            {
                event->ignore();
                return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The event passes up from the focus widget; judge it once, where it starts.
        QWidget *focus = QApplication::focusWidget();
        FormWindow *window = formWindowOf(watched);
        if (!window || (focus && watched != focus) || (!focus && watched != window))
            return false;
        if (!window->form().escCloses || !window->isEnabled() || focusTakesEscape(window, focus))
            return false;
        window->close();
        return true;
    }
}
