/*
 * Builds a call text by appending one argument after another, each adding method returning the
 * object so that calls chain.
 */
#include "vuvidovur/links/erpcalltext.h"

namespace vuvidovur::links {

namespace {

bool cannotTravel(const QString &text)
{
    return text.contains(QChar(1)) || text.contains(QChar(2)) || !text.isValidUtf16();
}

QString quoted(QString text)
{
    // Doubling comes before the outer quotes are added, so that those stay single: 5" becomes
    // "5""".
    text.replace(QChar(u'"'), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace

ErpCallText::ErpCallText(const char *functionLiteral) : m_text(kErpCallPrefix + QLatin1StringView(functionLiteral))
{
}

ErpCallText &ErpCallText::Int(qint64 value)
{
    return append(QString::number(value));
}

ErpCallText &ErpCallText::Real(double value)
{
    return append(QString::number(value, 'g', 6));
}

ErpCallText &ErpCallText::Text(const QString &value)
{
    // A refusal stays for good: later arguments do not lift it, and the text is still written.
    if (cannotTravel(value))
        m_refused = true;
    return append(quoted(value));
}

ErpCallText &ErpCallText::Output(int blanks)
{
    return append(quoted(QString(qMax(blanks, 0), u' ')));
}

ErpCallText &ErpCallText::Spaced()
{
    m_spaced = true;
    return *this;
}

ErpCallText &ErpCallText::append(const QString &argument)
{
    // After a first argument 7, Spaced and Int(8) give "7, 8". The blank must be asked for anew
    // each time, and before the first argument it has no effect.
    if (!m_firstArgument)
        m_text += u',';
    if (m_spaced && !m_firstArgument)
        m_text += u' ';
    m_text += argument;
    m_firstArgument = false;
    m_spaced = false;
    return *this;
}

} // namespace vuvidovur::links
