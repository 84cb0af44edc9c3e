#include "ui/ClosePrompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "forms/MainWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "store/Database.h"
#include "ui/GlobalState.h"
#include "ui/LedgerCells.h"
#include "ui/SaveCommands.h"

namespace
{
    void answerSessionEnd(QSessionManager &manager)
    {
        if (ui::refusesSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    }
}

namespace ui
{
    void connectSessionEnd()
    {
        // Once per application object, or a log-off would ask once per connection.
        static QMetaObject::Connection connection;
        if (connection)
            return;
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            connection = QObject::connect(app, &QGuiApplication::commitDataRequest, app, &answerSessionEnd);
    }

    std::optional<bool> ConfirmCloseMainWindow()
    {
        // With no data row there is nothing to save and nothing to lose: an empty grid must never
        // replace a fund file through the prompt.
        if (documentModified == 1 && ledgerRowCount() > ledger::PurchaseRow)
        {
            const int answer = runtime::ShowMessageBox(GBK("    窗口将被关闭，是否保存所作的修改？. . .         "),
                                                       runtime::msgbox::YesNoCancel, GBK("关闭窗口"));
            if (answer == runtime::msgbox::AnswerCancel)
                return false;
            // Closing after a save that did not happen (failed, or its dialog cancelled) would lose the rows.
            if (answer == runtime::msgbox::AnswerYes && !SaveFundFile())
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
