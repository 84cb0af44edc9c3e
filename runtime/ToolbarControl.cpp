/*
 * Builds one child widget per designed entry, a button or a separator line, and places them in
 * rows by hand instead of through a Qt layout. The state bits in m_entries are the source;
 * applyState carries them over to the widgets. Whatever may change a width or a visibility ends in
 * layoutEntries, which also serves heightForWidth as a pure measurement. Clicks leave through the
 * callback with the index of the entry.
 */
#include "runtime/ToolbarControl.h"

#include <algorithm>

#include <QFrame>
#include <QPainter>
#include <QToolButton>

namespace runtime
{
    namespace
    {
        // Serves both as the height of an entry and as the step from one row to the next.
        constexpr int ButtonHeight = 34;
        constexpr int SeparatorWidth = 8;
        constexpr int TopMargin = 2; // the divider line along the top edge and a pixel below it
        constexpr int MinimumButtonWidth = 36;
    }

    ToolbarControl::ToolbarControl(QWidget *parent, const ControlDefinition &design, std::function<void(int)> onClick)
        : QWidget(parent)
    {
        for (std::size_t i = 0; i < design.entries.size(); ++i)
        {
            Entry entry;
            entry.design = design.entries[i];
            if (entry.design.separator)
            {
                auto *line = new QFrame(this);
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                entry.widget = line;
            }
            else
            {
                auto *button = new QToolButton(this);
                button->setAutoRaise(true);
                button->setFocusPolicy(Qt::NoFocus);
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                button->setText(entry.design.caption);
                if (!entry.design.toolTip.isEmpty())
                    button->setToolTip(entry.design.toolTip);
                // The index counts separators too, so the number given to onClick fits button,
                // addState and state.
                const int index = static_cast<int>(i);
                // The lambda holds its own copy of onClick, since the constructor's parameter is
                // gone by the time of a click.
                connect(button, &QToolButton::clicked, this, [onClick, index] { onClick(index); });
                entry.widget = button;
            }
            // The stored state byte says 4 for enabled; the state bits say 4 for disabled.
            entry.state = (entry.design.state & 4) ? 0 : 4;
            // The entry joins the list before its state is applied, because applyState may lay out
            // m_entries and has to find this entry there.
            m_entries.push_back(entry);
            applyState(m_entries.back());
        }
    }

    void ToolbarControl::setImages(const std::vector<QImage> &images, QSize imageSize)
    {
        for (Entry &entry : m_entries)
        {
            auto *button = qobject_cast<QToolButton *>(entry.widget);
            if (!button)
                continue;
            button->setIconSize(imageSize);
            const int image = entry.design.image;
            // An image number outside the list, such as a negative one, leaves the button's icon
            // as it was.
            if (image >= 0 && image < static_cast<int>(images.size()))
                button->setIcon(QIcon(QPixmap::fromImage(images[static_cast<std::size_t>(image)])));
        }
        // Icon size and icon feed into the size hints of the buttons, so the positions are worked
        // out again.
        layoutEntries(width(), true);
    }

    QToolButton *ToolbarControl::button(int entry) const
    {
        if (entry < 0 || entry >= entryCount())
            return nullptr;
        return qobject_cast<QToolButton *>(m_entries[static_cast<std::size_t>(entry)].widget);
    }

    bool ToolbarControl::addState(int entry, int bits)
    {
        if (entry < 0 || entry >= entryCount())
            return false;
        Entry &e = m_entries[static_cast<std::size_t>(entry)];
        // Bits that are already set stay set, and the result is still true; false means that the
        // index is out of range.
        e.state |= bits;
        applyState(e);
        return true;
    }

    bool ToolbarControl::removeState(int entry, int bits)
    {
        if (entry < 0 || entry >= entryCount())
            return false;
        Entry &e = m_entries[static_cast<std::size_t>(entry)];
        e.state &= ~bits;
        applyState(e);
        return true;
    }

    int ToolbarControl::state(int entry) const
    {
        // -1 cannot be mistaken for an entry without any state, which gives 0.
        if (entry < 0 || entry >= entryCount())
            return -1;
        return m_entries[static_cast<std::size_t>(entry)].state;
    }

    void ToolbarControl::applyState(Entry &entry)
    {
        // isHidden tells whether the widget itself is hidden, not whether it can be seen, so the
        // comparison below also holds while the toolbar is not on screen.
        const bool hiddenBefore = entry.widget->isHidden();
        entry.widget->setHidden(entry.state & 8);
        if (auto *button = qobject_cast<QToolButton *>(entry.widget))
        {
            button->setEnabled(!(entry.state & 4));
            // Checkable comes before checked, because Qt ignores setChecked on a button that is
            // not checkable.
            button->setCheckable(entry.state & 1);
            button->setChecked(entry.state & 1);
            button->setDown(entry.state & 2);
        }
        // Hiding or showing an entry moves those after it; the other bits leave the places alone.
        if (hiddenBefore != entry.widget->isHidden())
            layoutEntries(width(), true);
    }

    // Walks the visible entries from left to right and returns the height they need; with place
    // false no widget is moved. At width 100, three buttons of 36 give x 0 and 36, then 72 + 36 =
    // 108 wraps the third to x 0, y 36, and the result is 36 + 34 + 1 = 71.
    int ToolbarControl::layoutEntries(int width, bool place) const
    {
        int x = 0;
        int y = TopMargin;
        for (const Entry &entry : m_entries)
        {
            if (entry.widget->isHidden())
                continue;
            int w = SeparatorWidth;
            if (const auto *button = qobject_cast<const QToolButton *>(entry.widget))
                w = std::max(MinimumButtonWidth, button->sizeHint().width());
            // Without the test for x > 0, an entry wider than the toolbar would leave an empty row
            // above itself.
            if (x > 0 && x + w > width)
            {
                x = 0;
                y += ButtonHeight;
            }
            if (place)
                entry.widget->setGeometry(x, y, w, ButtonHeight);
            x += w;
        }
        return y + ButtonHeight + 1;
    }

    int ToolbarControl::heightForWidth(int width) const
    {
        return layoutEntries(width, false);
    }

    void ToolbarControl::resizeEvent(QResizeEvent *)
    {
        layoutEntries(width(), true);
    }

    void ToolbarControl::paintEvent(QPaintEvent *)
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // The dark and the white line fill rows 0 and 1, the two rows that TopMargin keeps free of
        // entries.
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(Qt::white);
        painter.drawLine(0, 1, width(), 1);
    }
}
