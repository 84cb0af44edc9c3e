#pragma once

// The program with the production seam: real Qt message boxes and file dialogs, driven as a
// user would.

#include <functional>

#include <QApplication>
#include <QTimer>

#include "support/ProgramFixture.h"

namespace testsupport
{
    class RealDialogsTest : public ProgramTest
    {
    protected:
        void SetUp() override
        {
            ProgramTest::SetUp();
            runtime::SetModalSeam(nullptr);
        }

        // Runs fn on the modal dialog once it is shown.
        template <typename Dialog>
        static void whenDialogShown(std::function<void(Dialog *)> fn)
        {
            auto *timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, qApp, [timer, fn] {
                if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget()); d && d->isVisible())
                {
                    timer->stop();
                    timer->deleteLater();
                    fn(d);
                }
            });
            timer->start(10);
        }
    };
}
