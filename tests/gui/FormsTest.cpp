/*
 * Checks the three JSON forms in the program's Qt resources against the identifier constants that
 * the handlers use to address windows, controls and menu items. Each test reads one form with
 * readForm(), compares the window and its own unit, and checks the controls by identifier, kind
 * and name. It ends with the check that identifiers are distinct and that the handler names exist
 * in the table from ui::systemHandlers(). The tests work on parsed definitions, open no window and
 * share no state.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "forms/HelpWindowIds.h"
#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "runtime/FormDefinition.h"
#include "ui/Handlers.h"

// The forms the program carries agree with the identifiers the handlers use.
namespace
{
    using runtime::ControlKind;

    // A file that cannot be opened or parsed is recorded as a failure, with the parser's message
    // where there is one. The caller still receives a default form, so its own checks run on that
    // and add further failures.
    runtime::FormDefinition readForm(const char *name)
    {
        QFile file(QStringLiteral(":/forms/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QString error;
        const auto form = runtime::parseFormDefinition(file.readAll(), &error);
        EXPECT_TRUE(form) << name << ": " << error.toStdString();
        return form.value_or(runtime::FormDefinition{});
    }

    // A unit reference pairs a window with a unit, so both halves are checked: the window must be
    // this form and the unit must be one of its controls.
    void expectUnit(const runtime::FormDefinition &form, runtime::UnitRef unit, ControlKind kind, const char *name)
    {
        // The checks below are shared by many calls, so the trace puts the control's name into a
        // failure message.
        SCOPED_TRACE(name);
        EXPECT_EQ(unit.window, form.id);
        const runtime::ControlDefinition *c = form.control(unit.unit);
        // Guards the dereferences below. ASSERT returns from this helper only, so the caller goes
        // on with its next control.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, kind);
        EXPECT_EQ(c->name, QString::fromUtf8(name));
    }

    // One set takes the form's own unit, its controls and its menu records, so an identifier
    // shared between a control and a menu item fails just like one used by two controls.
    void expectDistinctUnitsAndKnownHandlers(const runtime::FormDefinition &form)
    {
        std::set<runtime::UnitId> ids{form.selfUnit};
        for (const runtime::ControlDefinition &c : form.controls)
            EXPECT_TRUE(ids.insert(c.id).second) << std::hex << c.id;
        for (const runtime::MenuRecord &m : form.menu)
            EXPECT_TRUE(ids.insert(m.id).second) << std::hex << m.id;
        // The form refers to handlers by name. A name without an entry in this table counts 0 and
        // fails.
        const runtime::HandlerTable handlers = ui::systemHandlers();
        for (const std::string &name : runtime::formHandlerNames(form))
            EXPECT_TRUE(handlers.count(name)) << name;
    }

    TEST(FormsTest, MainWindowAgreesWithItsIdentifiers)
    {
        namespace mw = forms::mainwindow;
        const runtime::FormDefinition form = readForm("MainWindow.json");
        EXPECT_EQ(form.id, mw::Window);
        EXPECT_EQ(form.selfUnit, mw::Self.unit);
        expectUnit(form, mw::Grid, ControlKind::Grid, "高级表格1");
        expectUnit(form, mw::Toolbar, ControlKind::ToolBar, "工具条1");
        expectUnit(form, mw::ProgressBar, ControlKind::ProcessBar, "进度条1");
        expectUnit(form, mw::SeparatorLine, ControlKind::ShapeBox, "外形框1");
        expectUnit(form, mw::SaveDialog, ControlKind::CommonDlg, "通用对话框保存");
        expectUnit(form, mw::OpenDialog, ControlKind::CommonDlg, "通用对话框打开");
        // Both dialogs are of kind CommonDlg, so the save flag is what tells them apart in
        // behaviour.
        EXPECT_TRUE(form.control(mw::SaveDialog.unit)->dialog.save);
        EXPECT_FALSE(form.control(mw::OpenDialog.unit)->dialog.save);
        // Menu records are checked for presence only; their texts are not compared here.
        for (runtime::UnitId item :
             {mw::menu::FileTitle, mw::menu::New, mw::menu::Open, mw::menu::Save, mw::menu::SaveAs, mw::menu::Exit,
              mw::menu::EditTitle, mw::menu::AddRecord, mw::menu::DeleteRecord, mw::menu::Copy, mw::menu::Paste,
              mw::menu::SelectAll, mw::menu::HelpTitle, mw::menu::Instructions, mw::menu::FundNavPage})
            EXPECT_NE(form.menuRecord(item), nullptr) << std::hex << item;
        const auto &entries = form.control(mw::Toolbar.unit)->entries;
        // The button constants index this list, so the size is asserted first: 25 entries allow
        // the indexes 0 to 24.
        ASSERT_EQ(entries.size(), 25u);
        // Separators take up an index too. An entry inserted in the form shifts those after it,
        // and a constant that then lands on a separator fails here.
        for (int entry : {mw::button::New, mw::button::Open, mw::button::Save, mw::button::SaveAs, mw::button::Add,
                          mw::button::Delete, mw::button::Copy, mw::button::Paste, mw::button::SelectAll,
                          mw::button::Help, mw::button::FundNav, mw::button::Exit})
            EXPECT_FALSE(entries[static_cast<std::size_t>(entry)].separator) << entry;
        expectDistinctUnitsAndKnownHandlers(form);
    }

    TEST(FormsTest, PurchaseWindowAgreesWithItsIdentifiers)
    {
        namespace pw = forms::purchasewindow;
        const runtime::FormDefinition form = readForm("PurchaseWindow.json");
        EXPECT_EQ(form.id, pw::Window);
        EXPECT_EQ(form.selfUnit, pw::Self.unit);
        // Every control of the form needs a row here, labels and separators included, because the
        // count is compared after the loop.
        const std::tuple<runtime::UnitRef, ControlKind, const char *> units[] = {
            {pw::DateBox, ControlKind::EditBox, "编辑框日期"},
            {pw::NameBox, ControlKind::EditBox, "编辑框名称"},
            {pw::CodeBox, ControlKind::EditBox, "编辑框代码"},
            {pw::TypeCombo, ControlKind::ComboBox, "组合框类型"},
            {pw::AmountBox, ControlKind::EditBox, "编辑框金额"},
            {pw::SubscriptionBox, ControlKind::EditBox, "编辑框手续费"},
            {pw::NavBox, ControlKind::EditBox, "编辑框净值"},
            {pw::RedemptionBox, ControlKind::EditBox, "编辑框费率"},
            {pw::ConfirmButton, ControlKind::SuperBtn, "超级按钮1"},
            {pw::HeadingLabel, ControlKind::Label, "标签7"},
            {pw::TopSeparator, ControlKind::ShapeBox, "外形框1"},
            {pw::DateLabel, ControlKind::Label, "标签9"},
            {pw::NameLabel, ControlKind::Label, "标签1"},
            {pw::CodeLabel, ControlKind::Label, "标签2"},
            {pw::TypeLabel, ControlKind::Label, "标签3"},
            {pw::AmountLabel, ControlKind::Label, "标签5"},
            {pw::SubscriptionLabel, ControlKind::Label, "标签4"},
            {pw::SubscriptionPercent, ControlKind::Label, "标签11"},
            {pw::NavLabel, ControlKind::Label, "标签10"},
            {pw::RedemptionLabel, ControlKind::Label, "标签6"},
            {pw::RedemptionPercent, ControlKind::Label, "标签12"},
            {pw::BottomSeparator, ControlKind::ShapeBox, "外形框2"},
            {pw::NoteLabel, ControlKind::Label, "标签8"}};
        for (const auto &[unit, kind, name] : units)
            expectUnit(form, unit, kind, name);
        // The loop shows that each listed unit exists; the equal count makes a control that was
        // added to the form but not to the table fail.
        EXPECT_EQ(form.controls.size(), std::size(units));
        expectDistinctUnitsAndKnownHandlers(form);
    }

    TEST(FormsTest, HelpWindowAgreesWithItsIdentifiers)
    {
        namespace hw = forms::helpwindow;
        const runtime::FormDefinition form = readForm("HelpWindow.json");
        EXPECT_EQ(form.id, hw::Window);
        EXPECT_EQ(form.selfUnit, hw::Self.unit);
        expectUnit(form, hw::UsageLabel, ControlKind::Label, "标签1");
        expectUnit(form, hw::ContactLabel, ControlKind::Label, "标签2");
        expectUnit(form, hw::AuthorLabel, ControlKind::Label, "标签3");
        EXPECT_EQ(form.controls.size(), 3u);
        // The form itself must name no events.
        EXPECT_TRUE(form.events.empty());
        expectDistinctUnitsAndKnownHandlers(form);
    }
}
