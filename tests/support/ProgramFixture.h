#pragma once

// The fixture of the GUI tests: the whole program started in a fresh program folder, every
// modal question answered from a script.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "forms/MainWindowIds.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "runtime/RuntimeQt.h"
#include "store/Database.h"
#include "ui/ClosePrompt.h"
#include "ui/GlobalState.h"
#include "ui/Handlers.h"
#include "ui/LedgerGrid.h"

namespace testsupport
{
    // The global state as a user's path leaves it, for tests that start from there.
    // As after New or a confirmed purchase: the next Save asks for a file.
    inline void asAfterNew()
    {
        ui::saveMode = ui::savemode::NewFund;
    }
    // As after Save As was chosen: the save asks for a file under another name.
    inline void asAfterSaveAs()
    {
        ui::saveMode = ui::savemode::UnderAnotherName;
    }
    // As after a save or an open: the next Save writes to the current file.
    inline void asAfterSaveOrOpen()
    {
        ui::saveMode = ui::savemode::ToCurrentFile;
    }
    // As in a run in which nothing has been changed yet: closing asks nothing.
    inline void asUnchanged()
    {
        ui::documentModified = 0;
    }
    // As after any change of the grid: closing asks whether to save when the grid holds a data row.
    inline void asChanged()
    {
        ui::documentModified = 1;
    }
    // As after a purchase was registered and then changed: closing asks whether to save.
    inline void asChangedWithAPurchaseRow()
    {
        runtime::WriteUnitProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount, 3);
        ui::applyHeaderGeometry();
        asChanged();
    }
    // As when the program is loaded, before InitGlobals: every global 0 or none.
    inline void asWhenLoaded()
    {
        ui::documentModified = 0;
        ui::saveMode = ui::savemode::ToCurrentFile;
        ui::appDirectory = ui::currentFilePath = nullptr;
        ui::fundName = ui::fundCode = ui::fundType = nullptr;
        ui::fundFieldDefs = nullptr;
    }

    inline std::string utf8(const std::string &gbk)
    {
        return runtime::utf8FromGbk(gbk);
    }

    // Answers message boxes and file dialogs from queues and records every question.
    // A question without a queued answer fails the test and is answered Cancel.
    class ScriptedSeam : public runtime::ModalSeam
    {
    public:
        struct MessageBoxCall
        {
            std::string text; // GBK
            int style = 0;
            std::string caption; // GBK
        };

        void answerMessageBox(int answer) { m_boxAnswers.push_back(answer); }
        void answerFileDialog(const std::string &gbkPath) { m_dialogAnswers.emplace_back(gbkPath); }
        void cancelFileDialog() { m_dialogAnswers.emplace_back(std::nullopt); }
        // Runs while the next questions are "shown", before they are answered.
        std::function<void()> whileShown;

        const std::vector<MessageBoxCall> &messageBoxes() const { return m_boxes; }
        const std::vector<runtime::FileDialogRequest> &fileDialogs() const { return m_dialogs; }
        const std::vector<std::string> &webAddresses() const { return m_web; }
        bool allAnswersUsed() const { return m_boxAnswers.empty() && m_dialogAnswers.empty(); }
        void clear()
        {
            m_boxAnswers.clear();
            m_dialogAnswers.clear();
            m_boxes.clear();
            m_dialogs.clear();
            m_web.clear();
            m_webFails = false;
            whileShown = nullptr;
        }

        int messageBox(const std::string &text, int style, const std::string &caption) override
        {
            m_boxes.push_back({text, style, caption});
            if (whileShown)
                whileShown();
            if (m_boxAnswers.empty())
            {
                ADD_FAILURE() << "unexpected message box: " << utf8(text);
                return runtime::msgbox::AnswerCancel;
            }
            const int answer = m_boxAnswers.front();
            m_boxAnswers.pop_front();
            return answer;
        }

        std::optional<std::string> fileDialog(const runtime::FileDialogRequest &request) override
        {
            m_dialogs.push_back(request);
            if (whileShown)
                whileShown();
            if (m_dialogAnswers.empty())
            {
                ADD_FAILURE() << "unexpected file dialog in " << utf8(request.initialFolder);
                return std::nullopt;
            }
            std::optional<std::string> answer = m_dialogAnswers.front();
            m_dialogAnswers.pop_front();
            return answer;
        }

        // Answers false for every address from now on, as a desktop without a browser does.
        void failWebAddresses() { m_webFails = true; }

        bool openWebAddress(const std::string &address) override
        {
            m_web.push_back(address);
            return !m_webFails;
        }

    private:
        std::deque<int> m_boxAnswers;
        std::deque<std::optional<std::string>> m_dialogAnswers;
        std::vector<MessageBoxCall> m_boxes;
        std::vector<runtime::FileDialogRequest> m_dialogs;
        std::vector<std::string> m_web;
        bool m_webFails = false;
    };

    // Starts the program as its entry does, up to the shown main window, in a fresh temporary
    // program folder; tears everything down after the test.
    class ProgramTest : public ::testing::Test
    {
    protected:
        ScriptedSeam seam;

        // The handler table bound at the first start in this process; a test may wrap it.
        virtual runtime::HandlerTable handlers() const { return ui::systemHandlers(); }

        void SetUp() override
        {
            m_folder = std::make_unique<QTemporaryDir>();
            ASSERT_TRUE(m_folder->isValid());
            runtime::SetProgramDirectoryForTesting(runtime::pathTextFromUtf8(m_folder->path().toStdString()));
            runtime::SetModalSeam(&seam);
            static bool initialised = false;
            if (!initialised)
            {
                runtime::InitializeRuntime(handlers());
                ui::connectSessionEnd();
                initialised = true;
            }
            asWhenLoaded();
            app::InitGlobals();
            ASSERT_TRUE(runtime::LoadStartWindow(forms::mainwindow::Window));
            activate(mainWindow());
        }

        void TearDown() override
        {
            runtime::DestroyAllWindows();
            store::CloseAllDatabases();
            app::FreeGlobals();
            asWhenLoaded();
            runtime::SetModalSeam(nullptr);
            m_folder.reset();
        }

        std::string programFolder() const { return m_folder->path().toStdString(); }

        // Runs what is queued, deferred deletions included.
        static void processEvents()
        {
            for (int i = 0; i < 3; ++i)
            {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }

        static QWidget *mainWindow() { return runtime::windowWidget(forms::mainwindow::Window); }
        static QWidget *widget(runtime::UnitRef unit) { return runtime::unitWidget(unit); }
        static QAction *menuAction(runtime::UnitId item)
        {
            return runtime::menuAction(forms::mainwindow::Window, item);
        }
        static QToolButton *toolbarButton(int entry)
        {
            return runtime::toolbarButton(forms::mainwindow::Toolbar, entry);
        }

        // A cell's text in UTF-8; empty for an empty cell or one that does not exist.
        static std::string cell(int row, int column)
        {
            return utf8(runtime::textOf(runtime::GetCellData(forms::mainwindow::Grid, row, column)));
        }

        static void activate(QWidget *window)
        {
            if (!window)
                return;
            window->activateWindow();
            QApplication::setActiveWindow(window);
            processEvents();
        }

        // A key as the user presses it, with the focus where it is in the window.
        static void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            activate(window);
            QWidget *target = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyClick(target, key, modifiers);
        }

        static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

        // Runs fn once the window is loaded and shown (inside the modal loop that shows it);
        // fails the test when that does not happen within a few seconds.
        static void whenShown(runtime::WindowId window, std::function<void(QWidget *)> fn)
        {
            auto *timer = new QTimer(qApp);
            auto started = std::make_shared<QElapsedTimer>();
            started->start();
            QObject::connect(timer, &QTimer::timeout, qApp, [timer, started, window, fn] {
                QWidget *w = runtime::windowWidget(window);
                if (w && w->isVisible())
                {
                    timer->stop();
                    timer->deleteLater();
                    fn(w);
                }
                else if (started->elapsed() > 5000)
                {
                    timer->stop();
                    timer->deleteLater();
                    ADD_FAILURE() << "window 0x" << std::hex << window << " was not shown";
                }
            });
            timer->start(10);
        }

    private:
        std::unique_ptr<QTemporaryDir> m_folder;
    };
}
