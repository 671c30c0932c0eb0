/*
 * Turns one clipboard record into bytes and back. A single template, serialize, names the fields
 * in order and runs against either a Reader or a Writer, so both directions share one layout and
 * one set of range limits. serialize never stops early: the archive notes its first error, and the
 * two public functions look at it only afterwards, returning either the complete result or
 * nothing.
 */
#include "vuvidovur/records/transferdata.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace vuvidovur::records {

namespace {

// Seven format names make this 6. Reader and Writer both get the limit through serialize, so
// another name widens what both accept.
constexpr int kLastViewType = int(kTransferFormatNames.size()) - 1;

// Text lengths: one byte below kLongLength, else the marker and 16 bits below kHugeLength, else
// the marker, kHugeLength as 16 bits and 32 bits.
constexpr quint32 kLongLength = 0xff;
constexpr quint32 kHugeLength = 0xfffe;
constexpr quint16 kHugeMarker = 0xffff;

// Windows-1252 for the bytes 80 to 9F; the rest of the page is Latin-1. The five bytes the page
// leaves undefined stand for the control characters of the same number.
constexpr char16_t kHighControls[32] = {0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                        0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                        0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                        0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

QChar characterOf(quint8 byte)
{
    return byte >= 0x80 && byte < 0xa0 ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
}

// Inverse of characterOf: U+20AC is found at index 0 and gives 80, U+0081 at index 1 gives 81.
// U+0080 is in neither the direct ranges nor the table, so it yields nothing, as do surrogate
// halves.
std::optional<quint8> byteOf(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80 || (unit >= 0xa0 && unit <= 0xff))
        return quint8(unit);
    const auto found = std::find(std::begin(kHighControls), std::end(kHighControls), unit);
    if (found == std::end(kHighControls))
        return std::nullopt;
    return quint8(0x80 + (found - std::begin(kHighControls)));
}

QString allowed(int last)
{
    return last == 1 ? QStringLiteral("neither 0 nor 1") : QStringLiteral("not one of 0 to %1").arg(last);
}

// Reads the fields in turn; the first failure is kept and every later read gives nothing.
class Reader
{
public:
    // Only a view is kept, so the bytes must outlive the Reader.
    explicit Reader(QByteArrayView data) : m_data(data) { }

    // The 16 bits are read unsigned, so the upper limit is the whole check: FF FF is 65535 and
    // refused, not taken as -1. On failure `value` keeps what it had.
    void code(int &value, const char *field, int last)
    {
        quint16 raw = 0;
        if (!fixed(raw, field))
            return;
        if (raw > last)
            fail(QStringLiteral("The %1 of the clipboard record is %2, %3")
                     .arg(QLatin1String(field))
                     .arg(raw)
                     .arg(allowed(last)));
        else
            value = raw;
    }
    void number(int &value, const char *field)
    {
        qint32 raw = 0;
        if (fixed(raw, field))
            value = raw;
    }
    void date(double &value, const char *field)
    {
        // The double travels as a 64-bit integer so that fixed can convert its byte order like any
        // other field; memcpy then carries the bit pattern over unchanged.
        quint64 bits = 0;
        if (!fixed(bits, field))
            return;
        double days = 0;
        std::memcpy(&days, &bits, sizeof days);
        if (!std::isfinite(days))
            fail(QStringLiteral("The %1 of the clipboard record is not a date").arg(QLatin1String(field)));
        else
            value = days;
    }
    void text(QString &value, const char *field)
    {
        quint8 shortLength = 0;
        if (!fixed(shortLength, field))
            return;
        quint32 length = shortLength;
        if (length == kLongLength) {
            quint16 longLength = 0;
            if (!fixed(longLength, field))
                return;
            length = longLength;
            if (longLength == kHugeMarker && !fixed(length, field))
                return;
            // The form used must be the one Writer picks for this length. FF FE 00 gives 254,
            // which fits in one byte, and FF FE FF gives 65534, which belongs in the 32-bit form;
            // both are refused.
            const bool shortest =
                longLength == kHugeMarker ? length >= kHugeLength : length >= kLongLength && length < kHugeLength;
            if (!shortest) {
                fail(QStringLiteral("The length of the %1 in the clipboard record is not written in its shortest form")
                         .arg(QLatin1String(field)));
                return;
            }
        }
        // Checked before the resize, so a huge length claimed by a few bytes allocates nothing.
        // m_at never passes the end, so the difference is not negative and survives the conversion
        // to unsigned.
        if (length > quint64(m_data.size() - m_at)) {
            fail(QStringLiteral("The %1 of the clipboard record is %2 characters long, more than the record holds")
                     .arg(QLatin1String(field))
                     .arg(length));
            return;
        }
        value.resize(qsizetype(length));
        for (qsizetype i = 0; i < qsizetype(length); ++i)
            value[i] = characterOf(quint8(m_data[m_at + i]));
        m_at += length;
    }

    const QString &error() const { return m_error; }

private:
    template<typename Integer>
    bool fixed(Integer &value, const char *field)
    {
        // After a failure m_at may stand in the middle of a field, so nothing further may be
        // interpreted. Every read passes through here, which makes this one test enough.
        if (!m_error.isEmpty())
            return false;
        if (m_data.size() - m_at < qsizetype(sizeof value)) {
            fail(QStringLiteral("The clipboard record ends within the %1").arg(QLatin1String(field)));
            return false;
        }
        // Fields follow each other without padding, so the address may be unaligned;
        // qFromLittleEndian allows that.
        value = qFromLittleEndian<Integer>(m_data.data() + m_at);
        m_at += sizeof value;
        return true;
    }
    // Needs no test for an earlier error: each caller gets here only after fixed has found none.
    void fail(const QString &error) { m_error = error; }

    QByteArrayView m_data;
    qsizetype m_at = 0;
    QString m_error;
};

// Writes the fields in turn, checking each as Reader would; the first failure is kept.
class Writer
{
public:
    void code(int value, const char *field, int last)
    {
        // Tested before narrowing: 65536 cast to quint16 would become 0 and pass for a valid code.
        if (value < 0 || value > last)
            fail(QStringLiteral("The %1 is %2, %3").arg(QLatin1String(field)).arg(value).arg(allowed(last)));
        else
            fixed(quint16(value));
    }
    // Any int is accepted, so the name goes unused; it is there because serialize calls both
    // archives alike.
    void number(int value, const char *) { fixed(qint32(value)); }
    void date(double value, const char *field)
    {
        // A NaN is not even equal to itself, so a record holding one could not read back equal.
        if (!std::isfinite(value)) {
            fail(QStringLiteral("The %1 is not a date").arg(QLatin1String(field)));
            return;
        }
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        fixed(bits);
    }
    void text(const QString &value, const char *field)
    {
        const auto length = quint32(value.size());
        // 254 is written as FE, 255 as FF FF 00 and 65534 as FF FF FF FE FF 00 00.
        if (length < kLongLength) {
            fixed(quint8(length));
        } else if (length < kHugeLength) {
            fixed(quint8(kLongLength));
            fixed(quint16(length));
        } else {
            fixed(quint8(kLongLength));
            fixed(kHugeMarker);
            fixed(length);
        }
        for (const QChar character : value) {
            // Each UTF-16 unit is looked up by itself, so a character beyond U+FFFF is refused at
            // its first surrogate, and the message names that unit.
            const std::optional<quint8> byte = byteOf(character);
            if (!byte) {
                fail(QStringLiteral("The %1 holds the character U+%2, which the clipboard record cannot carry")
                         .arg(QLatin1String(field))
                         .arg(character.unicode(), 4, 16, QLatin1Char('0')));
                return;
            }
            m_bytes.append(char(*byte));
        }
    }

    const QByteArray &bytes() const { return m_bytes; }
    const QString &error() const { return m_error; }

private:
    template<typename Integer>
    void fixed(Integer value)
    {
        char raw[sizeof value];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, sizeof raw);
    }
    // Unlike Reader, Writer carries on with the later fields after a failure, so the first message
    // has to be protected here. m_bytes is then incomplete, and WriteTransferData drops it.
    void fail(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
    }

    QByteArray m_bytes;
    QString m_error;
};

// The one list of the fields in their order, for reading (Record = CTransferData) and writing
// (Record = const CTransferData).
template<typename Archive, typename Record>
void serialize(Archive &ar, Record &record)
{
    // The order of these calls is the byte layout: moving, adding or removing one changes the
    // format for every reader. It is not the member order of the class, where m_bCut comes third.
    ar.code(record.m_nViewType, "view type", kLastViewType);
    ar.code(record.m_bFromList, "queue flag", 1);
    ar.text(record.m_strOrder, "order number");
    ar.number(record.m_nActivity, "activity line");
    ar.number(record.m_nOrderStatus, "order status");
    ar.number(record.m_nActivityStatus, "activity status");
    ar.text(record.m_strRowEngineer, "row engineer");
    ar.text(record.m_strOrderEngineer, "order engineer");
    ar.date(record.m_dtStart, "planned start");
    ar.date(record.m_dtFinish, "planned finish");
    ar.code(record.m_bCut, "cut flag", 1);
    ar.text(record.m_strConfiguration, "configuration");
    ar.text(record.m_strObject, "object");
    ar.number(record.m_nObjectSeq, "object sequence");
    ar.text(record.m_strPlanActivity, "planned activity");
    ar.number(record.m_nPlanSeq, "plan sequence");
    ar.number(record.m_nPlanStatus, "plan status");
    ar.number(record.m_nAssignment, "assignment line");
}

} // namespace

std::optional<CTransferData> ReadTransferData(QByteArrayView data, QString &error)
{
    Reader reader(data);
    CTransferData record;
    serialize(reader, record);
    // `error` is written only on failure, so the caller's old text survives a success. The partly
    // filled record is discarded.
    if (!reader.error().isEmpty()) {
        error = reader.error();
        return std::nullopt;
    }
    return record;
}

std::optional<QByteArray> WriteTransferData(const CTransferData &record, QString &error)
{
    Writer writer;
    serialize(writer, record);
    if (!writer.error().isEmpty()) {
        error = writer.error();
        return std::nullopt;
    }
    return writer.bytes();
}

} // namespace vuvidovur::records
