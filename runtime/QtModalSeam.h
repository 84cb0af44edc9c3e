#pragma once

#include "runtime/Runtime.h"

namespace runtime
{
    // The production seam: real Qt message boxes and file dialogs, the desktop's browser.
    class QtModalSeam : public ModalSeam
    {
    public:
        int messageBox(const std::string &text, int style, const std::string &caption) override;
        std::optional<std::string> fileDialog(const FileDialogRequest &request) override;
        bool openWebAddress(const std::string &address) override;
    };
}
