#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "runtime/FormDefinition.h"

class QToolButton;

namespace runtime
{
    // The toolbar: entries addressed by index (separators count), flat buttons with their
    // captions below the images, wrapping into further rows when the toolbar is too narrow.
    class ToolbarControl : public QWidget
    {
        Q_OBJECT

    public:
        ToolbarControl(QWidget *parent, const ControlDefinition &design, std::function<void(int)> onClick);

        void setImages(const std::vector<QImage> &images, QSize imageSize);
        int entryCount() const { return static_cast<int>(m_entries.size()); }
        // The button of an entry; null for a separator or an index out of range.
        QToolButton *button(int entry) const;
        // State bits: 1 checked, 2 pressed, 4 disabled, 8 hidden, 16 indeterminate.
        bool addState(int entry, int bits);
        bool removeState(int entry, int bits);
        int state(int entry) const;
        // The height the entries need at the given width.
        int heightForWidth(int width) const override;
        bool hasHeightForWidth() const override { return true; }

    protected:
        void resizeEvent(QResizeEvent *event) override;
        void paintEvent(QPaintEvent *event) override;

    private:
        struct Entry
        {
            ToolbarEntry design;
            QWidget *widget = nullptr;
            int state = 0;
        };

        void applyState(Entry &entry);
        int layoutEntries(int width, bool place) const;

        std::vector<Entry> m_entries;
    };
}
