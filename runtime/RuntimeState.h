#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/FormDefinition.h"
#include "runtime/Runtime.h"

class QEventLoop;
class QObject;

namespace runtime
{
    class FormWindow;

    // The runtime's own state: the forms, the loaded windows, the exit callbacks, the seam.
    struct RuntimeState
    {
        bool initialised = false;
        bool loopStarted = false;
        std::map<WindowId, FormDefinition> forms;
        std::map<WindowId, FormWindow *> loaded;
        std::vector<void (*)()> exitCallbacks;
        ModalSeam *seam = nullptr;
        std::unique_ptr<ModalSeam> productionSeam;
        QEventLoop *mainLoop = nullptr;
        QObject *keyRouter = nullptr;
        QObject *qtTranslations = nullptr;
    };

    RuntimeState &runtimeState();
    // The test seam when one is set, else the real Qt dialogs.
    ModalSeam &modalSeam();
    FormWindow *loadedWindow(WindowId window);
    // Creates the window from its form and raises its creation events; null when it is gone by then.
    FormWindow *createWindow(WindowId window);
    // Takes a window out of the loaded set and destroys it without a may-close event; ends its
    // modal loop, and the message loop when it was the last window.
    void destroyWindow(FormWindow *window);
}
