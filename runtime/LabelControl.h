#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

namespace runtime
{
    // A label drawn as stored (no mnemonics), optionally over a fill and with a drop shadow.
    class LabelControl : public QWidget
    {
        Q_OBJECT

    public:
        explicit LabelControl(QWidget *parent);

        QString text() const { return m_text; }
        void setText(const QString &text);
        void setTextColour(const QColor &colour);
        void setFill(const std::optional<QColor> &fill);
        void setShadow(const std::optional<QColor> &shadow, int offset);
        void setTextFlags(int flags);

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        QString m_text;
        QColor m_colour = Qt::black;
        std::optional<QColor> m_fill;
        std::optional<QColor> m_shadow;
        int m_shadowOffset = 2;
        int m_flags = 0;
    };
}
