#pragma once

#include "vuvidovur/records/transferdata.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QMimeData;

namespace vuvidovur::records {

// The transfer record on the clipboard: one custom MIME type per view type, named as the
// clipboard formats every board uses ("VTX 2.1 OBE" for view type 0 ...), so that boards of
// one display find each other's records.

// The format of a view type; empty outside 0 to 6.
QString TransferFormat(int viewType);

// The formats a board in `frameViewType` accepts, in the order tried: its own, and in the
// activity views (2 and 6) each other's too.
QStringList AcceptedTransferFormats(int frameViewType);

// The clipboard data of `record` under the format of its view type; nothing, with the
// writer's message, when the record cannot be written.
std::unique_ptr<QMimeData> TransferMimeData(const CTransferData &record, QString &error);

// The first accepted format `data` offers; empty when none.
QString OfferedTransferFormat(const QMimeData *data, int frameViewType);

// The record of the first accepted format `data` offers. Nothing when no accepted format is
// offered (with an empty `error`) or when the record is refused (with the reason): a record
// the reader refuses, or one whose view type is not the one its format names.
std::optional<CTransferData> ReadTransferMimeData(const QMimeData *data, int frameViewType, QString &error);

} // namespace vuvidovur::records
