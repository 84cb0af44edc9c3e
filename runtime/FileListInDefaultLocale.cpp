/*
 * Sits between a file system model and its view and rewrites the displayed size, folder type and
 * date with the application's default locale and translations; other columns and roles pass
 * through unchanged.
 */
#include "runtime/FileListInDefaultLocale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace runtime
{
    namespace
    {
        // The file system model's columns.
        constexpr int SizeColumn = 1;
        constexpr int TypeColumn = 2;
        constexpr int DateColumn = 3;
    }

    QVariant FileListInDefaultLocale::data(const QModelIndex &index, int role) const
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // The cast gives null for a source that is no file system model, which then passes through
        // as well.
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        // The model understands only its own indexes, so the proxy's must be mapped first.
        const QModelIndex file = mapToSource(index);
        switch (index.column())
        {
        case SizeColumn:
            if (files->isDir(file))
                break; // a folder shows no size
            return QLocale().formattedDataSize(files->size(file));
        case TypeColumn:
            if (files->isDir(file))
                return QFileDialog::tr("Folder");
            break;
        case DateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
}
