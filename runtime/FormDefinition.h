#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QString>

#include "runtime/GridModel.h"
#include "runtime/Runtime.h"

// A window's form as read from its JSON definition: design values, menus, toolbar entries and
// event bindings. Texts are kept as Qt strings, since they only meet Qt.
namespace runtime
{
    enum class ControlKind
    {
        Label,
        EditBox,
        ComboBox,
        SuperBtn,
        ShapeBox,
        ProcessBar,
        ToolBar,
        CommonDlg,
        Grid
    };

    enum class StartPosition
    {
        Design,
        Maximised,
        ScreenCentre
    };

    enum class TextAlignment
    {
        Left,
        Centre,
        Right
    };

    struct EventBinding
    {
        int event = 0;
        std::string handlerName;
        Handler handler;
    };

    struct FontSpec
    {
        int height = 0; // negative: character height in pixels; 0: the default GUI font
        int weight = 400;
        QString face;
    };

    // The bits of a menu record's flags.
    namespace menuflag
    {
        constexpr int Hidden = 1, Disabled = 2, Checked = 4;
    }

    struct MenuRecord
    {
        UnitId id = 0;
        int level = 0;
        int shortcut = 0;
        int flags = 0; // menuflag bits
        QString caption;
        std::string handlerName;
        Handler handler;
    };

    struct ToolbarEntry
    {
        bool separator = false;
        int image = -1;
        int state = 4; // the stored state byte: 4 enabled, 0 disabled
        QString caption;
        QString toolTip;
    };

    struct FileDialogDesign
    {
        bool save = false;
        QString title;
        QString fileName;
        QString filter;
        QString initialFolder;
        QString defaultExtension;
        int flags = 0;
    };

    struct ControlDefinition
    {
        QString name;
        ControlKind kind = ControlKind::Label;
        UnitId id = 0;
        QRect rect;
        bool visible = true;
        QString text;
        FontSpec font;
        std::optional<std::uint32_t> colour;     // text colour, 0xBBGGRR
        std::optional<std::uint32_t> background; // 0xBBGGRR; none: transparent or the control's default
        TextAlignment alignment = TextAlignment::Left;
        bool wordWrap = false;
        bool alignTop = false;
        std::optional<std::uint32_t> shadowColour;
        int shadowOffset = 2;
        // Combo box
        std::vector<QString> items;
        int selection = -1;
        // Edit box with an up-down adjuster in manual mode
        bool adjuster = false;
        // Picture button
        QString picture;
        std::uint32_t captionColour = 0x000000;
        std::uint32_t captionHotColour = 0x000000;
        // Progress bar
        int minimum = 0;
        int maximum = 100;
        int position = 0;
        // Toolbar: image k of the list is imageList with "##" replaced by k in two digits
        QString imageList;
        QSize imageSize{16, 15};
        int imageCount = 0;
        std::vector<ToolbarEntry> entries;
        FileDialogDesign dialog;
        GridDesign grid;
        std::vector<EventBinding> events;
    };

    struct FormDefinition
    {
        WindowId id = 0;
        UnitId selfUnit = 0;
        QString name;
        QString title;
        QRect rect; // outer rectangle, frame included
        StartPosition startPosition = StartPosition::Design;
        bool fixedBorder = true;
        bool minimiseBox = true;
        bool maximiseBox = false;
        bool escCloses = true;
        bool taskbarButton = true;
        std::optional<std::uint32_t> background;
        std::vector<QString> icon; // the images of the icon, small first
        std::vector<EventBinding> events;
        std::vector<MenuRecord> menu;
        std::vector<ControlDefinition> controls;

        const ControlDefinition *control(UnitId unit) const;
        const MenuRecord *menuRecord(UnitId unit) const;
        const EventBinding *binding(int event) const;
    };

    // Reads one form; nothing and a reason when the text is not a valid form.
    std::optional<FormDefinition> parseFormDefinition(const QByteArray &json, QString *error);
    // Binds every event binding to the handler of its name; false and the first unknown name otherwise.
    bool bindFormHandlers(FormDefinition &form, const HandlerTable &handlers, std::string *unknown);
    // Every handler name the form binds, in form order.
    std::vector<std::string> formHandlerNames(const FormDefinition &form);
}
