#include "ui/ClosePrompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "forms/MainWindowIds.h"
#include "ledger/GlobalState.h"
#include "runtime/Gbk.h"
#include "runtime/GridRegistry.h"
#include "runtime/Runtime.h"
#include "store/Database.h"
#include "store/FundFile.h"

namespace
{
    void answerSessionEnd(QSessionManager &manager)
    {
        if (ui::refusesSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    }

    void connectSessionEnd()
    {
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::commitDataRequest, app, &answerSessionEnd);
    }
}

// Runs as the application object is made; this file is linked wherever the close prompt is.
Q_COREAPP_STARTUP_FUNCTION(connectSessionEnd)

namespace ui
{
    std::optional<bool> ConfirmCloseMainWindow()
    {
        if (ledger::documentModified == 1)
        {
            const int answer = runtime::ShowMessageBox(GBK("    窗口将被关闭，是否保存所作的修改？. . .         "),
                                                       runtime::msgbox::YesNoCancel, GBK("关闭窗口"));
            if (answer == runtime::msgbox::AnswerCancel)
                return false;
            // Closing after a save that did not happen (failed, or its dialog cancelled) would lose the rows.
            if (answer == runtime::msgbox::AnswerYes && !store::SaveFundFile())
                return false;
        }
        store::CloseAllDatabases();
        runtime::DestroyWindowOrUnit(forms::mainwindow::Window);
        return std::nullopt;
    }

    // A log-off or shutdown asks as the close box does; Cancel refuses it.
    bool refusesSessionEnd(bool interactionAllowed)
    {
        if (!runtime::IsWindowLoaded(forms::mainwindow::Window) || !interactionAllowed)
            return false;
        // No command runs before the prompt here, so the open edit is ended as a command would.
        runtime::endOpenCellEdits();
        const std::optional<bool> answer = ConfirmCloseMainWindow();
        return answer && !*answer;
    }

    void OnFileExit()
    {
        ConfirmCloseMainWindow();
    }
}
