/*
 * Exchanges text with the system clipboard, converting between GBK bytes and Qt strings.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "runtime/QtConvert.h"
#include "runtime/Runtime.h"

namespace runtime
{
    void SetClipboardText(const std::string &gbk)
    {
        const std::string_view text(gbk.c_str()); // the text ends at its first NUL
        QGuiApplication::clipboard()->setText(qtFromGbk(text));
    }

    std::optional<std::string> GetClipboardText()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // An empty result means the clipboard holds no text at all, which differs from holding an
        // empty one.
        if (!data || !data->hasText())
            return std::nullopt;
        return gbkFromQt(data->text());
    }
}
