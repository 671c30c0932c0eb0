/*
 * Cuts a text into tokens in one forward pass, with m_position carried from call to call. SetText
 * starts over but keeps the delimiters, and changing the delimiters keeps the position.
 */
#include "vuvidovur/records/fieldtokenizer.h"

namespace vuvidovur::records {

void CFieldTokenizer::SetText(const QString &text)
{
    m_text = text;
    m_position = 0;
}

void CFieldTokenizer::SetDelimiters(const QString &delimiters)
{
    m_delimiters = delimiters;
}

CFieldTokenizer &CFieldTokenizer::AddDelimiter(QChar delimiter)
{
    if (!delimiter.isNull())
        m_delimiters.append(delimiter);
    return *this;
}

QString CFieldTokenizer::NextToken()
{
    // With "," as delimiter, ",A,,B" gives "A", then "B", then the empty text on each further
    // call.
    while (m_position < m_text.size() && isDelimiter(m_text.at(m_position)))
        ++m_position;
    const qsizetype start = m_position;
    while (m_position < m_text.size() && !isDelimiter(m_text.at(m_position)))
        ++m_position;
    return m_text.mid(start, m_position - start);
}

QString CFieldTokenizer::ErpDelimiters()
{
    return QStringLiteral("\x01\x02");
}

QString CFieldTokenizer::ErpRecordDelimiter()
{
    return QStringLiteral("\x01");
}

} // namespace vuvidovur::records
