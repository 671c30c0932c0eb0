#pragma once

#include <QString>

namespace vuvidovur::records {

// Splits an ERP return text into tokens at any of a set of delimiter characters.
// Runs of delimiters produce no empty token: an empty field between two delimiters is
// skipped and every later field moves up one place. ERP return records use the set
// {1, 2} (record and field separators).
class CFieldTokenizer
{
public:
    CFieldTokenizer() = default;

    void SetText(const QString &text);
    void SetDelimiters(const QString &delimiters);
    // Adds one delimiter character; the character 0 is ignored.
    CFieldTokenizer &AddDelimiter(QChar delimiter);

    // The next token, never empty and never holding a delimiter; the empty text when the
    // rest of the text holds no further token.
    QString NextToken();

    // The delimiter set of ERP return records: the characters 1 and 2.
    static QString ErpDelimiters();
    // The record separator alone (the character 1), for records whose fields may hold a 2.
    static QString ErpRecordDelimiter();

private:
    bool isDelimiter(QChar c) const { return m_delimiters.contains(c); }

    QString m_text;
    qsizetype m_position = 0;
    QString m_delimiters;
};

} // namespace vuvidovur::records
