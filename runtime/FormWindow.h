#pragma once

#include <map>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "runtime/FormDefinition.h"

class QAction;
class QEventLoop;
class QMenu;
class QMenuBar;

namespace runtime
{
    class GridView;

    // One unit of a loaded window: a control, or a common dialog that has no widget.
    struct Unit
    {
        const ControlDefinition *design = nullptr;
        QWidget *widget = nullptr;
        int progressPosition = 0; // stored 0..32767; the bar shows it cut to its range
        QString dialogFileName;
        QString dialogInitialFolder;
    };

    // A loaded window made from its form: the menu bar over the client area, in which the controls
    // stand at their design rectangles, in stacking order, the toolbar docked at the top.
    class FormWindow : public QWidget
    {
        Q_OBJECT

    public:
        // The size a minimised window reports, as the platform the forms were made for does.
        static constexpr QSize MinimisedSize{160, 28};

        explicit FormWindow(const FormDefinition &form);
        ~FormWindow() override;

        const FormDefinition &form() const { return m_form; }
        WindowId id() const { return m_form.id; }
        QWidget *clientArea() const { return m_client; }
        QMenuBar *menuBar() const { return m_menuBar; }
        Unit *unit(UnitId id);
        // The grid control of a unit, and all of them in unit order: none once destruction has begun.
        GridView *grid(UnitId id);
        std::vector<GridView *> grids();
        QAction *menuAction(UnitId id) const;
        QMenu *menuOf(UnitId title) const;

        // Outer size, frame included; a minimised window reports MinimisedSize.
        QSize outerSize() const;
        void setOuterGeometry(const QRect &outer);
        // Shows the window as its form's start position says.
        void showAsDesigned();

        // Events are raised only once creation is complete and until destruction begins.
        void enableEvents() { m_eventsOn = true; }
        std::optional<bool> raiseEvent(int event, const HandlerArgs &args = {});
        std::optional<bool> raiseUnitEvent(const ControlDefinition &control, int event, const HandlerArgs &args);
        // A click on a button or toolbar entry: an open cell edit ends before the handler runs.
        void raiseCommand(const ControlDefinition &control, const HandlerArgs &args);
        // Raises the size-changed event when the outer size differs from the one last reported.
        void reportSizeChange();
        void raiseCreationEvents();

        void setModalLoop(QEventLoop *loop) { m_modalLoop = loop; }
        QEventLoop *modalLoop() const { return m_modalLoop; }
        // From here on no event is raised and the grids are no longer found by their units.
        void beginDestruction();
        bool destroying() const { return m_destroying; }

    protected:
        void closeEvent(QCloseEvent *event) override;
        void resizeEvent(QResizeEvent *event) override;
        void moveEvent(QMoveEvent *event) override;
        void changeEvent(QEvent *event) override;
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        void buildMenuBar();
        void buildControls();
        QWidget *createControl(const ControlDefinition &control);
        void layoutClient();
        QRect maximisedOuterGeometry() const;

        const FormDefinition &m_form;
        QMenuBar *m_menuBar = nullptr;
        QWidget *m_client = nullptr;
        QWidget *m_dockedTop = nullptr;
        QWidget *m_firstInTabOrder = nullptr;
        std::map<UnitId, Unit> m_units;
        std::map<UnitId, QAction *> m_menuActions;
        std::map<UnitId, QMenu *> m_menus;
        QSize m_reportedSize;
        QRect m_normalOuter;
        bool m_eventsOn = false;
        bool m_destroying = false;
        bool m_fitting = false;
        QEventLoop *m_modalLoop = nullptr;
    };
}
