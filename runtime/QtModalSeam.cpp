/*
 * Shows message boxes and file dialogs and opens web addresses through Qt, taking and returning
 * the runtime's own texts, flags and answer numbers. Each dialog is built on the stack, set up
 * fully, run with exec and then read for its result, so the caller waits until the user has
 * answered. Two small subclasses change how Qt's dialogs close: one turns Esc and the close box
 * into Cancel, the other keeps the save dialog open when the folder is missing.
 */
#include "runtime/QtModalSeam.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

#include "runtime/ActiveWindowKeeper.h"
#include "runtime/FileListInDefaultLocale.h"
#include "runtime/QtConvert.h"

namespace runtime
{
    namespace
    {
        // Esc and the close box answer Cancel whatever the buttons are.
        class QuestionBox : public QMessageBox
        {
            Q_OBJECT

        public:
            using QMessageBox::QMessageBox;
            // Set before the box closes and read after exec, because a box without a Cancel button
            // has no clicked button that could tell this.
            bool cancelled = false;

        protected:
            void keyPressEvent(QKeyEvent *event) override
            {
                if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
                {
                    cancelled = true;
                    reject();
                    return;
                }
                QMessageBox::keyPressEvent(event);
            }
            void closeEvent(QCloseEvent *event) override
            {
                cancelled = true;
                // Skips QMessageBox's own handler, which ignores the close when the box has no
                // button that stands for Esc.
                QDialog::closeEvent(event);
            }
        };

        // The save dialog's "path must exist": a name inside a folder that is not there is refused
        // in the dialog, as a missing folder is in Qt's own folder choice.
        class FileDialog : public QFileDialog
        {
            Q_OBJECT

        public:
            FileDialog(const QString &title, bool pathMustExist)
                : QFileDialog(nullptr, title)
                , m_pathMustExist(pathMustExist)
            {
            }

        protected:
            // Runs when the user confirms the choice. Returning without the base call leaves the
            // dialog open for another name.
            void accept() override
            {
                const QStringList files = selectedFiles();
                if (m_pathMustExist && acceptMode() == AcceptSave && !files.isEmpty())
                {
                    const QFileInfo chosen(files.constFirst());
                    // An existing folder is let through, since the base class then enters it
                    // instead of accepting it as a file.
                    if (!chosen.isDir() && !chosen.absoluteDir().exists())
                    {
                        // Uses the translation context of QFileDialog, so Qt's own translations
                        // apply as long as the wording matches Qt's.
                        QMessageBox::warning(this, windowTitle(),
                                             QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct "
                                                             "directory name was given.")
                                                 .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                        return;
                    }
                }
                QFileDialog::accept();
            }

        private:
            bool m_pathMustExist;
        };

        // The list's date column as wide as a whole date in the default locale, so that no date is cut.
        void fitDateColumn(QFileDialog &dialog)
        {
            // Found by the object name that Qt's own widget dialog gives its detail view. If there
            // is none, the column is left alone.
            auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!list)
                return;
            constexpr int DateColumn = 3;
            // Day, month and hour all have two digits here, so the short format comes out at full
            // length.
            const QString longest = QLocale().toString(QDateTime(QDate(2000, 12, 30), QTime(20, 20)),
                                                       QLocale::ShortFormat);
            const int margins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list)
                + list->indentation();
            const int wanted = list->fontMetrics().horizontalAdvance(longest) + margins;
            // Only ever widens the column.
            if (list->header()->sectionSize(DateColumn) < wanted)
                list->header()->resizeSection(DateColumn, wanted);
        }

        struct ButtonAnswer
        {
            QMessageBox::StandardButton button;
            int answer;
        };

        // The low four bits of the style choose the set of buttons, and an unknown set gives a
        // single OK. The order counts, as messageBox picks the default button by its place in this
        // list.
        std::vector<ButtonAnswer> buttonsOf(int style)
        {
            using B = QMessageBox;
            switch (style & 0xF)
            {
            case msgbox::OkCancel:
                return {{B::Ok, msgbox::AnswerOk}, {B::Cancel, msgbox::AnswerCancel}};
            case msgbox::AbortRetryIgnore:
                return {{B::Abort, msgbox::AnswerAbort},
                        {B::Retry, msgbox::AnswerRetry},
                        {B::Ignore, msgbox::AnswerIgnore}};
            case msgbox::YesNoCancel:
                return {{B::Yes, msgbox::AnswerYes}, {B::No, msgbox::AnswerNo}, {B::Cancel, msgbox::AnswerCancel}};
            case msgbox::YesNo:
                return {{B::Yes, msgbox::AnswerYes}, {B::No, msgbox::AnswerNo}};
            case msgbox::RetryCancel:
                return {{B::Retry, msgbox::AnswerRetry}, {B::Cancel, msgbox::AnswerCancel}};
            default:
                return {{B::Ok, msgbox::AnswerOk}};
            }
        }

        QMessageBox::Icon iconOf(int style)
        {
            // The icon sits in the next four bits, apart from the buttons.
            switch (style & 0xF0)
            {
            case msgbox::IconStop:
                return QMessageBox::Critical;
            case msgbox::IconQuestion:
                return QMessageBox::Question;
            case msgbox::IconExclamation:
                return QMessageBox::Warning;
            case msgbox::IconInformation:
                return QMessageBox::Information;
            default:
                return QMessageBox::NoIcon;
            }
        }

        // "description|pattern|...||" as Qt's name filters.
        QStringList nameFilters(const QString &filter)
        {
            const QStringList parts = filter.split(QLatin1Char('|'));
            QStringList filters;
            // Takes the parts in pairs, and a last part without a partner is left out.
            // "Text|*.txt;*.log|All|*.*||" gives "Text (*.txt *.log)" and "All (*.*)", then stops
            // at the empty pair.
            for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            {
                if (parts[i].isEmpty() && parts[i + 1].isEmpty())
                    break;
                QString patterns = parts[i + 1];
                // Qt separates the patterns of one filter with spaces.
                patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
                filters << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
            }
            return filters;
        }
    }

    int QtModalSeam::messageBox(const std::string &text, int style, const std::string &caption)
    {
        const ActiveWindowKeeper keeper;
        // A box may name a file, whose path text holds what GBK cannot; every GBK text reads the same.
        QuestionBox box(iconOf(style), qtFromGbk(caption), qtFromPathText(text));
        box.setWindowModality(Qt::ApplicationModal);
        // Otherwise Qt guesses the format, and a text that looks like HTML would be shown as
        // markup.
        box.setTextFormat(Qt::PlainText);
        const std::vector<ButtonAnswer> buttons = buttonsOf(style);
        // Runs parallel to buttons: the same index gives a button and its answer.
        std::vector<QAbstractButton *> made;
        for (const ButtonAnswer &b : buttons)
            made.push_back(box.addButton(b.button));
        const std::size_t defaultIndex = (style & msgbox::DefaultButton3) ? 2
            : (style & msgbox::DefaultButton2)                            ? 1
                                                                          : 0;
        // A Yes/No box asked for its third button has index 2 and only two buttons, so no default
        // is set here.
        if (defaultIndex < made.size())
            box.setDefaultButton(static_cast<QPushButton *>(made[defaultIndex]));
        box.exec();
        // Comes before the search for the clicked button, as Esc and the close box count as Cancel
        // even in a Yes/No box.
        if (box.cancelled)
            return msgbox::AnswerCancel;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (box.clickedButton() == made[i])
                return buttons[i].answer;
        return msgbox::AnswerCancel;
    }

    std::optional<std::string> QtModalSeam::fileDialog(const FileDialogRequest &request)
    {
        const ActiveWindowKeeper keeper;
        FileDialog dialog(qtFromGbk(request.title), (request.flags & dialogflag::PathMustExist) != 0);
        // The proxy model and the column fitting work only on Qt's widget dialog, so this comes
        // before them.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The dialog is the parent and deletes the model with itself.
        dialog.setProxyModel(new FileListInDefaultLocale(&dialog));
        fitDateColumn(dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving may name a file that does not exist yet; opening needs one existing file.
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!(request.flags & dialogflag::OverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = nameFilters(qtFromGbk(request.filter));
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        QString suffix = qtFromGbk(request.defaultExtension);
        // Qt wants the bare suffix: "*.txt" becomes "txt", and "*.*" is stripped to nothing, so no
        // suffix is set.
        while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        if (!suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
        if (!request.initialFolder.empty())
            dialog.setDirectory(qtFromPathText(request.initialFolder));
        // Follows the folder, so that a bare name is taken inside it.
        if (!request.fileName.empty())
            dialog.selectFile(qtFromPathText(request.fileName));
        // No value means the user cancelled or nothing was selected.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return pathTextFromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    }

    bool QtModalSeam::openWebAddress(const std::string &address)
    {
        // True means that Qt could hand the address to the desktop, not that the page has loaded.
        return QDesktopServices::openUrl(QUrl(qtFromGbk(address)));
    }
}

#include "QtModalSeam.moc"
