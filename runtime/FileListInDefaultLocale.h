#pragma once

#include <QIdentityProxyModel>

namespace runtime
{
    // The file dialog's list in the program's language: Qt's file system model writes sizes and
    // dates in the system locale, the machine's, and asks for a folder's type in a context that
    // Qt's Chinese catalogue does not hold.
    class FileListInDefaultLocale : public QIdentityProxyModel
    {
        Q_OBJECT

    public:
        using QIdentityProxyModel::QIdentityProxyModel;

        QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    };
}
