/*
 * Opens real Qt message boxes and file dialogs and compares their button texts, labels and list
 * columns with the expected Chinese wording. Such a dialog holds up the call that opened it, so a
 * test first hands whenDialogShown a callback and only then triggers the close or the open dialog.
 * The callback reads the dialog while it exists and ends it, and the checks run once the
 * triggering call has returned. Results travel through local variables captured by reference,
 * which must therefore outlive the dialog.
 */
#include <algorithm>
#include <map>

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include "forms/MainWindowIds.h"
#include "support/RealDialogs.h"
#include "ui/GlobalState.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

// Qt's own texts in the real close prompt and file dialogs are Chinese, in the C locale the tests
// run in, and the keys of the prompt still answer.
namespace
{
    struct PromptShown
    {
        QStringList buttons; // sorted
        QString defaultButton;
    };

    class ChineseDialogsTest : public RealDialogsTest
    {
    protected:
        // Presses the key in the close prompt once it is shown.
        static void answerPromptWith(Qt::Key key, PromptShown &shown)
        {
            // The callback runs after this function has returned, so the key is copied, while
            // shown must be a variable of the caller that lives until the prompt is answered.
            whenDialogShown<QMessageBox>([key, &shown](QMessageBox *box) {
                for (QAbstractButton *b : box->buttons())
                    shown.buttons << b->text();
                std::sort(shown.buttons.begin(), shown.buttons.end());
                if (box->defaultButton())
                    shown.defaultButton = box->defaultButton()->text();
                // Comes after the texts are read, because an accepted key ends the box. The box is
                // also the timer's context object, so destroying it drops the pending failure.
                QTest::keyClick(box, key);
                // A key that answers nothing must not leave the test waiting in the box.
                QTimer::singleShot(3000, box, [box] {
                    ADD_FAILURE() << "the key did not answer the prompt";
                    box->reject();
                });
            });
        }

        static void closeBox()
        {
            mainWindow()->close();
            processEvents();
        }

        static QStringList promptButtons()
        {
            // The & marks the letter that presses a button, so N answers No and Y answers Yes.
            // Cancel has no letter and is reached with Esc.
            QStringList texts{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")};
            std::sort(texts.begin(), texts.end());
            return texts;
        }
    };

    TEST_F(ChineseDialogsTest, TheClosePromptsButtonsAreChineseAndEscAndTheLetterNAnswer)
    {
        testsupport::asChangedWithAPurchaseRow();
        // The order matters: Esc leaves the window loaded for the next case, while N closes it and
        // has to come last.
        const struct
        {
            const char *what;
            Qt::Key key;
            bool closes;
        } cases[] = {{"Esc is Cancel", Qt::Key_Escape, false}, {"N is No", Qt::Key_N, true}};
        for (const auto &c : cases)
        {
            SCOPED_TRACE(c.what);
            PromptShown shown;
            answerPromptWith(c.key, shown);
            closeBox();
            EXPECT_EQ(shown.buttons, promptButtons());
            EXPECT_EQ(shown.defaultButton, QStringLiteral("是(&Y)"));
            EXPECT_EQ(runtime::IsWindowLoaded(mw::Window), !c.closes);
        }
    }

    class YesByKey : public ChineseDialogsTest, public ::testing::WithParamInterface<Qt::Key>
    {
    };

    // Yes (the default, or its letter) saves a new fund, which asks for the file in Chinese.
    TEST_P(YesByKey, ShowsTheChineseSaveDialog)
    {
        testsupport::asChangedWithAPurchaseRow();
        testsupport::asAfterNew();
        PromptShown shown;
        answerPromptWith(GetParam(), shown);
        QString lookIn, accept, reject;
        // Both callbacks must be in place before the close, since Yes leads from the prompt to
        // this dialog within the same closeBox() call.
        whenDialogShown<QFileDialog>([&](QFileDialog *dialog) {
            lookIn = dialog->labelText(QFileDialog::LookIn);
            accept = dialog->labelText(QFileDialog::Accept);
            reject = dialog->labelText(QFileDialog::Reject);
            dialog->reject();
        });
        closeBox();
        EXPECT_EQ(shown.buttons, promptButtons());
        EXPECT_EQ(lookIn, QStringLiteral("查找范围："));
        EXPECT_EQ(accept, QStringLiteral("保存(&S)"));
        EXPECT_EQ(reject, QStringLiteral("取消"));
    }

    // Test names must be unique, and any key other than Y is named "Return" here, so a third key
    // needs its own branch.
    INSTANTIATE_TEST_SUITE_P(Keys, YesByKey, ::testing::Values(Qt::Key_Return, Qt::Key_Y), [](const auto &info) {
        return info.param == Qt::Key_Y ? std::string("Y") : std::string("Return");
    });

    // The columns of the dialog's list, as shown, for each name in it.
    std::map<QString, QStringList> listedFiles(QFileDialog *dialog)
    {
        // Keyed by the name in column 0. The value holds columns 1 to 3, so value(0) is the size,
        // value(1) the type and value(2) the date.
        std::map<QString, QStringList> listed;
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        // A missing view gives an empty map, so a waiting caller runs into its time limit instead
        // of a null pointer.
        if (!view)
            return listed;
        const QAbstractItemModel *model = view->model();
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row)
        {
            QStringList columns;
            for (int column = 1; column < 4; ++column)
                columns << model->index(row, column, folder).data().toString();
            listed[model->index(row, 0, folder).data().toString()] = columns;
        }
        return listed;
    }

    TEST_F(ChineseDialogsTest, TheOpenDialogListsSizesTypesAndDatesInChinese)
    {
        const QString folder = QString::fromStdString(programFolder() + "/databases");
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("sub")));
        QFile fund(folder + QStringLiteral("/a.dat"));
        ASSERT_TRUE(fund.open(QIODevice::WriteOnly));
        fund.write("\x03\x7e\x01\x01\x00\x00\x00\x00\x00\x00", 10);
        // Bytes still buffered would be written at close() and replace the modification time set
        // on the next line.
        fund.flush();
        ASSERT_TRUE(fund.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
        fund.close();
        runtime::WriteUnitProperty(mw::OpenDialog, runtime::prop::DialogInitialFolder,
                                   runtime::gbkFromUtf8(folder.toStdString()));
        std::map<QString, QStringList> listed;
        int dateRoom = 0;
        int dateWidth = 0;
        whenDialogShown<QFileDialog>([&](QFileDialog *dialog) {
            // The list fills from a thread of the file system model.
            const bool filled = QTest::qWaitFor([&] {
                // Read anew on each poll until both entries, a.dat and sub, are there; the wait
                // keeps events running so that the model can deliver them.
                listed = listedFiles(dialog);
                return listed.size() == 2;
            });
            EXPECT_TRUE(filled);
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            dateRoom = view->header()->sectionSize(3);
            dateWidth = view->fontMetrics().horizontalAdvance(listed[QStringLiteral("a.dat")].value(2));
            dialog->reject();
        });
        // A large font, so that a column of Qt's own width would cut the date.
        const QFont font = QApplication::font();
        QFont large = font;
        large.setPixelSize(24);
        // Must precede the dialog's creation to affect its column widths. ShowCommonDialog returns
        // only after the callback has rejected the dialog, so the old font can be restored right
        // after it.
        QApplication::setFont(large);
        runtime::ShowCommonDialog(mw::OpenDialog);
        QApplication::setFont(font);
        ASSERT_EQ(listed.size(), 2u);
        // Month, day and hour carry no padding: 5 March 2024 at 14:07 reads 2024/3/5 14:07. The
        // size is that of the 10 bytes written above.
        EXPECT_EQ(listed[QStringLiteral("a.dat")].join(u'|').toStdString(), "10 字节|未知|2024/3/5 14:07");
        EXPECT_EQ(listed[QStringLiteral("sub")].value(1).toStdString(), "文件夹");
        EXPECT_GT(dateRoom, dateWidth) << "the date is cut";
    }
}
