#include "runtime/KeyRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

#include "runtime/FormWindow.h"
#include "runtime/GridUnits.h"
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

        bool isLoneKey(const QKeyEvent *key, Qt::Key which)
        {
            return key->key() == which && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        }

        // Alt with a key that has a character: no caption has a mnemonic, so it chooses nothing,
        // and it types nothing either.
        bool isAltCharacter(const QKeyEvent *key)
        {
            const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            return mods == Qt::AltModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
        }

        // Qt's menu bar enters its keyboard mode (first title highlighted, arrows and Enter choose)
        // only on a lone Alt; F10 hands it one.
        void enterMenuBarKeyboardMode(FormWindow *window)
        {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(window, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &release);
        }

        // The menu bar takes Esc to give the keyboard back; the grid only while it edits a cell in place.
        bool focusTakesEscape(QWidget *focus)
        {
            if (qobject_cast<const QMenuBar *>(focus))
                return true;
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
                event->ignore();
                return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool escape = isLoneKey(key, Qt::Key_Escape);
        const bool f10 = isLoneKey(key, Qt::Key_F10);
        const bool altCharacter = isAltCharacter(key);
        if (!escape && !f10 && !altCharacter)
            return false;
        // The event passes up from the focus widget; judge it once, where it starts.
        QWidget *focus = QApplication::focusWidget();
        FormWindow *window = formWindowOf(watched);
        if (!window || (focus && watched != focus) || (!focus && watched != window))
            return false;
        if (altCharacter)
            return true;
        if (f10)
        {
            QMenuBar *bar = window->menuBar();
            if (!bar || !bar->isVisible() || !window->isEnabled())
                return false;
            // As for any command, an open cell edit ends first; the bar gives the keyboard back to the grid.
            QPointer<FormWindow> self(window);
            endOpenCellEdits();
            if (self && self->menuBar()->isVisible())
                enterMenuBarKeyboardMode(self);
            return true;
        }
        if (!window->form().escCloses || !window->isEnabled() || focusTakesEscape(focus))
            return false;
        window->close();
        return true;
    }
}
