#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

namespace runtime
{
    // The picture button: a picture left of the caption, both vertically centred; the caption has
    // one colour at rest and another while the button is under the mouse, pressed or focused.
    class PictureButton : public QAbstractButton
    {
        Q_OBJECT

    public:
        explicit PictureButton(QWidget *parent);

        void setPicture(const QImage &picture);
        void setCaptionColours(const QColor &rest, const QColor &hot);
        QColor currentCaptionColour() const;

    protected:
        void paintEvent(QPaintEvent *event) override;
        void enterEvent(QEnterEvent *event) override;
        void leaveEvent(QEvent *event) override;

    private:
        QImage m_picture;
        QColor m_rest;
        QColor m_hot;
        bool m_hovered = false;
    };
}
