/*
 * Puts up real Qt message boxes and file dialogs and answers them with clicks and keys, then
 * checks the result codes and the stored paths. ShowMessageBox, ShowCommonDialog and OnFileSave
 * block until their dialog closes, so each test first registers with whenDialogShown what is to
 * happen inside it. Values collected there by reference are compared after the blocking call
 * returns. Text and paths cross the runtime in GBK and are converted for comparison, apart from
 * the path of the current file, which has a conversion of its own.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "support/RealDialogs.h"

#include "forms/MainWindowIds.h"
#include "ui/GlobalState.h"
#include "ui/OpenCommand.h"
#include "ui/SaveCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

// The production seam: real Qt dialogs, driven as a user would.
namespace
{
    using ModalDialogsTest = RealDialogsTest;

    TEST_F(ModalDialogsTest, ARealMessageBoxAnswersItsButtonsAndCancelForEscAndTheCloseBox)
    {
        QString caption, text;
        // Icon and modality start with values other than the expected ones, so a callback that
        // never ran would fail the comparison.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QList<QMessageBox::StandardButton> buttons;
        Qt::WindowModality modality = Qt::NonModal;
        whenDialogShown<QMessageBox>([&](QMessageBox *box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            modality = box->windowModality();
            for (QAbstractButton *b : box->buttons())
                buttons << box->standardButton(b);
            // Comes last, because the click closes the box whose properties are read above.
            box->button(QMessageBox::No)->click();
        });
        const std::string question = runtime::gbkFromUtf8("要删除第 3 行吗？");
        EXPECT_EQ(runtime::ShowMessageBox(question, runtime::msgbox::YesNoCancel), runtime::msgbox::AnswerNo);
        // No caption was passed, so this is the default one; a caption can be given as third
        // argument, as in the next call.
        EXPECT_EQ(caption, QStringLiteral("信息："));
        EXPECT_EQ(text, QStringLiteral("要删除第 3 行吗？"));
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(modality, Qt::ApplicationModal);
        // The order of buttons() can follow the platform's layout. Sorted by enum value they are
        // Yes, No, Cancel on any platform.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons,
                  (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}));

        whenDialogShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        EXPECT_EQ(runtime::ShowMessageBox("q", runtime::msgbox::YesNo, std::string("t")), runtime::msgbox::AnswerYes);
        whenDialogShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        // This box has no Cancel button, yet Esc ends it and is answered with Cancel.
        EXPECT_EQ(runtime::ShowMessageBox("q", runtime::msgbox::YesNo), runtime::msgbox::AnswerCancel);
        whenDialogShown<QMessageBox>([](QMessageBox *box) { box->close(); });
        EXPECT_EQ(runtime::ShowMessageBox("q", runtime::msgbox::YesNoCancel), runtime::msgbox::AnswerCancel);
    }

    TEST_F(ModalDialogsTest, OnceARealBoxOrDialogClosesTheMainWindowIsActiveAgain)
    {
        // The main window has to be active beforehand, or being active afterwards would prove
        // nothing.
        ASSERT_EQ(QApplication::activeWindow(), mainWindow());
        whenDialogShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
        runtime::ShowMessageBox("q", runtime::msgbox::YesNo);
        processEvents();
        EXPECT_EQ(QApplication::activeWindow(), mainWindow());

        whenDialogShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        // 0 means the dialog was cancelled, 1 that a name was accepted.
        EXPECT_EQ(runtime::ShowCommonDialog(mw::OpenDialog), 0);
        processEvents();
        EXPECT_EQ(QApplication::activeWindow(), mainWindow());
    }

    TEST_F(ModalDialogsTest, ARealOpenDialogStartsInTheInitialFolderAndStoresTheChosenPath)
    {
        const QString folder = QString::fromStdString(programFolder());
        // The file must exist before the dialog opens, since an open dialog accepts existing
        // files. The temporary QFile closes it at once.
        QFile(folder + "/a.dat").open(QIODevice::WriteOnly);
        runtime::WriteUnitProperty(mw::OpenDialog, runtime::prop::DialogInitialFolder,
                                   runtime::gbkFromUtf8(folder.toStdString()));
        QString shownFolder;
        QStringList filters;
        whenDialogShown<QFileDialog>([&](QFileDialog *dialog) {
            shownFolder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            // This is the object name of the name field in Qt's own file dialog. A native platform
            // dialog has no such child, and the assertion would fail.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("a.dat"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(runtime::ShowCommonDialog(mw::OpenDialog), 1);
        EXPECT_EQ(shownFolder, QDir(folder).absolutePath());
        EXPECT_EQ(filters, QStringList{"*.dat (*.dat)"});
        const std::string chosen = runtime::ReadTextProperty(mw::OpenDialog, runtime::prop::DialogFileName);
        EXPECT_EQ(QDir(folder).absoluteFilePath("a.dat").toStdString(), runtime::utf8FromGbk(chosen));

        whenDialogShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        EXPECT_EQ(runtime::ShowCommonDialog(mw::OpenDialog), 0);
        // Cancelling leaves the path chosen earlier in place, so a caller must go by the result
        // code and not by whether a name is present.
        EXPECT_EQ(runtime::ReadTextProperty(mw::OpenDialog, runtime::prop::DialogFileName), chosen);
    }

    TEST_F(ModalDialogsTest, ARealSaveDialogAddsTheDefaultExtension)
    {
        const QString folder = QString::fromStdString(programFolder());
        runtime::WriteUnitProperty(mw::SaveDialog, runtime::prop::DialogInitialFolder,
                                   runtime::gbkFromUtf8(folder.toStdString()));
        whenDialogShown<QFileDialog>([](QFileDialog *dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Typed without an extension; the stored path ends in "基金.dat".
            name->setText(QStringLiteral("基金"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(runtime::ShowCommonDialog(mw::SaveDialog), 1);
        EXPECT_EQ(runtime::utf8FromGbk(runtime::ReadTextProperty(mw::SaveDialog, runtime::prop::DialogFileName)),
                  QDir(folder).absoluteFilePath("基金.dat").toStdString());
    }

    // A name inside a folder that is not there is refused in the dialog itself, which stays open;
    // a name with characters GBK lacks is then saved under exactly that name.
    TEST_F(ModalDialogsTest, TheRealSaveDialogRefusesAMissingFolderAndKeepsEveryCharacterOfTheName)
    {
        const std::string dataFolder = programFolder() + "/databases";
        runtime::SetCellData(mw::Grid, 0, 1, runtime::cellkind::Text, runtime::gbkFromUtf8("QDII(123456)偏股型"));
        testsupport::asAfterNew();
        QString refusal;
        bool stayedOpen = false;
        whenDialogShown<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Registered before Return is pressed, because the refusal box runs its own loop
            // inside that key click. keyClick comes back once the box has been accepted.
            whenDialogShown<QMessageBox>([&](QMessageBox *box) {
                refusal = box->text();
                box->accept();
            });
            // A relative name is resolved against the dialog's folder, so this points to
            // databases/gone, which does not exist.
            name->setText(QStringLiteral("gone/fund"));
            QTest::keyClick(name, Qt::Key_Return);
            // Read between the two attempts: the refused name must leave the dialog open for the
            // second one.
            stayedOpen = dialog->isVisible();
            name->setText(QString::fromUtf8("基金😀"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // This one call spans both attempts and returns after the second name has been accepted.
        ui::OnFileSave();
        processEvents();
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(refusal.contains(QString::fromStdString(dataFolder + "/gone"))) << refusal.toStdString();
        EXPECT_FALSE(QDir(QString::fromStdString(dataFolder + "/gone")).exists());
        // The list must hold exactly one file, which shows that the refused attempt left nothing
        // behind in the data folder.
        EXPECT_EQ(QDir(QString::fromStdString(dataFolder)).entryList(QDir::Files),
                  QStringList{QString::fromUtf8("基金😀.dat")});
        // The emoji has no GBK code, so the path is read back with utf8FromPathText instead of
        // utf8FromGbk and must match to the last character.
        EXPECT_EQ(runtime::utf8FromPathText(ui::currentFilePathText()), dataFolder + "/基金😀.dat");
        EXPECT_EQ(ui::saveMode, 0);
    }
}
