#include <algorithm>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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
            whenDialogShown<QMessageBox>([key, &shown](QMessageBox *box) {
                for (QAbstractButton *b : box->buttons())
                    shown.buttons << b->text();
                std::sort(shown.buttons.begin(), shown.buttons.end());
                if (box->defaultButton())
                    shown.defaultButton = box->defaultButton()->text();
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
            QStringList texts{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")};
            std::sort(texts.begin(), texts.end());
            return texts;
        }
    };

    TEST_F(ChineseDialogsTest, TheClosePromptsButtonsAreChineseAndEscAndTheLetterNAnswer)
    {
        testsupport::asChangedWithAPurchaseRow();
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

    INSTANTIATE_TEST_SUITE_P(Keys, YesByKey, ::testing::Values(Qt::Key_Return, Qt::Key_Y),
                             [](const auto &info) { return info.param == Qt::Key_Y ? std::string("Y") : std::string("Return"); });
}
