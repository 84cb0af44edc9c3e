/*
 * Maps a shortcut number to a Qt key sequence and the text that names it, by plain range tests
 * with no state kept. Letters are computed from the code, function keys come from a table of four
 * blocks, and two single codes end the list.
 */
#include "runtime/MenuShortcut.h"

namespace runtime
{
    MenuShortcut menuShortcut(int code)
    {
        if (code >= 1 && code <= 26)
        {
            const QChar letter(static_cast<char16_t>(u'A' + code - 1));
            return {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + code - 1)),
                    QLatin1String("Ctrl+") + letter};
        }
        struct FunctionKeyBlock
        {
            int first;
            Qt::KeyboardModifiers modifiers;
            const char *prefix;
        };
        // Blocks of twelve codes that adjoin without overlap, so at most one matches. Code 41
        // falls in the block from 39: n is 2, which gives Ctrl+F3.
        static const FunctionKeyBlock blocks[] = {{27, Qt::NoModifier, ""},
                                                  {39, Qt::ControlModifier, "Ctrl+"},
                                                  {51, Qt::ShiftModifier, "Shift+"},
                                                  {63, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+"}};
        for (const FunctionKeyBlock &b : blocks)
        {
            if (code >= b.first && code < b.first + 12)
            {
                const int n = code - b.first;
                const QKeyCombination combination(b.modifiers, static_cast<Qt::Key>(Qt::Key_F1 + n));
                return {QKeySequence(combination), QLatin1String(b.prefix) + QLatin1Char('F') + QString::number(n + 1)};
            }
        }
        if (code == 75)
            return {QKeySequence(Qt::Key_Insert), QStringLiteral("Ins")};
        if (code == 76)
            return {QKeySequence(Qt::Key_Delete), QStringLiteral("Del")};
        // Code 0 and numbers outside the ranges give an empty sequence and an empty name.
        return {};
    }
}
