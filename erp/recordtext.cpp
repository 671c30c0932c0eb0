/*
 * Formats values as reply fields that keep the order of the calls.
 */
#include "erp/recordtext.h"

namespace erp {

RecordText &RecordText::text(const QString &value)
{
    QString field = value;
    field.remove(kRecordSeparator);
    field.remove(kFieldSeparator);
    // Tested after the removal, so text made only of separators also becomes a blank.
    m_fields << (field.isEmpty() ? QStringLiteral(" ") : field);
    return *this;
}

RecordText &RecordText::number(qint64 value)
{
    m_fields << QString::number(value);
    return *this;
}

RecordText &RecordText::decimal(double value)
{
    m_fields << decimalText(value);
    return *this;
}

QString decimalText(double value)
{
    QString s = QString::number(value, 'f', 4);
    // The decimal point stops this loop: 100.0000 ends as 100, not 1.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // -0.00001 is formatted as -0.0000 and trimmed to -0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace erp
