/*
 * Turns the JSON text of a form into a FormDefinition and then joins its handler names to
 * handlers. parseFormDefinition checks the syntax and passes the root object to readForm, which
 * goes through window, menu and controls with the small typed readers. A reader that meets a bad
 * value throws FormError, which parseFormDefinition catches, so a caller gets either a whole form
 * or nothing and a reason. Parsing leaves the handler slots empty; bindFormHandlers must fill them
 * before a window is built from the form, because menu actions copy their handler at that moment.
 */
#include "runtime/FormDefinition.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace runtime
{
    namespace
    {
        // Thrown inside the parser only, so that every malformed value ends the parse with one reason.
        struct FormError
        {
            QString reason;
        };

        // Being noreturn, it can end functions such as eventCode and readKind, which have no value
        // to return once their tables are exhausted.
        [[noreturn]] void fail(const QString &reason)
        {
            throw FormError{reason};
        }

        // Takes a JSON number or a text. A missing value is neither of them and fails, which is
        // what makes ids and the window unit mandatory.
        std::uint32_t readHex(const QJsonValue &v, const QString &what)
        {
            if (v.isDouble())
                return static_cast<std::uint32_t>(v.toInteger());
            bool ok = false;
            // Base 0 lets the prefix choose the base: "0x1F" and "31" both give 31, while "010"
            // gives 8, since a leading zero means octal.
            const std::uint32_t n = v.toString().toUInt(&ok, 0);
            if (!v.isString() || !ok)
                fail(what + ": not a number");
            return n;
        }

        // Only an absent key gives nothing. A key that is present must hold a valid number, so an
        // explicit null fails in readHex instead of counting as absent.
        std::optional<std::uint32_t> readOptionalHex(const QJsonObject &o, const char *key)
        {
            if (!o.contains(QLatin1String(key)))
                return std::nullopt;
            return readHex(o.value(QLatin1String(key)), QLatin1String(key));
        }

        // The fallback stands for an absent key alone; a text such as "5" or a null is refused,
        // not replaced.
        int readInt(const QJsonObject &o, const char *key, int fallback)
        {
            const QJsonValue v = o.value(QLatin1String(key));
            if (v.isUndefined())
                return fallback;
            if (!v.isDouble())
                fail(QLatin1String(key) + QLatin1String(": not a number"));
            return v.toInt();
        }

        bool readBool(const QJsonObject &o, const char *key, bool fallback)
        {
            const QJsonValue v = o.value(QLatin1String(key));
            if (v.isUndefined())
                return fallback;
            if (!v.isBool())
                fail(QLatin1String(key) + QLatin1String(": not true or false"));
            return v.toBool();
        }

        // An absent key and an empty text both come back as an empty string, so callers decide
        // what that means: readAlignment takes it as left, readKind refuses it.
        QString readText(const QJsonObject &o, const char *key)
        {
            const QJsonValue v = o.value(QLatin1String(key));
            if (!v.isUndefined() && !v.isString())
                fail(QLatin1String(key) + QLatin1String(": not a text"));
            return v.toString();
        }

        // The order is x, y, width, height: [10, 20, 100, 50] covers x from 10 to 109. A missing
        // key reads as an empty array, so the size test also makes the rectangle mandatory.
        QRect readRect(const QJsonObject &o, const char *key)
        {
            const QJsonArray a = o.value(QLatin1String(key)).toArray();
            if (a.size() != 4)
                fail(QLatin1String(key) + QLatin1String(": four numbers expected"));
            return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        }

        // Windows and controls have separate vocabularies: "clicked" on a window fails just as
        // "created" on a control does. A new event needs its line in the right table here before a
        // form can name it.
        int eventCode(const QString &name, bool window)
        {
            static const std::vector<std::pair<QString, int>> windowEvents{{"created", event::Created},
                                                                           {"mayClose", event::MayClose},
                                                                           {"destroyed", event::Destroyed},
                                                                           {"moved", event::Moved},
                                                                           {"sizeChanged", event::SizeChanged}};
            static const std::vector<std::pair<QString, int>> controlEvents{{"clicked", event::Clicked},
                                                                            {"cellEdited", event::CellEdited},
                                                                            {"rightButtonDown", event::RightButtonDown},
                                                                            {"adjusterStep", event::AdjusterStep}};
            for (const auto &[n, code] : window ? windowEvents : controlEvents)
                if (n == name)
                    return code;
            fail(QLatin1String("unknown event ") + name);
        }

        // The events are the keys of a JSON object, so the bindings come in the order of the
        // sorted keys, not in that of the text. An absent "events" object gives an empty list.
        std::vector<EventBinding> readEvents(const QJsonObject &o, bool window)
        {
            std::vector<EventBinding> events;
            const QJsonObject e = o.value(QLatin1String("events")).toObject();
            for (auto it = e.begin(); it != e.end(); ++it)
            {
                // An empty name is refused because bindFormHandlers looks up the name of each
                // event binding; menu records, in contrast, may go without a handler.
                if (!it.value().isString() || it.value().toString().isEmpty())
                    fail(QLatin1String("handler of ") + it.key() + QLatin1String(": not a name"));
                events.push_back({eventCode(it.key(), window), it.value().toString().toStdString(), {}});
            }
            return events;
        }

        // The match is exact and case-sensitive, and an absent kind arrives as an empty text and
        // fails.
        ControlKind readKind(const QString &kind)
        {
            static const std::vector<std::pair<QString, ControlKind>> kinds{
                {"Label", ControlKind::Label},       {"EditBox", ControlKind::EditBox},
                {"ComboBox", ControlKind::ComboBox}, {"SuperBtn", ControlKind::SuperBtn},
                {"ShapeBox", ControlKind::ShapeBox}, {"ProcessBar", ControlKind::ProcessBar},
                {"ToolBar", ControlKind::ToolBar},   {"CommonDlg", ControlKind::CommonDlg},
                {"Grid", ControlKind::Grid}};
            for (const auto &[n, k] : kinds)
                if (n == kind)
                    return k;
            fail(QLatin1String("unknown control kind ") + kind);
        }

        TextAlignment readAlignment(const QString &a)
        {
            if (a.isEmpty() || a == QLatin1String("left"))
                return TextAlignment::Left;
            if (a == QLatin1String("centre"))
                return TextAlignment::Centre;
            if (a == QLatin1String("right"))
                return TextAlignment::Right;
            fail(QLatin1String("unknown alignment ") + a);
        }

        // The fallbacks are the values of a fresh GridDesign, so a form needs to state only what
        // differs. An absent "grid" object reads as an empty one and still goes through the range
        // test below.
        GridDesign readGrid(const QJsonObject &g)
        {
            GridDesign d;
            d.columns = readInt(g, "columns", d.columns);
            d.rows = readInt(g, "rows", d.rows);
            d.fixedRows = readInt(g, "fixedRows", d.fixedRows);
            d.defaultRowHeight = readInt(g, "rowHeight", d.defaultRowHeight);
            d.defaultColumnWidth = readInt(g, "columnWidth", d.defaultColumnWidth);
            d.editable = readBool(g, "editable", d.editable);
            d.gridLineColour = readOptionalHex(g, "gridLineColour").value_or(d.gridLineColour);
            d.textColour = readOptionalHex(g, "textColour").value_or(d.textColour);
            d.background = readOptionalHex(g, "background").value_or(d.background);
            d.fixedBackground = readOptionalHex(g, "fixedBackground").value_or(d.fixedBackground);
            d.selectionBackground = readOptionalHex(g, "selectionBackground").value_or(d.selectionBackground);
            d.selectionTextColour = readOptionalHex(g, "selectionText").value_or(d.selectionTextColour);
            // Fixed rows are counted within the rows: with 3 rows, 3 fixed ones pass and 4 fail.
            if (d.columns < 1 || d.rows < 1 || d.fixedRows < 0 || d.fixedRows > d.rows)
                fail(QLatin1String("grid: rows or columns out of range"));
            return d;
        }

        ToolbarEntry readEntry(const QJsonObject &o)
        {
            // The fallbacks repeat the initialisers of ToolbarEntry, so a default that changes
            // must change in both places.
            ToolbarEntry e;
            e.separator = readBool(o, "separator", false);
            e.image = readInt(o, "image", -1);
            e.state = readInt(o, "state", 4);
            e.caption = readText(o, "caption");
            e.toolTip = readText(o, "toolTip");
            return e;
        }

        // Reads the keys of all kinds whatever the control is, so a "maximum" of the wrong type
        // fails even on a label. Only the dialog and grid parts depend on the kind.
        ControlDefinition readControl(const QJsonObject &o)
        {
            ControlDefinition c;
            c.name = readText(o, "name");
            c.kind = readKind(readText(o, "kind"));
            c.id = readHex(o.value(QLatin1String("id")), QLatin1String("id"));
            c.rect = readRect(o, "rect");
            c.visible = readBool(o, "visible", true);
            c.text = readText(o, "text");
            // An absent font is an empty object, which gives height 0, weight 400 and no face.
            const QJsonObject font = o.value(QLatin1String("font")).toObject();
            c.font.height = readInt(font, "height", 0);
            c.font.weight = readInt(font, "weight", 400);
            c.font.face = readText(font, "face");
            // Stays optional because black is 0 and must differ from "not given". The caption
            // colours further down need no such difference and fall back to 0.
            c.colour = readOptionalHex(o, "colour");
            c.background = readOptionalHex(o, "background");
            c.alignment = readAlignment(readText(o, "alignment"));
            c.wordWrap = readBool(o, "wordWrap", false);
            c.alignTop = readBool(o, "alignTop", false);
            c.shadowColour = readOptionalHex(o, "shadowColour");
            c.shadowOffset = readInt(o, "shadowOffset", 2);
            // An element that is not a text becomes an empty item instead of being dropped, so
            // later items keep the index that "selection" refers to.
            for (const QJsonValue &item : o.value(QLatin1String("items")).toArray())
                c.items.push_back(item.toString());
            c.selection = readInt(o, "selection", -1);
            c.adjuster = readBool(o, "adjuster", false);
            c.picture = readText(o, "picture");
            c.captionColour = readOptionalHex(o, "captionColour").value_or(0);
            c.captionHotColour = readOptionalHex(o, "captionHotColour").value_or(0);
            c.minimum = readInt(o, "minimum", 0);
            c.maximum = readInt(o, "maximum", 100);
            c.position = readInt(o, "position", 0);
            c.imageList = readText(o, "imageList");
            c.imageCount = readInt(o, "imageCount", 0);
            c.imageSize = QSize(readInt(o, "imageWidth", 16), readInt(o, "imageHeight", 15));
            // An element that is not an object becomes an entry of defaults, which keeps the
            // positions of the others.
            for (const QJsonValue &e : o.value(QLatin1String("entries")).toArray())
                c.entries.push_back(readEntry(e.toObject()));
            // The kind has to be known here, since "mode" is mandatory for a dialog. The dialog
            // keys lie directly in the control's object, whereas those of a grid have an object of
            // their own.
            if (c.kind == ControlKind::CommonDlg)
            {
                const QString mode = readText(o, "mode");
                if (mode != QLatin1String("open") && mode != QLatin1String("save"))
                    fail(QLatin1String("dialog mode: open or save expected"));
                c.dialog.save = mode == QLatin1String("save");
                c.dialog.title = readText(o, "title");
                c.dialog.fileName = readText(o, "fileName");
                c.dialog.filter = readText(o, "filter");
                c.dialog.initialFolder = readText(o, "initialFolder");
                c.dialog.defaultExtension = readText(o, "defaultExtension");
                c.dialog.flags = readInt(o, "flags", 0);
            }
            if (c.kind == ControlKind::Grid)
                c.grid = readGrid(o.value(QLatin1String("grid")).toObject());
            c.events = readEvents(o, false);
            return c;
        }

        // Menus come as a flat list in which the level alone tells the nesting: 0 is a title in
        // the bar, 1 an item below it, 2 an item of a submenu.
        MenuRecord readMenuRecord(const QJsonObject &o)
        {
            MenuRecord m;
            m.id = readHex(o.value(QLatin1String("id")), QLatin1String("menu id"));
            m.level = readInt(o, "level", 0);
            m.shortcut = readInt(o, "shortcut", 0);
            m.flags = readInt(o, "flags", 0);
            m.caption = readText(o, "caption");
            m.handlerName = readText(o, "handler").toStdString();
            // The window converts the level to an unsigned size when it builds the menu; a
            // negative one would become a huge number there, so it has to be stopped here.
            if (m.level < 0 || m.shortcut < 0 || m.shortcut > 76)
                fail(QLatin1String("menu record: level or shortcut out of range"));
            return m;
        }

        // Values are read in a fixed order, window, menu, controls, and the first bad one ends the
        // parse, so a reason names one problem even if the text holds several.
        FormDefinition readForm(const QJsonObject &root)
        {
            FormDefinition f;
            const QJsonObject w = root.value(QLatin1String("window")).toObject();
            // A missing window, one that is not an object and an empty one all end here.
            if (w.isEmpty())
                fail(QLatin1String("no window"));
            f.name = readText(w, "name");
            f.id = readHex(w.value(QLatin1String("id")), QLatin1String("window id"));
            f.selfUnit = readHex(w.value(QLatin1String("unit")), QLatin1String("window unit"));
            f.title = readText(w, "title");
            f.rect = readRect(w, "rect");
            const QString start = readText(w, "startPosition");
            if (start == QLatin1String("maximised"))
                f.startPosition = StartPosition::Maximised;
            else if (start == QLatin1String("screenCentre"))
                f.startPosition = StartPosition::ScreenCentre;
            else if (start.isEmpty() || start == QLatin1String("design"))
                f.startPosition = StartPosition::Design;
            else
                fail(QLatin1String("unknown start position ") + start);
            f.fixedBorder = readBool(w, "fixedBorder", true);
            f.minimiseBox = readBool(w, "minimiseBox", true);
            f.maximiseBox = readBool(w, "maximiseBox", false);
            f.escCloses = readBool(w, "escCloses", true);
            f.taskbarButton = readBool(w, "taskbarButton", true);
            f.background = readOptionalHex(w, "background");
            for (const QJsonValue &image : w.value(QLatin1String("icon")).toArray())
                f.icon.push_back(image.toString());
            f.events = readEvents(w, true);
            for (const QJsonValue &m : root.value(QLatin1String("menu")).toArray())
                f.menu.push_back(readMenuRecord(m.toObject()));
            // The order is kept because the window gives it two meanings: the first control is the
            // topmost and also the first in the tab order.
            for (const QJsonValue &c : root.value(QLatin1String("controls")).toArray())
                f.controls.push_back(readControl(c.toObject()));
            return f;
        }
    }

    // The first match counts if an id occurs twice. The pointer leads into the controls vector and
    // is valid only as long as that vector is not changed and the form lives.
    const ControlDefinition *FormDefinition::control(UnitId unit) const
    {
        for (const ControlDefinition &c : controls)
            if (c.id == unit)
                return &c;
        return nullptr;
    }

    const MenuRecord *FormDefinition::menuRecord(UnitId unit) const
    {
        for (const MenuRecord &m : menu)
            if (m.id == unit)
                return &m;
        return nullptr;
    }

    // A binding is returned even if its handler has not been bound yet, so the caller has to test
    // the handler before calling it.
    const EventBinding *FormDefinition::binding(int eventCode) const
    {
        for (const EventBinding &e : events)
            if (e.event == eventCode)
                return &e;
        return nullptr;
    }

    std::optional<FormDefinition> parseFormDefinition(const QByteArray &json, QString *error)
    {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        {
            if (error)
                *error = parseError.errorString();
            return std::nullopt;
        }
        // A throw unwinds the half-filled form, so no partial result gets out. Exceptions other
        // than FormError pass through to the caller.
        try
        {
            return readForm(doc.object());
        }
        catch (const FormError &e)
        {
            if (error)
                *error = e.reason;
            return std::nullopt;
        }
    }

    // A name used by several bindings appears once for each of them. The walk has the same order
    // as in bindFormHandlers, so the first name here that the table lacks is the one that function
    // reports.
    std::vector<std::string> formHandlerNames(const FormDefinition &form)
    {
        std::vector<std::string> names;
        for (const EventBinding &e : form.events)
            names.push_back(e.handlerName);
        for (const MenuRecord &m : form.menu)
            if (!m.handlerName.empty())
                names.push_back(m.handlerName);
        for (const ControlDefinition &c : form.controls)
            for (const EventBinding &e : c.events)
                names.push_back(e.handlerName);
        return names;
    }

    // Stops at the first unknown name, and slots filled before it keep their handlers, so after
    // false the form may be partly bound. A later call with a fuller table goes through all slots
    // again.
    bool bindFormHandlers(FormDefinition &form, const HandlerTable &handlers, std::string *unknown)
    {
        auto bind = [&](const std::string &name, Handler &slot) {
            const auto it = handlers.find(name);
            if (it == handlers.end())
            {
                if (unknown)
                    *unknown = name;
                return false;
            }
            slot = it->second;
            return true;
        };
        for (EventBinding &e : form.events)
            if (!bind(e.handlerName, e.handler))
                return false;
        // The test for an empty name must come first: a record without a handler is valid, and
        // looking up its empty name could end the whole binding.
        for (MenuRecord &m : form.menu)
            if (!m.handlerName.empty() && !bind(m.handlerName, m.handler))
                return false;
        for (ControlDefinition &c : form.controls)
            for (EventBinding &e : c.events)
                if (!bind(e.handlerName, e.handler))
                    return false;
        return true;
    }
}
