/*
 * Splits a call text in one pass with a single state, inside or outside quotes, and hands each
 * token to the virtual AddToken; CReturnTokenizer keeps them in a list.
 */
#include "vuvidovur/links/returntokenizer.h"

namespace vuvidovur::links {

int CReturnTextParser::Parse(const QString &text)
{
    Reset();
    QString token;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                token.append(c);
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                token.append(c);
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c.isSpace())
            continue;
        if (c == u'(' || c == u')' || c == u',') {
            // Empty tokens count too: "f(,)" gives "f" and two empty arguments, so positions stay
            // right.
            AddToken(token);
            token.clear();
        } else if (c == u'"') {
            quoted = true;
        } else {
            token.append(c);
        }
    }
    m_result = quoted ? EndedInsideQuotes : Split;
    SetResult(m_result);
    return m_result;
}

CReturnTokenizer::CReturnTokenizer(const QString &text)
{
    Parse(text);
}

const QString *CReturnTokenizer::GetToken(int i) const
{
    if (i < 0 || i >= m_tokens.size())
        return nullptr;
    // Points into the list, so another Parse makes it invalid.
    return &m_tokens.at(i);
}

} // namespace vuvidovur::links
