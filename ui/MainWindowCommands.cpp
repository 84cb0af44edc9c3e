#include "ui/MainWindowCommands.h"

#include "forms/MainWindowIds.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "ui/ToolbarCommands.h"

namespace ui
{
    namespace mw = forms::mainwindow;

    void OnMainWindowResized()
    {
        using runtime::prop::Height;
        using runtime::prop::Width;
        const double w = runtime::ReadIntProperty(mw::Self, Width);
        runtime::WriteUnitProperty(mw::Grid, Width, static_cast<int>(w - 20.0));
        const double h = runtime::ReadIntProperty(mw::Self, Height);
        runtime::WriteUnitProperty(mw::Grid, Height, static_cast<int>(h - 90.0));
        runtime::WriteUnitProperty(mw::SeparatorLine, Width, runtime::ReadIntProperty(mw::Self, Width));
    }

    // Each entry that matches runs; the table holds every entry once.
    void OnToolbarButtonClicked(int entryIndex)
    {
        for (const ToolbarCommand &command : toolbarCommands())
        {
            if (command.entry == entryIndex)
                command.run();
        }
    }

    // Where no browser can be started, the address is shown so that the user can open it by hand.
    void OnViewFundNavPage()
    {
        const std::string &address = fundNavPageAddress();
        if (runtime::OpenWebAddress(address))
            return;
        runtime::ShowMessageBox(GBK("未能启动浏览器。请在浏览器中打开这个网址查看基金净值：\n") + address,
                                runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("查看基金净值"));
    }

    const std::string &fundNavPageAddress()
    {
        static const std::string address = "https://www.efunds.com.cn/";
        return address;
    }
}
