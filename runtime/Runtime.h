#pragma once

// The form runtime: what the system's handlers call. It knows nothing of funds.
// Windows and controls are addressed by window and unit identifiers, as in the form definitions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime
{
    using WindowId = std::uint32_t;
    using UnitId = std::uint32_t;

    struct UnitRef
    {
        WindowId window;
        UnitId unit;
    };

    // ---- Handlers and events ----

    // A handler gets the event's integer arguments (toolbar entry index, adjuster step, x/y/modifiers)
    // and may answer; only the may-close answer false is used by the runtime.
    using HandlerArgs = std::vector<int>;
    using Handler = std::function<std::optional<bool>(const HandlerArgs &)>;
    using HandlerTable = std::map<std::string, Handler>;

    // Adapters from the shapes of the system's handlers.
    inline Handler bindHandler(void (*fn)())
    {
        return [fn](const HandlerArgs &) -> std::optional<bool> {
            fn();
            return std::nullopt;
        };
    }
    inline Handler bindHandler(void (*fn)(int))
    {
        return [fn](const HandlerArgs &a) -> std::optional<bool> {
            fn(a.empty() ? 0 : a[0]);
            return std::nullopt;
        };
    }
    inline Handler bindHandler(void (*fn)(int, int, int))
    {
        return [fn](const HandlerArgs &a) -> std::optional<bool> {
            auto at = [&a](std::size_t i) { return i < a.size() ? a[i] : 0; };
            fn(at(0), at(1), at(2));
            return std::nullopt;
        };
    }
    inline Handler bindHandler(std::optional<bool> (*fn)())
    {
        return [fn](const HandlerArgs &) { return fn(); };
    }

    namespace event
    {
        // Window events
        constexpr int Created = 0;
        constexpr int MayClose = 1;
        constexpr int Destroyed = 2;
        constexpr int Moved = 3;
        constexpr int SizeChanged = 4;
        // Control events
        constexpr int Clicked = 0;          // toolbar (arg: entry index), picture button, menu item chosen
        constexpr int CellEdited = 2;       // grid
        constexpr int RightButtonDown = -4; // any control (args: x, y, modifiers 1 Ctrl 2 Shift 4 Alt)
        constexpr int AdjusterStep = 10;    // edit box with an adjuster (arg: +1 or -1)
    }

    // ---- Start-up and lifecycle ----

    // Makes the program's folder the current directory, reads the form definitions from the
    // resources and binds every event binding to the handler of that name. A form that cannot be
    // read, or that names a handler missing from the table, is the fatal error "载入窗口模板数据段出错!".
    // A QApplication must exist.
    void InitializeRuntime(const HandlerTable &handlers);
    // Creates and shows the start window (created, moved, size changed, then shown as its form says).
    bool LoadStartWindow(WindowId window);
    // Runs until the last loaded window has been destroyed (returns at once when none is loaded).
    void RunMessageLoop();
    // Creates a window from its form. Modal: disables the other top-level windows, runs a nested loop
    // until the window is destroyed, then restores their enabled states.
    bool LoadWindow(WindowId window, std::optional<WindowId> parent, bool modal);
    // The deferred close: the window is destroyed on a later turn of the loop, without a may-close
    // event. immediately != 0 destroys it at once.
    void DestroyWindowOrUnit(WindowId window, int immediately = 0);
    bool IsWindowLoaded(WindowId window);
    // Adds fn to the exit callbacks unless it is there already.
    void RegisterExitCallback(void (*fn)());
    // Runs the exit callbacks in the order of registration, then tears the runtime down.
    void ShutDownRuntime();
    // Shows the error box (caption "错误", stop icon) and ends the process with -1 without the exit callbacks.
    [[noreturn]] void FatalRuntimeError(std::optional<int> code, const std::string &message);

    // The memory service: every allocation of the system's global state goes through it.
    void *AllocMemory(std::size_t bytes);
    void FreeMemory(void *block);
    // Blocks handed out and not yet freed, and releases of blocks that were not live (a second
    // release of a block lands there), for tests of the clean-up.
    std::size_t LiveMemoryBlocks();
    std::size_t ForeignMemoryFrees();

    // ---- Properties ----

    // The numbers are counted per kind of unit, so the same number means another property on
    // another kind.
    namespace prop
    {
        // Every unit with a widget, and the window itself
        constexpr int Left = 0;
        constexpr int Top = 1;
        constexpr int Width = 2;   // outer width for a window (frame included)
        constexpr int Height = 3;  // outer height for a window
        constexpr int Visible = 5; // menu items too
        // Window: its title; edit box, combo box text field, label: the text
        constexpr int Text = 12;
        // Combo box
        constexpr int ComboSelection = 14; // the selected index
        // Grid
        constexpr int GridRowCount = 20;
        // Progress bar
        constexpr int ProgressPosition = 13;
        // File dialog
        constexpr int DialogFileName = 10;
        constexpr int DialogInitialFolder = 13;
        // Menu item
        constexpr int MenuDisabled = 2; // 1 greyed, 0 enabled
    }

    // Width and height writes of controls clamp to 0..32627; the progress position to 0..32767.
    Value ReadUnitProperty(UnitRef unit, int property);
    bool WriteUnitProperty(UnitRef unit, int property, const Value &value);
    int ReadIntProperty(UnitRef unit, int property); // an int, bool or double as a whole number
    std::string ReadTextProperty(UnitRef unit, int property);

    // ---- Grid control ----

    // The kind of content SetCellData writes; every kind stores the text.
    namespace cellkind
    {
        constexpr int Text = 1;
    }
    // SetAlignment's codes; any other code aligns left.
    namespace cellalign
    {
        constexpr int Centre = 2;
        constexpr int Right = 3;
    }

    bool MergeCells(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn);
    bool SetRowHeight(UnitRef grid, int row, int height);
    bool SetColumnWidth(UnitRef grid, int column, int width);
    bool SetAlignment(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, int alignment);
    bool SetWordWrap(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, bool on);
    bool SetFontHeight(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, int height);
    bool SetTextColour(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, std::uint32_t bgr);
    bool SetCellData(UnitRef grid, int row, int column, int kind, const std::string &text);
    // SetCellData of kind text over a block of rowCount × columnCount cells, row by row, with one
    // grid update for the whole block: textAt(i, j) is the text of (firstRow + i, firstColumn + j).
    // True when every cell was written.
    bool SetCellTexts(UnitRef grid, int firstRow, int firstColumn, int rowCount, int columnCount,
                      const std::function<const std::string &(int i, int j)> &textAt);
    // A text; none (monostate) for an empty cell; false for a cell that does not exist.
    Value GetCellData(UnitRef grid, int row, int column);
    bool InsertRow(UnitRef grid, const std::string &heading, int position);
    bool DeleteRow(UnitRef grid, int row);
    int GetCursorRow(UnitRef grid);
    int GetCursorColumn(UnitRef grid);
    bool SetCursorCell(UnitRef grid, int row, int column);
    int GetSelectionFirstRow(UnitRef grid);
    int GetSelectionLastRow(UnitRef grid);
    bool SelectAllCells(UnitRef grid);
    bool CopySelection(UnitRef grid);
    bool PasteClipboard(UnitRef grid);
    // Gives the control the keyboard focus; an in-place edit of a grid ends first (its text stored,
    // the cell-edited event raised) before this returns.
    bool SetUnitFocus(UnitRef unit);
    // Ends every open in-place edit as Enter ends it: the text is stored and the cell-edited event
    // raised with the cursor still on the edited cell. Runs before every command and question, so
    // that no command finds an edit open.
    void endOpenCellEdits();

    // ---- Toolbar, menus ----

    namespace buttonstate
    {
        constexpr int Checked = 1, Pressed = 2, Disabled = 4, Hidden = 8, Indeterminate = 16;
    }
    bool AddButtonState(UnitRef toolbar, int entryIndex, int bits);
    bool RemoveButtonState(UnitRef toolbar, int entryIndex, int bits);
    int GetButtonState(UnitRef toolbar, int entryIndex);
    // Shows the items under a menu-bar title as a pop-up 3 pixels right of and below the pointer.
    void PopupMenu(WindowId window, UnitId menuTitle);

    // ---- Modal questions ----

    namespace msgbox
    {
        // Styles: the button set in the low four bits, an icon and the default button above them.
        constexpr int Ok = 0;
        constexpr int OkCancel = 1;
        constexpr int AbortRetryIgnore = 2;
        constexpr int YesNoCancel = 3;
        constexpr int YesNo = 4;
        constexpr int RetryCancel = 5;
        constexpr int IconStop = 16, IconQuestion = 32, IconExclamation = 48, IconInformation = 64;
        constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
        // Answers
        constexpr int AnswerOk = 0;
        constexpr int AnswerCancel = 1;
        constexpr int AnswerAbort = 2;
        constexpr int AnswerRetry = 3;
        constexpr int AnswerIgnore = 4;
        constexpr int AnswerYes = 5;
        constexpr int AnswerNo = 6;
    }
    // Without a caption the box shows the default caption "信息：".
    int ShowMessageBox(const std::string &text, int style, const std::optional<std::string> &caption = std::nullopt);
    // Shows the file dialog of a common-dialog control; on OK stores the full path in its file name
    // and gives 1, on Cancel gives 0.
    int ShowCommonDialog(UnitRef dialog);
    // Hands the address to the system to open in the default browser; false when no browser
    // could be started.
    bool OpenWebAddress(const std::string &address);

    // Flags of a common dialog.
    namespace dialogflag
    {
        constexpr int OverwritePrompt = 0x2, HideReadOnly = 0x4, NoChangeDir = 0x8, PathMustExist = 0x800,
                      FileMustExist = 0x1000, CreatePrompt = 0x2000;
    }

    // What a file dialog is asked to show.
    struct FileDialogRequest
    {
        bool save = false;
        std::string title;         // GBK; empty: the system's default title
        std::string initialFolder; // a path text (see pathTextFromUtf8)
        std::string fileName;      // a path text
        std::string filter;        // "description|pattern|...||"
        std::string defaultExtension;
        int flags = 0;
    };

    // The one seam through which every modal question goes, so that tests can answer them.
    class ModalSeam
    {
    public:
        virtual ~ModalSeam() = default;
        // Gives 1 (Cancel), 5 (Yes) or 6 (No) (or another button code of the style).
        virtual int messageBox(const std::string &text, int style, const std::string &caption) = 0;
        // Gives the chosen full path (a path text), or nothing on Cancel.
        virtual std::optional<std::string> fileDialog(const FileDialogRequest &request) = 0;
        // False when the desktop could start nothing for the address.
        virtual bool openWebAddress(const std::string &address) = 0;
    };
    // Replaces the seam (nullptr restores the real Qt dialogs). The runtime does not own it.
    void SetModalSeam(ModalSeam *seam);

    // ---- Clipboard (plain text, GBK inside) ----

    void SetClipboardText(const std::string &gbk);
    std::optional<std::string> GetClipboardText();

    // ---- Files and folders ----

    // The program's folder, without a trailing separator.
    std::string GetProgramDirectory();
    // Makes GetProgramDirectory give folder (a path text) from now on; an empty text restores the real one.
    void SetProgramDirectoryForTesting(const std::string &folder);
    bool FileExists(const std::string &path);
    bool CreateFolder(const std::string &path);
    // The platform's path separator ("/" here), in the data-folder paths.
    constexpr char PathSeparator = '/';
}
