/*
 * Wraps a record as MIME data for the clipboard and unwraps it again, with the format name chosen
 * by view type. Writing offers a single format; reading takes the first accepted format on offer,
 * decodes its bytes and checks the decoded view type against that name.
 */
#include "vuvidovur/records/transfermime.h"

#include <QMimeData>

namespace vuvidovur::records {

namespace {

constexpr int kActivitiesByEngineer = 2;
constexpr int kActivitiesByOrder = 6;

} // namespace

QString TransferFormat(int viewType)
{
    if (viewType < 0 || viewType >= int(kTransferFormatNames.size()))
        return {};
    return QString::fromLatin1(kTransferFormatNames[viewType]);
}

QStringList AcceptedTransferFormats(int frameViewType)
{
    // Both views get the same list, 2 before 6, so data offering both is read as type 2 even in
    // view 6.
    if (frameViewType == kActivitiesByEngineer || frameViewType == kActivitiesByOrder)
        return {TransferFormat(kActivitiesByEngineer), TransferFormat(kActivitiesByOrder)};
    const QString own = TransferFormat(frameViewType);
    return own.isEmpty() ? QStringList() : QStringList{own};
}

std::unique_ptr<QMimeData> TransferMimeData(const CTransferData &record, QString &error)
{
    const std::optional<QByteArray> bytes = WriteTransferData(record, error);
    if (!bytes)
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    // The name cannot be empty here: WriteTransferData has already refused view types outside 0 to
    // 6.
    data->setData(TransferFormat(record.m_nViewType), *bytes);
    return data;
}

QString OfferedTransferFormat(const QMimeData *data, int frameViewType)
{
    if (!data)
        return {};
    const QStringList accepted = AcceptedTransferFormats(frameViewType);
    for (const QString &format : accepted) {
        if (data->hasFormat(format))
            return format;
    }
    return {};
}

std::optional<CTransferData> ReadTransferMimeData(const QMimeData *data, int frameViewType, QString &error)
{
    error.clear();
    const QString format = OfferedTransferFormat(data, frameViewType);
    if (format.isEmpty())
        return std::nullopt;
    const QByteArray bytes = data->data(format);
    std::optional<CTransferData> record = ReadTransferData(bytes, error);
    // A record of type 6 under the name of type 2 is refused even where the frame accepts both.
    if (record && TransferFormat(record->m_nViewType) != format) {
        error = QStringLiteral("The clipboard record of view type %1 came in the format \"%2\"")
                    .arg(record->m_nViewType)
                    .arg(format);
        return std::nullopt;
    }
    return record;
}

} // namespace vuvidovur::records
