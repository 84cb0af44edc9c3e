/*
 * Keeps the registry of form definitions and loaded windows in one shared RuntimeState and drives
 * windows from start to exit. Initialisation fills the form table; after that createWindow builds
 * a window from its definition and destroyWindow takes it out of the registry again. The main loop
 * and a modal window's nested loop are both ended from destroyWindow, so closing a window is what
 * lets RunMessageLoop or LoadWindow return. InitializeRuntimeFromFolder has to run before windows
 * are created, since createWindow finds nothing in an empty form table.
 */
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWindow>

#include "runtime/ActiveWindowKeeper.h"
#include "runtime/FormWindow.h"
#include "runtime/Gbk.h"
#include "runtime/KeyRouter.h"
#include "runtime/QtModalSeam.h"
#include "runtime/RuntimeQt.h"
#include "runtime/RuntimeState.h"

namespace runtime
{
    RuntimeState &runtimeState()
    {
        // Constructed on the first call, so callers get the same instance whatever the order of
        // static initialisation.
        static RuntimeState state;
        return state;
    }

    ModalSeam &modalSeam()
    {
        RuntimeState &st = runtimeState();
        // A seam set in the state wins; otherwise the Qt one is built on first need and kept for
        // later calls.
        if (st.seam)
            return *st.seam;
        if (!st.productionSeam)
            st.productionSeam = std::make_unique<QtModalSeam>();
        return *st.productionSeam;
    }

    FormWindow *loadedWindow(WindowId window)
    {
        const auto &loaded = runtimeState().loaded;
        const auto it = loaded.find(window);
        return it == loaded.end() ? nullptr : it->second;
    }

    void InitializeRuntime(const HandlerTable &handlers)
    {
        // Relative file names used later resolve against the program's folder, wherever it was
        // started from.
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        InitializeRuntimeFromFolder(QStringLiteral(":/forms"), handlers);
    }

    void InitializeRuntimeFromFolder(const QString &path, const HandlerTable &handlers)
    {
        RuntimeState &st = runtimeState();
        st.forms.clear();
        const QDir folder(path);
        const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            FatalRuntimeError(std::nullopt, GBK("载入窗口模板数据段出错!"));
        for (const QString &name : files)
        {
            QFile file(folder.filePath(name));
            std::optional<FormDefinition> form;
            if (file.open(QIODevice::ReadOnly))
                form = parseFormDefinition(file.readAll(), nullptr);
            // The order matters: the form is dereferenced only once parsing succeeded. A second
            // file with an id already in the table is fatal too, so ids stay unique.
            if (!form || !bindFormHandlers(*form, handlers, nullptr) || st.forms.count(form->id))
                FatalRuntimeError(std::nullopt, GBK("载入窗口模板数据段出错!"));
            st.forms.emplace(form->id, std::move(*form));
        }
        if (!st.qtTranslations)
        {
            // Qt's own texts (standard buttons, file dialogs) in the language of the forms, whatever
            // the locale; without the catalogue they stay English. The file dialogs' dates, sizes
            // and types follow the default locale; the number texts of the forms take none.
            const QLocale chinese(QLocale::Chinese, QLocale::China);
            QLocale::setDefault(chinese);
            auto *translator = new QTranslator(qApp);
            if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(translator);
            // Stored even if the catalogue did not load, so a repeated initialisation neither
            // retries nor installs a second translator.
            st.qtTranslations = translator;
        }
        if (!st.keyRouter)
        {
            st.keyRouter = new KeyRouter(qApp);
            // A filter on the application object sees events before the widget they are meant for;
            // installed once, or each key would be judged twice.
            qApp->installEventFilter(st.keyRouter);
        }
        st.initialised = true;
    }

    // Returns the window already loaded under this id, or a new one that is not yet shown. Null
    // means either an unknown id or a window destroyed by its own creation events; callers tell
    // the two apart by looking in the form table.
    FormWindow *createWindow(WindowId window)
    {
        RuntimeState &st = runtimeState();
        if (FormWindow *existing = loadedWindow(window))
            return existing;
        const auto it = st.forms.find(window);
        if (it == st.forms.end())
            return nullptr;
        auto *w = new FormWindow(it->second);
        if (!it->second.taskbarButton)
            for (const auto &[id, other] : st.loaded)
                if (other->form().taskbarButton && other->windowHandle())
                {
                    w->windowHandle()->setTransientParent(other->windowHandle());
                    break;
                }
        // Registered before the creation events, so that a handler asking for this window finds it
        // instead of building another.
        st.loaded[window] = w;
        w->raiseCreationEvents();
        return w->destroying() ? nullptr : w;
    }

    void destroyWindow(FormWindow *window)
    {
        if (!window || window->destroying())
            return;
        RuntimeState &st = runtimeState();
        // Raised while the window is still registered, so its handler can still look it up by id.
        window->raiseEvent(event::Destroyed);
        window->beginDestruction();
        const auto it = st.loaded.find(window->id());
        if (it != st.loaded.end() && it->second == window)
            st.loaded.erase(it);
        window->hide();
        // Lets the LoadWindow call that is blocked on this window continue.
        if (window->modalLoop())
            window->modalLoop()->quit();
        // Deletion is deferred because the call may come from one of the window's own handlers,
        // still on the stack.
        window->deleteLater();
        if (st.loaded.empty() && st.loopStarted && st.mainLoop)
            st.mainLoop->quit();
    }

    bool LoadStartWindow(WindowId window)
    {
        FormWindow *w = createWindow(window);
        if (!w)
        {
            if (!runtimeState().forms.count(window))
                FatalRuntimeError(std::nullopt, GBK("载入启动窗口失败"));
            return false;
        }
        w->showAsDesigned();
        return true;
    }

    void RunMessageLoop()
    {
        RuntimeState &st = runtimeState();
        st.loopStarted = true;
        // With no window left nothing would ever quit the loop, so it is not entered.
        if (st.loaded.empty())
            return;
        QEventLoop loop;
        st.mainLoop = &loop;
        loop.exec();
        st.mainLoop = nullptr;
    }

    // Returns false only for an unknown id; a window that destroyed itself during creation still
    // counts as loaded. A modal call blocks until the window is destroyed, but asking modally for
    // a window that was already loaded just shows it and returns.
    bool LoadWindow(WindowId window, std::optional<WindowId>, bool modal)
    {
        const bool wasLoaded = loadedWindow(window) != nullptr;
        FormWindow *w = createWindow(window);
        if (!w)
            return runtimeState().forms.count(window) > 0;
        if (!modal || wasLoaded)
        {
            w->showAsDesigned();
            return true;
        }
        const ActiveWindowKeeper keeper;
        // Remembers each window's own state: with A enabled and B already disabled by an outer
        // modal window, A is enabled again afterwards and B stays disabled. The guarded pointers
        // cover windows deleted while the loop runs.
        std::vector<std::pair<QPointer<FormWindow>, bool>> others;
        for (const auto &[id, other] : runtimeState().loaded)
        {
            if (other == w)
                continue;
            others.emplace_back(other, other->isEnabled());
            other->setEnabled(false);
        }
        QPointer<FormWindow> self(w);
        QEventLoop loop;
        w->setModalLoop(&loop);
        w->showAsDesigned();
        // Showing can run handlers that destroy the window. The quit would then have come before
        // exec and been lost, leaving the loop with nothing to end it.
        if (self && !self->destroying())
            loop.exec();
        if (self)
            self->setModalLoop(nullptr);
        for (auto &[other, enabled] : others)
            if (other && !other->destroying())
                other->setEnabled(enabled);
        return true;
    }

    void DestroyWindowOrUnit(WindowId window, int immediately)
    {
        FormWindow *w = loadedWindow(window);
        if (!w)
            return;
        if (immediately != 0)
        {
            destroyWindow(w);
            return;
        }
        // Queued: handled on a later turn of the loop; dropped when the window is gone by then.
        QPointer<FormWindow> target(w);
        QMetaObject::invokeMethod(
            qApp,
            [target] {
                if (target)
                    destroyWindow(target);
            },
            Qt::QueuedConnection);
    }

    bool IsWindowLoaded(WindowId window)
    {
        return loadedWindow(window) != nullptr;
    }

    void RegisterExitCallback(void (*fn)())
    {
        auto &callbacks = runtimeState().exitCallbacks;
        // Null and repeated registrations are ignored, so a function runs once, in order of first
        // registration.
        if (fn && std::find(callbacks.begin(), callbacks.end(), fn) == callbacks.end())
            callbacks.push_back(fn);
    }

    void DestroyAllWindows()
    {
        // Starts from the beginning each time, because destroying a window erases its entry and
        // its handlers may load or destroy others, which would upset a running iterator.
        while (!runtimeState().loaded.empty())
            destroyWindow(runtimeState().loaded.begin()->second);
        // No loop may be running any more to carry out the deferred deletions, so they are forced
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void ShutDownRuntime()
    {
        RuntimeState &st = runtimeState();
        // The list is taken out before the calls, so a callback that registers another does not
        // disturb the iteration, and a second shutdown does not repeat these.
        const std::vector<void (*)()> callbacks = std::move(st.exitCallbacks);
        st.exitCallbacks.clear();
        for (void (*fn)() : callbacks)
            fn();
        DestroyAllWindows();
    }

    void FatalRuntimeError(std::optional<int> code, const std::string &message)
    {
        std::string text = GBK("运行时出错!\r\n\r\n");
        if (code)
            text += GBK("错误代码：") + std::to_string(*code) + "\r\n\r\n";
        if (!message.empty())
            text += GBK("错误信息：") + message + "\r\n";
        // Cleared first, so a shutdown reached while the message box is open runs no callbacks.
        runtimeState().exitCallbacks.clear();
        modalSeam().messageBox(text, msgbox::IconStop, GBK("错误"));
        // _Exit skips destructors and atexit handlers and need not flush C streams, so buffered
        // output is written out here.
        std::fflush(nullptr);
        std::_Exit(-1);
    }
}
