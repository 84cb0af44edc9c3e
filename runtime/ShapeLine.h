#pragma once

#include <QWidget>

namespace runtime
{
    // The shape box as the forms use it: a sunken rectangle over a white fill, two pixels high,
    // so that it shows as an etched line.
    class ShapeLine : public QWidget
    {
        Q_OBJECT

    public:
        explicit ShapeLine(QWidget *parent);

    protected:
        void paintEvent(QPaintEvent *event) override;
    };
}
