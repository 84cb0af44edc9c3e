#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace runtime
{
    // Gives the keyboard back to the window that had it once a modal window or dialog has closed:
    // without a window manager nothing else would, and the menu keys would go dead.
    class ActiveWindowKeeper
    {
    public:
        ActiveWindowKeeper()
            : m_previous(QApplication::activeWindow())
        {
        }
        ~ActiveWindowKeeper()
        {
            if (m_previous && m_previous->isVisible() && m_previous->isEnabled())
                m_previous->activateWindow();
        }
        ActiveWindowKeeper(const ActiveWindowKeeper &) = delete;
        ActiveWindowKeeper &operator=(const ActiveWindowKeeper &) = delete;

    private:
        QPointer<QWidget> m_previous;
    };
}
