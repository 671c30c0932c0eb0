#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace erp {

// Separators of the reply records: records are divided by the character 1, the fields
// of a record by the character 2 (the full activity record uses 1 for both).
inline constexpr QChar kRecordSeparator = QChar(1);
inline constexpr QChar kFieldSeparator = QChar(2);

// Builds one reply record. The reader skips empty fields (a later field would move up one
// place), so no field is ever empty: an empty text goes as one blank. Dates go as seconds
// since 1970, 0 for none; numbers in decimal; flags 1 (yes) or 2 (no).
class RecordText
{
public:
    explicit RecordText(QChar separator = kFieldSeparator) : m_separator(separator) { }

    RecordText &text(const QString &value);
    RecordText &number(qint64 value);
    RecordText &decimal(double value);
    RecordText &moment(qint64 secondsSince1970) { return number(secondsSince1970); }
    // Yes/no as the ERP writes it: 1 yes, 2 no.
    RecordText &flag(int value) { return number(value == 1 ? 1 : 2); }

    QString str() const { return m_fields.join(m_separator); }

private:
    QChar m_separator;
    QStringList m_fields;
};

// A decimal as the replies carry it: up to four decimals, no trailing zeros ("1.5", "2").
QString decimalText(double value);

// Records joined by the character 1.
inline QString joinRecords(const QStringList &records)
{
    return records.join(kRecordSeparator);
}

} // namespace erp
