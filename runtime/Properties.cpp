/*
 * Reads and writes the properties of windows, menu items and controls, addressed by a unit
 * reference and a property number. Both entry points try the same order: the window itself, a menu
 * action, the properties of the control's kind, and last the geometry and visibility that widgets
 * share. Values arrive in several types, and wholeNumber and textValue turn them into what a
 * property needs. A read that finds nothing gives an empty value, and a write that finds nothing
 * gives false.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "runtime/FormWindow.h"
#include "runtime/GridUnits.h"
#include "runtime/LabelControl.h"
#include "runtime/ProgressBarControl.h"
#include "runtime/QtConvert.h"
#include "runtime/RuntimeState.h"

namespace runtime
{
    namespace
    {
        // Upper limit for a width or height written to a window or control; positions are not
        // limited by it.
        constexpr int MaxControlExtent = 32627;
        constexpr int MaxProgressPosition = 32767;

        // A number as a whole number, cut toward zero; out of range and NaN give the nearest limit or 0.
        int wholeNumber(const Value &v)
        {
            if (const int *i = std::get_if<int>(&v))
                return *i;
            if (const bool *b = std::get_if<bool>(&v))
                return *b ? 1 : 0;
            // Stays 0 for an empty value. Text counts by its leading number: "12abc" gives 12,
            // "-2.9" gives -2 and "abc" gives 0.
            double d = 0;
            if (const double *x = std::get_if<double>(&v))
                d = *x;
            else if (const std::string *s = std::get_if<std::string>(&v))
                d = std::strtod(s->c_str(), nullptr);
            // Must come before the clamp: NaN compares false with both limits, so it would pass
            // through and make the cast undefined.
            if (std::isnan(d))
                return 0;
            // Limited while still a double, since casting a number outside the int range is
            // undefined. 3e9 becomes 2147483647.
            return static_cast<int>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
        }

        // Gives a value as text: a string unchanged, an empty value as empty text, and whole
        // numbers and booleans through wholeNumber, so true reads "1".
        std::string textValue(const Value &v)
        {
            if (const std::string *s = std::get_if<std::string>(&v))
                return *s;
            if (std::holds_alternative<std::monostate>(v))
                return {};
            if (const double *d = std::get_if<double>(&v))
            {
                // Thirteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". Large
                // numbers turn to exponent form, as 1e15 gives "1e+15". The longest result, with
                // sign, point and exponent, fits well within 32 bytes.
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.13g", *d);
                return buffer;
            }
            return std::to_string(wholeNumber(v));
        }

        // Position and size are those of the outer frame, title bar and borders included, to match
        // what writeWindowProperty sets.
        Value readWindowProperty(FormWindow &w, int property)
        {
            switch (property)
            {
            case prop::Left:
                return w.frameGeometry().x();
            case prop::Top:
                return w.frameGeometry().y();
            case prop::Width:
                return w.outerSize().width();
            case prop::Height:
                return w.outerSize().height();
            case prop::Visible:
                return w.isVisible();
            case prop::Text:
                return gbkFromQt(w.windowTitle());
            default:
                return {};
            }
        }

        // Left, top, width and height move or size a rectangle; sizes are clamped as the runtime's are.
        bool applyRectProperty(QRect &r, int property, const Value &value)
        {
            // Moving keeps the size, and resizing keeps the top left corner. False means that the
            // property is not a geometric one and the rectangle is untouched, so callers can go on
            // to their other properties.
            switch (property)
            {
            case prop::Left:
                r.moveLeft(wholeNumber(value));
                return true;
            case prop::Top:
                r.moveTop(wholeNumber(value));
                return true;
            case prop::Width:
                // A width of -5 becomes 0 and one of 40000 becomes 32627.
                r.setWidth(std::clamp(wholeNumber(value), 0, MaxControlExtent));
                return true;
            case prop::Height:
                r.setHeight(std::clamp(wholeNumber(value), 0, MaxControlExtent));
                return true;
            default:
                return false;
            }
        }

        bool writeWindowProperty(FormWindow &w, int property, const Value &value)
        {
            // Starts from the current frame, so that the three values not being written stay as
            // they are.
            QRect outer = w.frameGeometry();
            if (applyRectProperty(outer, property, value))
            {
                w.setOuterGeometry(outer);
                return true;
            }
            switch (property)
            {
            case prop::Visible:
                w.setVisible(wholeNumber(value) != 0);
                return true;
            case prop::Text:
                w.setWindowTitle(qtFromGbk(textValue(value)));
                return true;
            default:
                return false;
            }
        }

        Value readMenuProperty(QAction &action, int property)
        {
            // The property states the opposite of Qt's flag: 0 is enabled, 1 is disabled. On
            // writing, any number but 0 disables.
            if (property == prop::MenuDisabled)
                return action.isEnabled() ? 0 : 1;
            if (property == prop::Visible)
                return action.isVisible();
            return {};
        }

        bool writeMenuProperty(QAction &action, int property, const Value &value)
        {
            if (property == prop::MenuDisabled)
                action.setEnabled(wholeNumber(value) == 0);
            else if (property == prop::Visible)
                action.setVisible(wholeNumber(value) != 0);
            else
                return false;
            return true;
        }

        // Properties that belong to one kind of control; none when the number is not one of them.
        std::optional<Value> readKindProperty(UnitRef ref, Unit &unit, int property)
        {
            // The casts below rely on the design kind matching the class of the widget made for
            // the unit, as static_cast checks nothing.
            const ControlKind kind = unit.design->kind;
            if (kind == ControlKind::EditBox && property == prop::Text)
                return gbkFromQt(static_cast<QLineEdit *>(unit.widget)->text());
            if (kind == ControlKind::Label && property == prop::Text)
                return gbkFromQt(static_cast<LabelControl *>(unit.widget)->text());
            if (kind == ControlKind::ComboBox)
            {
                auto *combo = static_cast<QComboBox *>(unit.widget);
                if (property == prop::Text)
                    return gbkFromQt(combo->currentText());
                if (property == prop::ComboSelection)
                    return combo->currentIndex();
            }
            // Read from the unit and not from the bar, which may show a clamped value.
            if (kind == ControlKind::ProcessBar && property == prop::ProgressPosition)
                return unit.progressPosition;
            if (kind == ControlKind::CommonDlg)
            {
                if (property == prop::DialogFileName)
                    return pathTextFromQt(unit.dialogFileName);
                if (property == prop::DialogInitialFolder)
                    return pathTextFromQt(unit.dialogInitialFolder);
                // An empty value, not nullopt: it ends the lookup here, so a dialog unit never
                // reaches the shared geometry properties.
                return Value{};
            }
            if (kind == ControlKind::Grid && property == prop::GridRowCount)
                return gridRowCount(ref);
            return std::nullopt;
        }

        // Three outcomes: true for written, false for refused, and nullopt when the property does
        // not belong to the kind, which lets WriteUnitProperty try the shared ones.
        std::optional<bool> writeKindProperty(UnitRef ref, Unit &unit, int property, const Value &value)
        {
            const ControlKind kind = unit.design->kind;
            if (kind == ControlKind::EditBox && property == prop::Text)
            {
                static_cast<QLineEdit *>(unit.widget)->setText(qtFromGbk(textValue(value)));
                return true;
            }
            if (kind == ControlKind::Label && property == prop::Text)
            {
                static_cast<LabelControl *>(unit.widget)->setText(qtFromGbk(textValue(value)));
                return true;
            }
            if (kind == ControlKind::ComboBox)
            {
                auto *combo = static_cast<QComboBox *>(unit.widget);
                if (property == prop::Text)
                {
                    combo->setEditText(qtFromGbk(textValue(value)));
                    return true;
                }
                if (property == prop::ComboSelection)
                {
                    const int n = wholeNumber(value);
                    // With three items, 7 selects the last, index 2, and -4 selects none. An empty
                    // list gives count - 1 = -1, which is no selection too.
                    combo->setCurrentIndex(n < 0 ? -1 : std::min(n, combo->count() - 1));
                    // Without a selected item the edit text is emptied as well, so the Text
                    // property then reads back empty.
                    if (combo->currentIndex() < 0)
                        combo->setEditText(QString());
                    return true;
                }
            }
            if (kind == ControlKind::ProcessBar && property == prop::ProgressPosition)
            {
                auto *bar = static_cast<ProgressBarControl *>(unit.widget);
                // The unit keeps the position as written, up to the fixed limit, and only the
                // displayed value obeys the bar's range. On a bar from 0 to 100, writing 150 shows
                // 100 and reads back 150.
                unit.progressPosition = std::clamp(wholeNumber(value), 0, MaxProgressPosition);
                bar->showPosition(std::clamp(unit.progressPosition, bar->minimum(), bar->maximum()));
                return true;
            }
            if (kind == ControlKind::CommonDlg)
            {
                if (property == prop::DialogFileName)
                    unit.dialogFileName = qtFromPathText(textValue(value));
                else if (property == prop::DialogInitialFolder)
                    unit.dialogInitialFolder = qtFromPathText(textValue(value));
                else
                    return false;
                return true;
            }
            if (kind == ControlKind::Grid && property == prop::GridRowCount)
                return setGridRowCount(ref, wholeNumber(value));
            return std::nullopt;
        }
    }

    // The order of the tests matters: a kind's own properties come before the shared ones, and the
    // widget is needed only for the latter.
    Value ReadUnitProperty(UnitRef ref, int property)
    {
        FormWindow *w = loadedWindow(ref.window);
        if (!w)
            return {};
        if (ref.unit == w->form().selfUnit)
            return readWindowProperty(*w, property);
        if (QAction *action = w->menuAction(ref.unit))
            return readMenuProperty(*action, property);
        Unit *unit = w->unit(ref.unit);
        if (!unit)
            return {};
        if (std::optional<Value> v = readKindProperty(ref, *unit, property))
            return *v;
        // A unit without a widget has no geometry or visibility to report.
        if (!unit->widget)
            return {};
        const QRect r = unit->widget->geometry();
        switch (property)
        {
        case prop::Left:
            return r.x();
        case prop::Top:
            return r.y();
        case prop::Width:
            return r.width();
        case prop::Height:
            return r.height();
        case prop::Visible:
            // Asks whether the control itself was hidden. isVisible would also be false while only
            // its window is hidden, and the property would change with the window.
            return !unit->widget->isHidden();
        default:
            return {};
        }
    }

    // Mirrors the order of ReadUnitProperty. True means the property was accepted, even when its
    // value had to be clamped.
    bool WriteUnitProperty(UnitRef ref, int property, const Value &value)
    {
        FormWindow *w = loadedWindow(ref.window);
        if (!w)
            return false;
        if (ref.unit == w->form().selfUnit)
            return writeWindowProperty(*w, property, value);
        if (QAction *action = w->menuAction(ref.unit))
            return writeMenuProperty(*action, property, value);
        Unit *unit = w->unit(ref.unit);
        if (!unit)
            return false;
        if (std::optional<bool> done = writeKindProperty(ref, *unit, property, value))
            return *done;
        QWidget *widget = unit->widget;
        if (!widget)
            return false;
        QRect r = widget->geometry();
        if (applyRectProperty(r, property, value))
        {
            // The rectangle is relative to the parent widget, as in reading, so the other three
            // values go back unchanged.
            widget->setGeometry(r);
            return true;
        }
        if (property != prop::Visible)
            return false;
        widget->setVisible(wholeNumber(value) != 0);
        return true;
    }

    // Converts whatever the property holds: visible gives 1, and an unloaded window, unknown unit
    // or unknown property gives 0 like a real zero.
    int ReadIntProperty(UnitRef unit, int property)
    {
        return wholeNumber(ReadUnitProperty(unit, property));
    }

    // Follows textValue, so a missing property gives empty text and a width of 80 gives "80".
    std::string ReadTextProperty(UnitRef unit, int property)
    {
        return textValue(ReadUnitProperty(unit, property));
    }
}
