#pragma once

// Drives the ledger as a user does: New on the toolbar, typing into the registration window,
// the confirm button, clicks on grid cells and typing into them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "support/ProgramFixture.h"

namespace testsupport
{
    namespace pw = forms::purchasewindow;
    namespace mw = forms::mainwindow;

    // Boxes of the registration window with the UTF-8 text to type over their design text.
    using BoxTexts = std::vector<std::pair<runtime::UnitRef, std::string>>;

    // Balance, day's and cumulative profit or loss of a row.
    struct RowTexts
    {
        std::string balance, day, cumulative;
        bool operator==(const RowTexts &) const = default;
    };

    inline void PrintTo(const RowTexts &r, std::ostream *os)
    {
        *os << "{" << r.balance << ", " << r.day << ", " << r.cumulative << "}";
    }

    class LedgerTest : public ProgramTest
    {
    protected:
        static runtime::GridView *grid() { return runtime::gridOf(mw::Grid); }
        static const runtime::GridCell &gridCell(int row, int column) { return grid()->model().cell(row, column); }
        static int rowCount() { return grid()->model().rowCount(); }

        // Key events carry any character, not only Latin-1 ones, as QTest::keyClicks would.
        static void typeText(QWidget *target, const QString &text)
        {
            for (const QChar ch : text)
            {
                if (ch.unicode() < 0x80)
                    QTest::keyClick(target, ch.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }

        // The edit line of a box or of the type combo.
        static QLineEdit *lineOf(runtime::UnitRef box)
        {
            QWidget *w = widget(box);
            if (auto *combo = qobject_cast<QComboBox *>(w))
                return combo->lineEdit();
            return qobject_cast<QLineEdit *>(w);
        }

        // Clicks into the box, selects its whole text with the keyboard and types over it.
        static void typeIntoBox(runtime::UnitRef box, const std::string &utf8)
        {
            QLineEdit *line = lineOf(box);
            ASSERT_NE(line, nullptr);
            QTest::mouseClick(line, Qt::LeftButton);
            QTest::keyClick(line, Qt::Key_End);
            QTest::keyClick(line, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClick(line, Qt::Key_Delete);
            typeText(line, QString::fromUtf8(utf8));
        }

        static std::string boxText(runtime::UnitRef box)
        {
            QLineEdit *line = lineOf(box);
            return line ? line->text().toStdString() : std::string("<no box>");
        }

        // Presses New on the toolbar and runs whileOpen inside the registration window's modal
        // loop; returns once New has returned. A window that whileOpen leaves open fails the test
        // and is closed, so that no test hangs in the modal loop.
        void withRegistrationWindow(const std::function<void(QWidget *)> &whileOpen)
        {
            bool shown = false;
            whenShown(pw::Window, [&shown, whileOpen](QWidget *window) {
                shown = true;
                whileOpen(window);
                QPointer<QWidget> same(window);
                QTimer::singleShot(3000, qApp, [same] {
                    if (same && runtime::IsWindowLoaded(pw::Window) && runtime::windowWidget(pw::Window) == same)
                    {
                        ADD_FAILURE() << "the registration window stayed open";
                        runtime::DestroyWindowOrUnit(pw::Window, 1);
                    }
                });
            });
            click(toolbarButton(mw::button::New));
            processEvents();
            EXPECT_TRUE(shown) << "New did not show the registration window";
            EXPECT_FALSE(runtime::IsWindowLoaded(pw::Window));
        }

        // New, the texts typed over the design texts, then the confirm button.
        void registerPurchase(const BoxTexts &typed = {})
        {
            withRegistrationWindow([&typed](QWidget *) {
                for (const auto &[box, text] : typed)
                    typeIntoBox(box, text);
                click(widget(pw::ConfirmButton));
            });
        }

        static void clickCell(int row, int column)
        {
            activate(mainWindow());
            runtime::GridView *g = grid();
            g->scrollToCell(row, column);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(row, column).center());
        }

        // Where the keys go once the first one has opened an in-place edit.
        static QWidget *editor() { return mainWindow()->focusWidget(); }

        // Clicks the cell, types the text (its first character opens the in-place edit) and ends
        // the edit with the key.
        static void typeIntoCell(int row, int column, const std::string &utf8, Qt::Key end = Qt::Key_Return)
        {
            clickCell(row, column);
            const QString text = QString::fromUtf8(utf8);
            typeText(grid(), text.left(1));
            typeText(editor(), text.mid(1));
            QTest::keyClick(editor(), end);
            processEvents();
        }

        // Adds a day row with the toolbar button and types its NAV.
        void addDay(const std::string &nav)
        {
            click(toolbarButton(mw::button::Add));
            processEvents();
            typeIntoCell(rowCount() - 1, 5, nav);
        }

        static RowTexts computed(int row) { return {cell(row, 6), cell(row, 7), cell(row, 8)}; }
    };

}
