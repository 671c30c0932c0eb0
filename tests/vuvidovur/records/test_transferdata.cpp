/*
 * Checks the byte format in which a board activity travels over the clipboard. WriteTransferData
 * turns a record into bytes and ReadTransferData turns them back; both return nothing and fill an
 * error text when they refuse. The tests fix the exact layout, the length prefixes of texts and
 * the one-byte character set, then damage valid records or set bad values to check each refusal.
 * Many of them rely on fixed offsets and field order, so a change to the layout breaks them
 * together.
 */
#include "vuvidovur/records/transferdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vuvidovur::records::CTransferData;
using vuvidovur::records::ReadTransferData;
using vuvidovur::records::WriteTransferData;

namespace {

// Offsets of the first fields of a record.
constexpr qsizetype kViewTypeAt = 0;
// The view type in front takes two bytes, low byte first, and so does this flag.
constexpr qsizetype kQueueFlagAt = 2;
// Points at the length prefix of the order number, not at its first character. The offset is fixed
// because only two-byte fields come before it.
constexpr qsizetype kOrderAt = 4;

// Uses EXPECT and a fallback value because the fatal ASSERT macros can only be used in functions
// returning void. After a failure the caller goes on with an empty array.
QByteArray written(const CTransferData &record)
{
    QString error;
    const std::optional<QByteArray> bytes = WriteTransferData(record, error);
    EXPECT_TRUE(bytes) << error.toStdString();
    return bytes.value_or(QByteArray());
}

// A record as an activity bar copied in view type 2 would give, every field set.
CTransferData fullRecord()
{
    CTransferData record;
    record.m_nViewType = 2;
    record.m_bFromList = 1;
    record.m_bCut = 1;
    record.m_strOrder = QStringLiteral("SO0042");
    record.m_nActivity = 20;
    record.m_nOrderStatus = 10;
    record.m_nActivityStatus = 15;
    // Both characters beyond ASCII have a byte in the code page; the euro sign is byte 0x80, as
    // the code page test shows.
    record.m_strRowEngineer = QStringLiteral("E\u00e9\u20ac");
    record.m_strOrderEngineer = QStringLiteral("E02");
    record.m_dtStart = 45291.375;
    record.m_dtFinish = -1.5;
    record.m_strConfiguration = QStringLiteral("CFG\u0081\u0178");
    record.m_strObject = QStringLiteral("OBJ 7");
    record.m_nObjectSeq = -3;
    record.m_strPlanActivity = QStringLiteral("INSP");
    record.m_nPlanSeq = 2147483647;
    record.m_nPlanStatus = 5;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be spelled as a negated literal. With the largest int above, it covers both ends of the
    // 32-bit range.
    record.m_nAssignment = -2147483647 - 1;
    return record;
}

// The 56 bytes are three two-byte fields (6), seven 32-bit numbers (28), two doubles (16) and six
// empty texts with a one-byte length each (6). The start of 1.0 fills bytes 19 to 26, low byte
// first, hence the f0 3f at its end.
TEST(TransferDataTest, TheShortestRecordHoldsEveryFieldIn56Bytes)
{
    CTransferData record;
    record.m_nViewType = 4;
    record.m_dtStart = 1.0;
    const QByteArray bytes = written(record);
    EXPECT_EQ(bytes.toHex(' '),
              QByteArray("04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 f0 3f "
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    QString error;
    EXPECT_EQ(ReadTransferData(bytes, error), record);
    // Losing a single byte must already be refused, and since the assignment line is the last
    // field, it is the one named.
    EXPECT_EQ(ReadTransferData(bytes.chopped(1), error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("The clipboard record ends within the assignment line"));
}

TEST(TransferDataTest, TextLengthsTakeTheirShortestForm)
{
    // One byte serves up to 254. From 255 on, ff announces a 16-bit length, up to 0xfffd. From
    // 0xfffe on, ff ff ff announces a 32-bit length: 70000 is 0x11170, stored as 70 11 01 00.
    const struct
    {
        qsizetype length;
        QByteArray prefix;
    } cases[] = {
        {0, "00"},
        {6, "06"},
        {254, "fe"},
        {255, "ff ff 00"},
        {256, "ff 00 01"},
        {0xfffd, "ff fd ff"},
        {0xfffe, "ff ff ff fe ff 00 00"},
        {70000, "ff ff ff 70 11 01 00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        CTransferData record;
        record.m_strOrder = QString(c.length, u'x');
        const QByteArray bytes = written(record);
        // The prefix is spelled as hex pairs with blanks between, so n bytes take 3n - 1
        // characters: "ff ff 00" has 8, and (8 + 1) / 3 = 3.
        const qsizetype prefixSize = (c.prefix.size() + 1) / 3;
        EXPECT_EQ(bytes.mid(kOrderAt, prefixSize).toHex(' '), c.prefix);
        // The 56 already include one length byte, hence the - 1. For 255 characters this gives 56
        // + 3 - 1 + 255 = 313.
        EXPECT_EQ(bytes.size(), 56 + prefixSize - 1 + c.length);
        QString error;
        EXPECT_EQ(ReadTransferData(bytes, error), record) << error.toStdString();
    }
}

TEST(TransferDataTest, EveryFieldRoundTripsAndBytesBehindTheRecordAreIgnored)
{
    const CTransferData record = fullRecord();
    const QByteArray bytes = written(record);
    QString error;
    EXPECT_EQ(ReadTransferData(bytes, error), record) << error.toStdString();
    // The size is passed explicitly because the tail contains a zero byte, at which a plain
    // literal would end.
    EXPECT_EQ(ReadTransferData(bytes + QByteArray("\xff\x00garbage", 9), error), record);
    EXPECT_EQ(bytes.mid(kOrderAt, 7), QByteArray("\x06SO0042"));
}

TEST(TransferDataTest, EveryByteOfTheCodePageIsACharacterThatWritesBackAsThatByte)
{
    QByteArray bytes = written(CTransferData());
    QByteArray page(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        page[byte] = char(byte);
    // Replaces the zero length of the empty order number with 256 in its 16-bit form, followed by
    // one of each byte value. The form has to be the shortest one, or the reader would refuse the
    // record.
    bytes.replace(kOrderAt, 1, QByteArray("\xff\x00\x01", 3) + page);
    QString error;
    const std::optional<CTransferData> record = ReadTransferData(bytes, error);
    ASSERT_TRUE(record) << error.toStdString();
    // Byte 0 counts as a character like the rest; a reader stopping at a zero would return an
    // empty text.
    EXPECT_EQ(record->m_strOrder.size(), 256);
    EXPECT_EQ(record->m_strOrder[0x80], QChar(0x20ac));
    EXPECT_EQ(record->m_strOrder[0x9d], QChar(0x9d));
    EXPECT_EQ(record->m_strOrder[0xe9], QChar(0xe9));
    EXPECT_EQ(written(*record), bytes);
}

TEST(TransferDataTest, HostileRecordsAreRefusedWithTheFieldNamed)
{
    const QByteArray valid = written(fullRecord());
    // Overwrites as many bytes as it is given, so the fields behind keep their offsets.
    const auto changed = [&valid](qsizetype at, const QByteArray &bytes) {
        QByteArray record = valid;
        record.replace(at, bytes.size(), bytes);
        return record;
    };
    // Swaps only the one-byte length for another prefix; the six characters and everything behind
    // them stay, moved along by the longer prefix.
    const auto withOrderPrefix = [&valid](const QByteArray &prefix) {
        return valid.left(kOrderAt) + prefix + valid.mid(kOrderAt + 1);
    };
    // The order engineer is the field right before the planned start, so the start begins after
    // its three characters. The finish follows 8 bytes later and the cut flag 16 bytes later.
    const qsizetype startAt = valid.indexOf(QByteArray("E02")) + 3;
    // Each case breaks one thing and expects a fragment of the message. Cutting at kOrderAt + 3
    // leaves the length 6 but only two characters. A flag of 00 01 is 256, so the high byte counts
    // too. The overlong prefixes are refused even where the length itself would be right, as with
    // ff 06 00 for 6. Dropping 5 bytes removes the assignment line and one byte of the plan
    // status.
    const struct
    {
        const char *name;
        QByteArray record;
        const char *error;
    } cases[] = {
        {"nothing", QByteArray(), "ends within the view type"},
        {"one byte", valid.left(1), "ends within the view type"},
        {"cut in the order number", valid.left(kOrderAt + 3), "6 characters long, more than the record holds"},
        {"view type 7", changed(kViewTypeAt, QByteArray("\x07\x00", 2)),
         "view type of the clipboard record is 7, not one of 0 to 6"},
        {"view type FFFF", changed(kViewTypeAt, "\xff\xff"), "view type of the clipboard record is 65535"},
        {"queue flag 2", changed(kQueueFlagAt, QByteArray("\x02\x00", 2)),
         "queue flag of the clipboard record is 2, neither 0 nor 1"},
        {"queue flag 256", changed(kQueueFlagAt, QByteArray("\x00\x01", 2)), "queue flag"},
        {"cut flag 2", changed(startAt + 16, QByteArray("\x02\x00", 2)), "cut flag"},
        {"start NaN", changed(startAt, QByteArray("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8)),
         "planned start of the clipboard record is not a date"},
        {"finish infinite", changed(startAt + 8, QByteArray("\x00\x00\x00\x00\x00\x00\xf0\xff", 8)), "planned finish"},
        {"length past the data", withOrderPrefix(QByteArray("\xff\xff\xff\xff\xff\xff\xff", 7)),
         "4294967295 characters long"},
        {"16-bit length past the data", withOrderPrefix(QByteArray("\xff\xfd\xff", 3)), "65533 characters long"},
        {"long form of a short length", withOrderPrefix(QByteArray("\xff\x06\x00", 3)),
         "not written in its shortest form"},
        {"huge form of a long length", withOrderPrefix(QByteArray("\xff\xff\xff\x06\x00\x00\x00", 7)), "shortest form"},
        {"length FFFE in 16 bits", withOrderPrefix(QByteArray("\xff\xfe\xff", 3)), "shortest form"},
        {"cut in a length", valid.left(kOrderAt) + QByteArray("\xff\xff", 2), "ends within the order number"},
        {"cut in the plan status", valid.chopped(5), "ends within the plan status"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(ReadTransferData(c.record, error), std::nullopt);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
    // Cuts the record at every possible length, so no field boundary can be mistaken for the end
    // of a complete record.
    for (qsizetype size = 0; size < valid.size(); ++size) {
        QString error;
        EXPECT_EQ(ReadTransferData(valid.left(size), error), std::nullopt) << size;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TransferDataTest, WhatNoBoardCouldReadIsNotWritten)
{
    // The writer must check values before narrowing them to two bytes: 65537 would shrink to 1 and
    // pass for a valid flag. U+0080 is refused because byte 0x80 already stands for the euro sign,
    // so it could not be read back, whereas the U+0081 in fullRecord is accepted.
    const struct
    {
        const char *name;
        void (*change)(CTransferData &);
        const char *error;
    } cases[] = {
        {"view type 7", [](CTransferData &r) { r.m_nViewType = 7; }, "view type is 7, not one of 0 to 6"},
        {"view type -1", [](CTransferData &r) { r.m_nViewType = -1; }, "view type is -1"},
        {"cut flag 2", [](CTransferData &r) { r.m_bCut = 2; }, "cut flag is 2, neither 0 nor 1"},
        {"queue flag 65537", [](CTransferData &r) { r.m_bFromList = 65537; }, "queue flag is 65537"},
        {"NaN start", [](CTransferData &r) { r.m_dtStart = std::nan(""); }, "planned start is not a date"},
        {"infinite finish", [](CTransferData &r) { r.m_dtFinish = std::numeric_limits<double>::infinity(); },
         "planned finish"},
        {"character outside the code page", [](CTransferData &r) { r.m_strObject = QStringLiteral("\u0100"); },
         "object holds the character U+0100"},
        {"C1 control the page maps", [](CTransferData &r) { r.m_strOrder = QStringLiteral("A\u0080"); }, "U+0080"},
        {"unpaired surrogate", [](CTransferData &r) { r.m_strPlanActivity = QString(QChar(0xd800)); },
         "planned activity holds the character U+d800"},
        {"pair of surrogates", [](CTransferData &r) { r.m_strRowEngineer = QStringLiteral("\U0001F600"); },
         "row engineer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a complete, writable record each time, so the one change is the only
        // possible reason for the refusal.
        CTransferData record = fullRecord();
        c.change(record);
        QString error;
        EXPECT_EQ(WriteTransferData(record, error), std::nullopt);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

} // namespace
