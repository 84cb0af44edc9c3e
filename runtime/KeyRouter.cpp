/*
 * Filters key events for the whole application in two steps. Qt first sends ShortcutOverride,
 * which asks whether the focused widget wants the key for itself; a key that matches an enabled
 * action of the form window is kept from the widget there, so it goes on to the shortcut. KeyPress
 * comes after, and there a plain Esc closes the window if its form allows that. Other events and
 * other windows pass untouched.
 */
#include "runtime/KeyRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "runtime/FormWindow.h"
#include "runtime/GridView.h"

namespace runtime
{
    namespace
    {
        FormWindow *formWindowOf(QObject *object)
        {
            auto *widget = qobject_cast<QWidget *>(object);
            return widget ? qobject_cast<FormWindow *>(widget->window()) : nullptr;
        }

        bool isMenuKey(FormWindow *window, const QKeyEvent *key)
        {
            const QKeySequence pressed(key->keyCombination());
            for (const QAction *action : window->actions())
                if (action->isEnabled() && action->shortcut() == pressed)
                    return true;
            return false;
        }

        // The grid takes Esc only while it edits a cell in place.
        bool focusTakesEscape(QWidget *focus)
        {
            // Walks up from the focus, as it may lie in a child widget of the grid; with no focus
            // the answer is false.
            for (QWidget *w = focus; w; w = w->parentWidget())
                if (const auto *grid = qobject_cast<const GridView *>(w))
                    return grid->isEditing();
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
                // An ignored override lets Qt try the shortcut; returning true keeps the widget
                // from accepting the key.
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
        if (!window->form().escCloses || !window->isEnabled() || focusTakesEscape(focus))
            return false;
        window->close();
        return true;
    }
}
