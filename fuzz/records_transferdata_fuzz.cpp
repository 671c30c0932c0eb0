// The clipboard's transfer record, which any program on the display can write. The first byte
// picks what the rest is: even, the clipboard's bytes, which the reader either refuses with a
// message or reads into a record that writes back as those same bytes; odd, the makings of a
// record (three codes, seven numbers, two dates, then six texts split by U+001F), which the
// writer either refuses with a message or writes so that it reads back equal.

#include "fuzzinput.h"

#include "vuvidovur/records/transferdata.h"

#include <QStringList>

#include <cstring>

using vuvidovur::records::CTransferData;
using vuvidovur::records::ReadTransferData;
using vuvidovur::records::WriteTransferData;

namespace {

void readThenWrite(QByteArrayView data)
{
    QString error;
    const std::optional<CTransferData> record = ReadTransferData(data, error);
    if (!record) {
        fuzz::expect(!error.isEmpty(), "a refused record is refused with a message");
        return;
    }
    const std::optional<QByteArray> written = WriteTransferData(*record, error);
    fuzz::expect(written.has_value(), "a record that was read can be written");
    fuzz::expect(data.startsWith(*written), "a record writes back as the bytes it was read from");
}

template<typename Value>
Value take(QByteArrayView &data)
{
    Value value{};
    const auto size = std::min<qsizetype>(data.size(), sizeof value);
    std::memcpy(&value, data.data(), size_t(size));
    data = data.sliced(size);
    return value;
}

void writeThenRead(QByteArrayView data)
{
    CTransferData record;
    record.m_nViewType = take<qint16>(data);
    record.m_bFromList = take<qint16>(data);
    record.m_bCut = take<qint16>(data);
    for (int *number : {&record.m_nActivity, &record.m_nOrderStatus, &record.m_nActivityStatus, &record.m_nObjectSeq,
                        &record.m_nPlanSeq, &record.m_nPlanStatus, &record.m_nAssignment})
        *number = take<qint32>(data);
    record.m_dtStart = take<double>(data);
    record.m_dtFinish = take<double>(data);
    const QStringList texts =
        fuzz::textOf(reinterpret_cast<const uint8_t *>(data.data()), size_t(data.size())).split(QChar(0x1f));
    QString *const fields[] = {&record.m_strOrder,         &record.m_strRowEngineer, &record.m_strOrderEngineer,
                               &record.m_strConfiguration, &record.m_strObject,      &record.m_strPlanActivity};
    for (qsizetype i = 0; i < qsizetype(std::size(fields)) && i < texts.size(); ++i)
        *fields[i] = texts[i];

    QString error;
    const std::optional<QByteArray> written = WriteTransferData(record, error);
    if (!written) {
        fuzz::expect(!error.isEmpty(), "a refused record is refused with a message");
        return;
    }
    const std::optional<CTransferData> read = ReadTransferData(*written, error);
    fuzz::expect(read.has_value(), "what was written can be read");
    fuzz::expect(*read == record, "a record reads back as it was written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0)
        readThenWrite(rest);
    else
        writeThenRead(rest);
    return 0;
}
