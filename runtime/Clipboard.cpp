#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

namespace runtime
{
    void SetClipboardText(const std::string &gbk)
    {
        const std::string_view text(gbk.c_str()); // the text ends at its first NUL
        QGuiApplication::clipboard()->setText(QString::fromStdString(utf8FromGbk(text)));
    }

    std::optional<std::string> GetClipboardText()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return gbkFromUtf8(data->text().toStdString());
    }
}
