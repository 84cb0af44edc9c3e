/*
 * Builds a live Qt window from a FormDefinition and turns Qt's signals and events into calls of
 * the form's handlers. The constructor makes the menu bar, the client widget, the controls and the
 * native window; handlers stay silent until raiseCreationEvents switches m_eventsOn on, and
 * beginDestruction switches it off again. Menu choices and button clicks first end open cell
 * edits, which may itself run handlers and destroy the window, hence the QPointer checks.
 * Positions are handled as outer rectangles, frame included: m_normalOuter is the one to return to
 * after maximising, and m_fitting marks changes made by setOuterGeometry itself.
 */
#include "runtime/FormWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "runtime/EditBoxControl.h"
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "runtime/LabelControl.h"
#include "runtime/MenuShortcut.h"
#include "runtime/Picture.h"
#include "runtime/PictureButton.h"
#include "runtime/ProgressBarControl.h"
#include "runtime/QtConvert.h"
#include "runtime/RuntimeState.h"
#include "runtime/ShapeLine.h"
#include "runtime/ToolbarControl.h"

namespace runtime
{
    namespace
    {
        // CustomizeWindowHint drops Qt's default set of buttons, so each one has to be named:
        // close is always there, minimise and maximise only if the form asks for them.
        Qt::WindowFlags flagsOf(const FormDefinition &form)
        {
            // A window without a taskbar button of its own is a dialog standing for another window.
            Qt::WindowFlags flags = (form.taskbarButton ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint
                | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (form.minimiseBox)
                flags |= Qt::WindowMinimizeButtonHint;
            if (form.maximiseBox)
                flags |= Qt::WindowMaximizeButtonHint;
            return flags;
        }

        // Starts from the application's font, so height 0 keeps its size and an empty face its
        // family. The sign of the height makes no difference here: -12 and 12 both give 12 pixels.
        QFont controlFont(const FontSpec &spec)
        {
            QFont font = QApplication::font();
            if (spec.height < 0)
                font.setPixelSize(-spec.height);
            else if (spec.height > 0)
                font.setPixelSize(spec.height);
            if (!spec.face.isEmpty())
                font.setFamily(spec.face);
            // Rounds the weight down to a multiple of ten and holds it between 100 and 900: 455
            // gives 450, 0 gives 100 and 1000 gives 900.
            font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight / 10 * 10, 100, 900)));
            return font;
        }

        int textFlags(const ControlDefinition &c)
        {
            int flags = c.alignment == TextAlignment::Right ? Qt::AlignRight
                : c.alignment == TextAlignment::Centre      ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
            flags |= c.alignTop ? Qt::AlignTop : Qt::AlignVCenter;
            flags |= c.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            return flags;
        }

        // A picture of the forms' resources; a null image when it is missing or cannot be decoded.
        QImage formPicture(const QString &path)
        {
            QFile file(QLatin1String(":/forms/") + path);
            if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
                return {};
            return decodePicture(file.readAll());
        }

        // For "tb##.png" and k = 3 the path is "tb03.png". A picture that cannot be loaded still
        // adds a null image, so that image k stays at index k.
        std::vector<QImage> imageList(const ControlDefinition &c)
        {
            std::vector<QImage> images;
            for (int k = 0; k < c.imageCount; ++k)
            {
                QString path = c.imageList;
                path.replace(QLatin1String("##"), QString::number(k).rightJustified(2, QLatin1Char('0')));
                images.push_back(formPicture(path));
            }
            return images;
        }

        // Without a colour the widget keeps its look. The palette colour alone is not enough for a
        // child widget, which paints its background only with autoFillBackground on.
        void setBackground(QWidget *widget, const std::optional<std::uint32_t> &bgr)
        {
            if (!bgr)
                return;
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, colourFromBgr(*bgr));
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
    }

    FormWindow::FormWindow(const FormDefinition &form)
        : QWidget(nullptr, flagsOf(form))
        , m_form(form)
    {
        setWindowTitle(form.title);
        QIcon icon;
        for (const QString &image : form.icon)
            icon.addPixmap(QPixmap::fromImage(formPicture(image)));
        setWindowIcon(icon);
        setBackground(this, form.background);
        if (!form.menu.empty())
            buildMenuBar();
        // Holds the controls, so that their rectangles count from below the menu bar. It must
        // exist before create() and the geometry call, because a resize event runs layoutClient,
        // which uses it.
        m_client = new QWidget(this);
        buildControls();
        // Makes the native window now, so that setOuterGeometry finds a window handle to ask for
        // the frame margins; without a handle it would count the frame as zero.
        create();
        setOuterGeometry(form.rect);
        // Set by hand, because the resize and move handlers record nothing while m_fitting is set
        // or the window is hidden.
        m_normalOuter = form.rect;
    }

    FormWindow::~FormWindow() = default;

    // From here on raiseEvent and raiseUnitEvent call no handler and grid() finds nothing, even
    // while the widgets still exist.
    void FormWindow::beginDestruction()
    {
        m_eventsOn = false;
        m_destroying = true;
    }

    Unit *FormWindow::unit(UnitId id)
    {
        const auto it = m_units.find(id);
        return it == m_units.end() ? nullptr : &it->second;
    }

    // Null for an unknown id, for a unit without a widget, for a widget of another kind and for
    // every id once destruction has begun.
    GridView *FormWindow::grid(UnitId id)
    {
        const Unit *u = m_destroying ? nullptr : unit(id);
        return u ? qobject_cast<GridView *>(u->widget) : nullptr;
    }

    std::vector<GridView *> FormWindow::grids()
    {
        std::vector<GridView *> all;
        // Asks grid() for each id instead of casting here, so the list is empty during destruction
        // as well.
        for (const auto &[id, u] : m_units)
            if (GridView *g = grid(id))
                all.push_back(g);
        return all;
    }

    QAction *FormWindow::menuAction(UnitId id) const
    {
        const auto it = m_menuActions.find(id);
        return it == m_menuActions.end() ? nullptr : it->second;
    }

    QMenu *FormWindow::menuOf(UnitId title) const
    {
        const auto it = m_menus.find(title);
        return it == m_menus.end() ? nullptr : it->second;
    }

    // Turns the flat records into nested menus, with a stack of the open ones. Take the levels 0,
    // 1, 2, 1: the title is pushed; the first item opens a submenu, since the next record is
    // deeper, and is pushed too; the level 2 item goes into that submenu; the last record cuts the
    // stack back to one and lands under the title again.
    void FormWindow::buildMenuBar()
    {
        m_menuBar = new QMenuBar(this);
        // Keeps the bar inside the window on every platform, as layoutClient reserves room for it
        // there.
        m_menuBar->setNativeMenuBar(false);
        // menus[level] holds the items of level + 1.
        std::vector<QMenu *> menus;
        for (std::size_t i = 0; i < m_form.menu.size(); ++i)
        {
            const MenuRecord &record = m_form.menu[i];
            const bool opensMenu = i + 1 < m_form.menu.size() && m_form.menu[i + 1].level > record.level;
            // Captions are shown as stored: no character marks a mnemonic.
            QString caption = record.caption;
            caption.replace(QLatin1Char('&'), QLatin1String("&&"));
            QAction *action = nullptr;
            // Shrinking closes the deeper menus; growing fills the gap with null. A level 2 record
            // straight after a title finds null at the back and is skipped below, so it gets no
            // action.
            menus.resize(static_cast<std::size_t>(record.level));
            if (record.level == 0)
            {
                QMenu *menu = m_menuBar->addMenu(caption);
                m_menus[record.id] = menu;
                menus.push_back(menu);
                action = menu->menuAction();
            }
            else if (menus.size() < static_cast<std::size_t>(record.level) || !menus.back())
            {
                continue; // an item without a title above it
            }
            else if (record.caption == QLatin1String("-"))
            {
                action = menus.back()->addSeparator();
            }
            else if (opensMenu)
            {
                QMenu *menu = menus.back()->addMenu(caption);
                m_menus[record.id] = menu;
                menus.push_back(menu);
                action = menu->menuAction();
            }
            else
            {
                const MenuShortcut shortcut = menuShortcut(record.shortcut);
                // Qt's menus show the text after a tab in the shortcut column; the key itself is
                // set separately below.
                action = menus.back()->addAction(shortcut.name.isEmpty() ? caption
                                                                         : caption + QLatin1Char('\t') + shortcut.name);
                if (!shortcut.keys.isEmpty())
                {
                    // Adding the action to the window as well ties the shortcut to the window, not
                    // only to the menu that shows the item.
                    action->setShortcut(shortcut.keys);
                    action->setShortcutContext(Qt::WindowShortcut);
                    addAction(action);
                }
                // The closure holds its own copy of the handler, so binding the form anew after
                // this point does not reach the menu. Window and control events look up their
                // binding at each raise.
                const Handler handler = record.handler;
                connect(action, &QAction::triggered, this, [this, handler] {
                    if (!m_eventsOn || !handler)
                        return;
                    // Ending the edits can run handlers that destroy the window or switch its
                    // events off, so both are tested again before the item's own handler runs.
                    QPointer<FormWindow> self(this);
                    endOpenCellEdits();
                    if (self && self->m_eventsOn)
                        handler({});
                });
            }
            // An action must be checkable before setChecked has an effect, hence the order. Flags
            // of 5, for example, are Checked and Hidden: the item is ticked but not shown.
            if (record.flags & menuflag::Checked)
            {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setEnabled(!(record.flags & menuflag::Disabled));
            action->setVisible(!(record.flags & menuflag::Hidden));
            m_menuActions[record.id] = action;
        }
    }

    void FormWindow::buildControls()
    {
        // Later siblings are drawn over earlier ones, and the form lists the topmost control first.
        for (auto it = m_form.controls.rbegin(); it != m_form.controls.rend(); ++it)
        {
            Unit unit;
            // Points into m_form.controls, as do the references caught in createControl, so that
            // vector must not be changed while the window lives.
            unit.design = &*it;
            unit.widget = createControl(*it);
            // The unit's position has limits of its own, apart from the bar's range: with a range
            // of 0 to 100 and a position of 150 the unit holds 150 while the bar shows 100.
            unit.progressPosition = std::clamp(it->position, 0, 32767);
            unit.dialogFileName = it->dialog.fileName;
            unit.dialogInitialFolder = it->dialog.initialFolder;
            if (unit.widget)
            {
                // A toolbar ignores its design rectangle, since layoutClient docks it across the
                // top of the client area.
                if (it->kind != ControlKind::ToolBar)
                    unit.widget->setGeometry(it->rect);
                unit.widget->setVisible(it->visible);
                // The grid raises its mouse event itself.
                for (const EventBinding &binding : it->events)
                    if (binding.event == event::RightButtonDown && it->kind != ControlKind::Grid)
                        unit.widget->installEventFilter(this);
            }
            // Dialogs get an entry too, with a null widget. If an id occurs twice, the later
            // assignment stays; as the loop runs backwards, that is the first in form order, the
            // same one FormDefinition::control finds.
            m_units[it->id] = unit;
        }
        // The keyboard reaches the controls in form order, not in the order they were made.
        QWidget *previous = nullptr;
        for (const ControlDefinition &c : m_form.controls)
        {
            QWidget *widget = m_units[c.id].widget;
            if (!widget || widget->focusPolicy() == Qt::NoFocus)
                continue;
            // Each call links just one pair, so the chain grows from left to right: for A, B, C it
            // is A-B, then B-C. Controls that take no focus are left out, and the first that does
            // is kept for showAsDesigned.
            if (previous)
                QWidget::setTabOrder(previous, widget);
            else
                m_firstInTabOrder = widget;
            previous = widget;
        }
    }

    // Makes the widget as a child of m_client, which owns it. The callbacks hold c by reference,
    // so c must be the element inside m_form and never a temporary.
    QWidget *FormWindow::createControl(const ControlDefinition &c)
    {
        switch (c.kind)
        {
        case ControlKind::Label:
        {
            auto *label = new LabelControl(m_client);
            label->setFont(controlFont(c.font));
            label->setText(c.text);
            label->setTextColour(colourFromBgr(c.colour.value_or(0)));
            if (c.background)
                label->setFill(colourFromBgr(*c.background));
            if (c.shadowColour)
                label->setShadow(colourFromBgr(*c.shadowColour), c.shadowOffset);
            label->setTextFlags(textFlags(c));
            return label;
        }
        case ControlKind::EditBox:
        {
            auto *edit = new EditBoxControl(m_client);
            edit->setFont(controlFont(c.font));
            edit->setText(c.text);
            if (c.adjuster)
                edit->addAdjuster([this, &c](int step) { raiseUnitEvent(c, event::AdjusterStep, {step}); });
            return edit;
        }
        case ControlKind::ComboBox:
        {
            auto *combo = new QComboBox(m_client);
            combo->setEditable(true);
            // Text typed by the user stays in the edit field and is not added to the list on
            // Enter.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setFont(controlFont(c.font));
            for (const QString &item : c.items)
                combo->addItem(item);
            // Caps the index at the last item: 5 with three items gives 2, and an empty list gives
            // -1, no selection. The design text has to follow, because choosing an index
            // overwrites the edit field.
            combo->setCurrentIndex(std::min(c.selection, combo->count() - 1));
            if (!c.text.isEmpty())
                combo->setEditText(c.text);
            return combo;
        }
        case ControlKind::SuperBtn:
        {
            auto *button = new PictureButton(m_client);
            button->setFont(controlFont(c.font));
            button->setText(c.text);
            button->setCaptionColours(colourFromBgr(c.captionColour), colourFromBgr(c.captionHotColour));
            button->setPicture(formPicture(c.picture));
            // Clicks go through raiseCommand, which ends open cell edits before the handler runs,
            // so it does not work on a value still being typed.
            connect(button, &PictureButton::clicked, this, [this, &c] { raiseCommand(c, {}); });
            return button;
        }
        case ControlKind::ShapeBox:
            return new ShapeLine(m_client);
        case ControlKind::ProcessBar:
        {
            auto *bar = new ProgressBarControl(m_client);
            bar->setRange(c.minimum, c.maximum);
            bar->setValue(std::clamp(c.position, c.minimum, c.maximum));
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::ToolBar:
        {
            auto *toolbar = new ToolbarControl(m_client, c, [this, &c](int entry) { raiseCommand(c, {entry}); });
            toolbar->setImages(imageList(c), c.imageSize);
            // Remembered for layoutClient. With several toolbars the last one made counts, which
            // is the first in form order.
            m_dockedTop = toolbar;
            return toolbar;
        }
        case ControlKind::Grid:
        {
            auto *grid = new GridView(c.grid, m_client);
            grid->onCellEdited = [this, &c] { raiseUnitEvent(c, event::CellEdited, {}); };
            grid->onRightButtonDown = [this, &c](int x, int y, int modifiers) {
                raiseUnitEvent(c, event::RightButtonDown, {x, y, modifiers});
            };
            return grid;
        }
        // Nothing to show in the window: the unit keeps only the file name and folder for it.
        case ControlKind::CommonDlg:
            return nullptr;
        }
        return nullptr;
    }

    // Sees only widgets whose form binds RightButtonDown, as buildControls installs the filter on
    // no others. The handler runs before the widget gets the press, which is then passed on as
    // usual.
    bool FormWindow::eventFilter(QObject *watched, QEvent *event)
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        {
            for (const auto &[id, unit] : m_units)
            {
                if (unit.widget != watched)
                    continue;
                const auto *mouse = static_cast<QMouseEvent *>(event);
                const QPoint p = mouse->position().toPoint();
                raiseUnitEvent(*unit.design, event::RightButtonDown, {p.x(), p.y(), modifierBits(mouse->modifiers())});
                // Also keeps the loop from going on over m_units after a handler has run.
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    // A minimised window has a fixed size of its own, so reportSizeChange sees minimising and
    // restoring as changes.
    QSize FormWindow::outerSize() const
    {
        if (isMinimized())
            return MinimisedSize;
        return frameGeometry().size();
    }

    // Takes the frame off the wanted rectangle, as setGeometry counts without it. An outer size of
    // 400 by 300 with margins of 4 left, right and below and 24 on top gives an inner 392 by 272.
    void FormWindow::setOuterGeometry(const QRect &outer)
    {
        const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QRect inner = outer.marginsRemoved(margins);
        // The former value is put back at the end, not false, so that a nested call does not end
        // the outer one's protection.
        const bool fitting = m_fitting;
        m_fitting = true;
        // Must come before setGeometry: a fixed size from an earlier call would otherwise hold the
        // window at its old size.
        if (m_form.fixedBorder && !m_form.maximiseBox)
            setFixedSize(inner.size());
        setGeometry(inner);
        m_fitting = fitting;
    }

    // The work area leaves out taskbars and docks. Without any screen the current size at the
    // origin serves instead.
    QRect FormWindow::maximisedOuterGeometry() const
    {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(QPoint(0, 0), outerSize());
    }

    void FormWindow::showAsDesigned()
    {
        // The keyboard starts where the form's order starts, not where the chain of widgets made
        // in stacking order would put it.
        if (!focusWidget() && m_firstInTabOrder)
            m_firstInTabOrder->setFocus(Qt::TabFocusReason);
        switch (m_form.startPosition)
        {
        case StartPosition::Maximised:
            setWindowState(Qt::WindowMaximized);
            show();
            // No window manager may be running: take the work area ourselves.
            setOuterGeometry(maximisedOuterGeometry());
            // Lets the window system's answer to the maximising come in, while user input waits
            // until the window stands.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Fits once more, since the frame margins may have changed while the events were
            // processed.
            if (isMaximized())
                setOuterGeometry(maximisedOuterGeometry());
            break;
        case StartPosition::ScreenCentre:
        {
            const QScreen *s = QGuiApplication::primaryScreen();
            const QSize size = m_form.rect.size();
            if (s)
            {
                const QRect screenRect = s->geometry();
                // Centres the outer size on the whole screen, not on its work area: 400 by 300 on
                // 1920 by 1080 lands at 760, 390.
                setOuterGeometry(QRect(screenRect.x() + (screenRect.width() - size.width()) / 2,
                                       screenRect.y() + (screenRect.height() - size.height()) / 2, size.width(),
                                       size.height()));
            }
            show();
            break;
        }
        case StartPosition::Design:
            show();
            break;
        }
        activateWindow();
        reportSizeChange();
    }

    // Gives nothing when events are off or no handler is bound; closeEvent takes that as consent
    // to close.
    std::optional<bool> FormWindow::raiseEvent(int eventCode, const HandlerArgs &args)
    {
        if (!m_eventsOn)
            return std::nullopt;
        const EventBinding *binding = m_form.binding(eventCode);
        if (!binding || !binding->handler)
            return std::nullopt;
        return binding->handler(args);
    }

    std::optional<bool> FormWindow::raiseUnitEvent(const ControlDefinition &control, int eventCode,
                                                   const HandlerArgs &args)
    {
        if (!m_eventsOn)
            return std::nullopt;
        for (const EventBinding &binding : control.events)
            if (binding.event == eventCode && binding.handler)
                return binding.handler(args);
        return std::nullopt;
    }

    // The edits end first, so the command's handler finds their values entered. That may destroy
    // the window, so self is tested before any member is used again; raiseUnitEvent then checks
    // m_eventsOn anew.
    void FormWindow::raiseCommand(const ControlDefinition &control, const HandlerArgs &args)
    {
        if (!m_eventsOn)
            return;
        QPointer<FormWindow> self(this);
        endOpenCellEdits();
        if (self)
            raiseUnitEvent(control, event::Clicked, args);
    }

    void FormWindow::reportSizeChange()
    {
        const QSize size = outerSize();
        if (!m_eventsOn || size == m_reportedSize)
            return;
        // Stored before the handler runs: if the handler resizes the window, the nested report
        // compares with the newest size, and the same size is not reported twice.
        m_reportedSize = size;
        raiseEvent(event::SizeChanged);
    }

    // Raises Created, Moved and SizeChanged in this order. Each handler may destroy the window, so
    // after the first two alive() is asked; it tests the pointer before it reads m_destroying.
    void FormWindow::raiseCreationEvents()
    {
        QPointer<FormWindow> self(this);
        auto alive = [&self] { return self && !self->m_destroying; };
        m_eventsOn = true;
        raiseEvent(event::Created);
        if (!alive())
            return;
        raiseEvent(event::Moved);
        if (!alive())
            return;
        // Records the size first, so that a later reportSizeChange does not repeat it. The event
        // is raised directly because it is due even if this size was already reported.
        m_reportedSize = outerSize();
        raiseEvent(event::SizeChanged);
    }

    void FormWindow::closeEvent(QCloseEvent *event)
    {
        // Qt must not close the window on its own; only destroyWindow at the end does away with
        // it, so every early return below leaves it open.
        event->ignore();
        // A window disabled by a modal one takes no close request either.
        if (m_destroying || !m_eventsOn || !isEnabled())
            return;
        // The close prompt must see a typed text as a change, and a save must find it computed.
        QPointer<FormWindow> self(this);
        endOpenCellEdits();
        if (!self || m_destroying || !m_eventsOn)
            return;
        const std::optional<bool> answer = raiseEvent(event::MayClose);
        // Only an explicit false keeps the window open. The handler may also have started the
        // destruction itself, and then it must not be started a second time.
        if ((answer && !*answer) || m_destroying)
            return;
        destroyWindow(this);
    }

    void FormWindow::layoutClient()
    {
        int top = 0;
        if (m_menuBar)
        {
            // The bar may need several rows in a narrow window, so its height depends on the
            // width; a result of zero or less falls back to the size hint.
            top = m_menuBar->heightForWidth(width());
            if (top <= 0)
                top = m_menuBar->sizeHint().height();
            m_menuBar->setGeometry(0, 0, width(), top);
        }
        // The client gets what is left: a height of 300 with a bar of 22 gives 278 from y = 22,
        // and a window lower than its bar gives 0 instead of a negative height.
        m_client->setGeometry(0, top, width(), std::max(0, height() - top));
        if (m_dockedTop)
            m_dockedTop->setGeometry(0, 0, m_client->width(), m_dockedTop->heightForWidth(m_client->width()));
    }

    void FormWindow::resizeEvent(QResizeEvent *event)
    {
        QWidget::resizeEvent(event);
        // The layout comes before the report, so a SizeChanged handler finds the client area
        // already in its new size.
        layoutClient();
        // Records only sizes of the visible window in its normal state, and none that
        // setOuterGeometry sets, so the maximised rectangle does not replace the one to return to.
        if (!m_fitting && windowState() == Qt::WindowNoState && isVisible())
            m_normalOuter = frameGeometry();
        reportSizeChange();
    }

    void FormWindow::moveEvent(QMoveEvent *event)
    {
        QWidget::moveEvent(event);
        if (!m_fitting && windowState() == Qt::WindowNoState && isVisible())
            m_normalOuter = frameGeometry();
        // Comes last because the handler may destroy the window. Unlike the record above, it does
        // not look at m_fitting, so moves made by setOuterGeometry are reported as well.
        if (isVisible())
            raiseEvent(event::Moved);
    }

    void FormWindow::changeEvent(QEvent *event)
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        // Compares the whole state, so a maximised window that is minimised matches neither branch
        // and keeps its geometry. Coming back to normal restores m_normalOuter only if the old
        // state was maximised.
        if (windowState() == Qt::WindowMaximized)
            setOuterGeometry(maximisedOuterGeometry());
        else if (windowState() == Qt::WindowNoState && (old & Qt::WindowMaximized))
            setOuterGeometry(m_normalOuter);
        // Needed for changes that bring no resize event, such as minimising, where outerSize
        // changes by state alone; an unchanged size raises nothing.
        reportSizeChange();
    }
}
