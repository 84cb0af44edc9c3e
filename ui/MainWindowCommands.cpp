#include "ui/MainWindowCommands.h"

#include "forms/MainWindowIds.h"
#include "ledger/DayRows.h"
#include "ledger/PurchaseRow.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "store/FundFile.h"
#include "ui/ClosePrompt.h"
#include "ui/GridEditCommands.h"
#include "ui/HelpWindow.h"
#include "ui/PurchaseWindow.h"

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

    // Twelve separate tests, not chained: the index matches at most one of them.
    void OnToolbarButtonClicked(int entryIndex)
    {
        if (entryIndex == mw::button::New)
            OnFileNew();
        if (entryIndex == mw::button::Open)
            store::OpenFundFile();
        if (entryIndex == mw::button::Save)
            store::OnFileSave();
        if (entryIndex == mw::button::SaveAs)
            store::OnFileSaveAs();
        if (entryIndex == mw::button::Add)
            ledger::OnAddNavRow();
        if (entryIndex == mw::button::Delete)
            OnDeleteRows();
        if (entryIndex == mw::button::Copy)
            OnEditCopy();
        if (entryIndex == mw::button::Paste)
            OnEditPaste();
        if (entryIndex == mw::button::SelectAll)
            OnEditSelectAll();
        if (entryIndex == mw::button::Help)
            OnHelpInstructions();
        if (entryIndex == mw::button::FundNav)
            OnViewFundNavPage();
        if (entryIndex == mw::button::Exit)
            OnFileExit();
    }

    // Where no browser can be started, the address is shown so that the user can open it by hand.
    void OnViewFundNavPage()
    {
        const std::string &address = FundNavPageAddress();
        if (runtime::OpenWebAddress(address))
            return;
        runtime::ShowMessageBox(GBK("未能启动浏览器。请在浏览器中打开这个网址查看基金净值：\n") + address,
                                runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("查看基金净值"));
    }

    const std::string &FundNavPageAddress()
    {
        static const std::string address = "https://www.efunds.com.cn/";
        return address;
    }
}
