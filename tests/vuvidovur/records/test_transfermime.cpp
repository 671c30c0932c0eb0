/*
 * Checks that a transfer record survives the trip through clipboard data and that unfit data is
 * turned away. One helper builds a record, another writes it into a QMimeData, and the tests read
 * it back for a given view type, comparing the record or the error text. View types 2 and 6 accept
 * each other's records; the other valid ones accept only their own.
 */
#include "vuvidovur/records/transfermime.h"

#include <QMimeData>

#include <gtest/gtest.h>

using namespace vuvidovur::records;

namespace {

// Equal arguments build equal records, so a test can compare what it read with a fresh call
// instead of keeping the original.
CTransferData recordOf(int viewType)
{
    CTransferData record;
    record.m_nViewType = viewType;
    record.m_bCut = 1;
    record.m_strOrder = QStringLiteral("SO9000002");
    record.m_nActivity = 1;
    // The fraction .375 is 9 hours of 24 and, being 3/8, is exact in binary, so comparing for
    // equality is sound.
    record.m_dtStart = 46000.375;
    return record;
}

std::unique_ptr<QMimeData> mimeOf(const CTransferData &record)
{
    QString error;
    std::unique_ptr<QMimeData> data = TransferMimeData(record, error);
    // EXPECT does not stop the test, so a null pointer still reaches the caller.
    EXPECT_TRUE(data) << error.toStdString();
    return data;
}

TEST(TransferMimeTest, EachViewTypeWritesUnderItsOwnFormatName)
{
    const char *const names[] = {"VTX 2.1 OBE",  "VTX 2.1 OBC",  "VTX 2.1 ABE", "VTX 2.1 ABO",
                                 "VTX 2.1 PABC", "VTX 2.1 PABO", "VTX 2.1 ABOR"};
    for (int viewType = 0; viewType < 7; ++viewType) {
        SCOPED_TRACE(viewType);
        const std::unique_ptr<QMimeData> data = mimeOf(recordOf(viewType));
        ASSERT_TRUE(data);
        // Comparing the whole list also fails if a second format is written beside the expected
        // one.
        EXPECT_EQ(data->formats(), QStringList{QLatin1String(names[viewType])});
        QString error;
        EXPECT_EQ(ReadTransferMimeData(data.get(), viewType, error), recordOf(viewType)) << error.toStdString();
    }
    EXPECT_EQ(TransferFormat(-1), QString());
    EXPECT_EQ(TransferFormat(7), QString());
}

TEST(TransferMimeTest, ABoardAcceptsTheFormatsOfItsViewTypeOnly)
{
    // frame view type -> the record view types it reads
    const struct
    {
        int frameViewType;
        std::vector<int> accepted;
    } cases[] = {
        {0, {0}}, {1, {1}}, {2, {2, 6}}, {3, {3}}, {4, {4}}, {5, {5}}, {6, {2, 6}}, {7, {}}, {-1, {}},
    };
    for (const auto &c : cases) {
        for (int viewType = 0; viewType < 7; ++viewType) {
            SCOPED_TRACE(testing::Message() << "frame " << c.frameViewType << ", record " << viewType);
            const std::unique_ptr<QMimeData> data = mimeOf(recordOf(viewType));
            const bool accepted = std::find(c.accepted.begin(), c.accepted.end(), viewType) != c.accepted.end();
            EXPECT_EQ(OfferedTransferFormat(data.get(), c.frameViewType).isEmpty(), !accepted);
            QString error;
            const std::optional<CTransferData> read = ReadTransferMimeData(data.get(), c.frameViewType, error);
            EXPECT_EQ(read.has_value(), accepted);
            // A format the frame does not read is no error: the result is empty and so is the
            // reason.
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        }
    }
    QString error;
    EXPECT_EQ(ReadTransferMimeData(nullptr, 0, error), std::nullopt);
}

TEST(TransferMimeTest, InViewType6TheRecordOfViewType6IsTriedFirstAndKeepsItsViewType)
{
    QMimeData data;
    QString error;
    data.setData(TransferFormat(2), *WriteTransferData(recordOf(2), error));
    // The record comes back with its own view type 2, not the 6 it was asked for.
    EXPECT_EQ(ReadTransferMimeData(&data, 6, error)->m_nViewType, 2);
    data.setData(TransferFormat(6), *WriteTransferData(recordOf(6), error));
    // Both formats are present now, and a frame of view type 6 is expected to pick that of view
    // type 2.
    EXPECT_EQ(OfferedTransferFormat(&data, 6), TransferFormat(2));
    EXPECT_EQ(ReadTransferMimeData(&data, 2, error)->m_nViewType, 2);
}

TEST(TransferMimeTest, ForeignOrBrokenClipboardDataIsRefusedWithAReason)
{
    QString error;
    const QByteArray valid = *WriteTransferData(recordOf(0), error);
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *error;
    } cases[] = {
        {"empty", QByteArray(), "ends within the view type"},
        {"cut short", valid.left(30), "ends within"},
        {"record of another view type", *WriteTransferData(recordOf(4), error), "view type 4 came in the format"},
        {"view type 9", QByteArray("\x09\x00", 2) + valid.mid(2), "view type of the clipboard record is 9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(TransferFormat(0), c.bytes);
        EXPECT_EQ(ReadTransferMimeData(&data, 0, error), std::nullopt);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
    // A record the writer refuses never reaches the clipboard.
    CTransferData unwritable = recordOf(0);
    unwritable.m_bCut = 2;
    EXPECT_EQ(TransferMimeData(unwritable, error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("cut flag"))) << error.toStdString();
}

} // namespace
