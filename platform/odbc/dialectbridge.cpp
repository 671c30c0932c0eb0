/*
 * Translates a T-SQL text in a single left-to-right scan that copies whatever it has no rule for.
 * bridgeTSql splits the text into quoted runs, comments, words and punctuation, so that a rewrite
 * applies to real SQL and not to quoted content. Small helpers read the quoted runs and turn date
 * escapes into literals. NullOrdering runs alongside, fed with words, separators and the
 * parenthesis depth, and appends to the same output.
 */
#include "platform/odbc/dialectbridge.h"

#include <QRegularExpression>

#include <vector>

namespace odbc {

namespace {

bool isSessionStatement(const QString &sql)
{
    // The pattern spans the whole text: "SET NOCOUNT ON;" matches, while "SET NOCOUNT ON; SELECT
    // 1" does not and is scanned like other SQL.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*SET\\s+(?:(?:ANSI_WARNINGS|ANSI_NULLS|ANSI_PADDING|ANSI_NULL_DFLT_ON|ANSI_DEFAULTS"
                       "|ARITHABORT|ARITHIGNORE|CONCAT_NULL_YIELDS_NULL|NOCOUNT|NUMERIC_ROUNDABORT"
                       "|QUOTED_IDENTIFIER|XACT_ABORT|IMPLICIT_TRANSACTIONS)\\s+(?:ON|OFF)"
                       "|DATEFORMAT\\s+\\w+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).hasMatch();
}

bool isWordChar(QChar c)
{
    // '@', '#' and '$' belong to T-SQL names, so @isnull is one word and is not taken for ISNULL.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Reads a quoted run starting at `from` (the opening quote) up to its closing quote, where a doubled
// closing quote stands for one; returns the index after it and the unquoted content.
qsizetype readQuoted(const QString &sql, qsizetype from, QChar close, QString *content)
{
    qsizetype i = from + 1;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql.at(i) == close) {
            // In 'it''s' the doubled quote adds one quote to the content and the scan goes on
            // behind the pair.
            if (i + 1 < n && sql.at(i + 1) == close) {
                if (content)
                    *content += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (content)
            *content += sql.at(i);
        ++i;
    }
    return n; // unterminated: the engine reports it
}

QString quotedLiteral(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

bool isDateOnly(const QString &value)
{
    // Tests the shape alone, not the calendar: 2004-13-99 passes too.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(value).hasMatch();
}

QString escapeReplacement(const QString &keyword, const QString &value, Engine engine)
{
    const QString kind = keyword.toLower();
    if (kind == u"t")
        return engine == Engine::PostgreSQL ? QStringLiteral("TIME ") + quotedLiteral(value) : quotedLiteral(value);
    // The d and ts escapes share this path: {d '2004-01-02'} gives '2004-01-02 00:00:00' on SQLite
    // and the same literal after TIMESTAMP on PostgreSQL. A value that has a time part goes in as
    // written.
    const QString dateTime = isDateOnly(value.trimmed()) ? value.trimmed() + QStringLiteral(" 00:00:00") : value;
    return engine == Engine::PostgreSQL ? QStringLiteral("TIMESTAMP ") + quotedLiteral(dateTime)
                                        : quotedLiteral(dateTime);
}

// Tries an ODBC date escape at `from` ('{'); on success appends its replacement and returns the index
// after the closing brace, otherwise returns `from`.
qsizetype tryDateEscape(const QString &sql, qsizetype from, Engine engine, QString &out)
{
    const qsizetype n = sql.size();
    qsizetype i = from + 1;
    while (i < n && sql.at(i).isSpace())
        ++i;
    const qsizetype keywordStart = i;
    while (i < n && sql.at(i).isLetter())
        ++i;
    const QString keyword = sql.mid(keywordStart, i - keywordStart).toLower();
    // Nothing is appended to `out` before the closing brace is found, so the caller can still copy
    // the '{' and scan on, as it does for {fn ...}.
    if (keyword != u"ts" && keyword != u"d" && keyword != u"t")
        return from;
    while (i < n && sql.at(i).isSpace())
        ++i;
    if (i >= n || sql.at(i) != u'\'')
        return from;
    QString value;
    i = readQuoted(sql, i, u'\'', &value);
    while (i < n && sql.at(i).isSpace())
        ++i;
    if (i >= n || sql.at(i) != u'}')
        return from;
    out += escapeReplacement(keyword, value, engine);
    return i + 1;
}

// SQL Server and SQLite sort NULL below every value; PostgreSQL sorts it above. On PostgreSQL each
// ORDER BY item therefore gets the NULLS FIRST (ascending) or NULLS LAST (descending) that keeps
// the T-SQL order, unless it says where its NULLs go itself.
class NullOrdering
{
public:
    explicit NullOrdering(Engine engine) : m_active(engine == Engine::PostgreSQL) { }

    void word(QStringView word, int depth)
    {
        if (!m_active)
            return;
        // A clause opens at a BY whose previous word is ORDER, so GROUP BY opens none. DESC and
        // NULLS count just at the depth where the innermost clause opened.
        if (word.compare(u"BY", Qt::CaseInsensitive) == 0 && m_previousWord.compare(u"ORDER", Qt::CaseInsensitive) == 0)
            m_clauses.push_back({depth});
        else if (!m_clauses.empty() && m_clauses.back().depth == depth) {
            Clause &clause = m_clauses.back();
            if (word.compare(u"DESC", Qt::CaseInsensitive) == 0)
                clause.descending = true;
            else if (word.compare(u"NULLS", Qt::CaseInsensitive) == 0)
                clause.placed = true;
        }
        m_previousWord = word.toString();
    }

    // Before a ',' or ';' at `depth`, or a ')' that leaves `depth`: ends the item there.
    void separator(QChar c, int depth, QString &out)
    {
        if (!m_active)
            return;
        if (c == u')') {
            // `depth` is still the inner level here, so a subquery's ORDER BY ends with its
            // parenthesis, while the ')' of a function call inside an item leaves the outer clause
            // open.
            while (!m_clauses.empty() && m_clauses.back().depth >= depth)
                finish(out), m_clauses.pop_back();
        } else if (!m_clauses.empty() && m_clauses.back().depth == depth) {
            // "ORDER BY a DESC, b" becomes "ORDER BY a DESC NULLS LAST, b NULLS FIRST": the comma
            // ends one item and resets the flags for the next. The comma in COALESCE(a, b) lies
            // one level deeper and is ignored.
            finish(out);
            if (c == u';')
                m_clauses.pop_back();
            else
                m_clauses.back() = {depth};
        }
        m_previousWord.clear();
    }

    void end(QString &out)
    {
        // The last item of an outermost ORDER BY has no separator behind it, so it is finished
        // when the text runs out.
        while (!m_clauses.empty())
            finish(out), m_clauses.pop_back();
    }

private:
    struct Clause
    {
        int depth = 0;
        bool descending = false;
        // The item has its own NULLS word, so finish adds nothing.
        bool placed = false;
    };

    void finish(QString &out) const
    {
        const Clause &clause = m_clauses.back();
        if (!clause.placed)
            out += clause.descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }

    bool m_active;
    QString m_previousWord;
    // A stack, innermost last, because an ORDER BY can hold a subquery or window with its own.
    std::vector<Clause> m_clauses;
};

} // namespace

QString bridgeTSql(const QString &sql, Engine engine)
{
    if (isSessionStatement(sql))
        return {};
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0;
    NullOrdering nullOrdering(engine);
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'(' || c == u')' || c == u',' || c == u';') {
            // NullOrdering sees ',', ';' and ')' before the character is copied and before the
            // depth drops, so its text lands in front of the character.
            if (c == u'(')
                ++depth;
            else
                nullOrdering.separator(c, depth, out);
            if (c == u')')
                --depth;
            out += c;
            ++i;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype end = readQuoted(sql, i, c, nullptr);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'[') {
            QString name;
            i = readQuoted(sql, i, u']', &name);
            // A quote inside the name must be doubled for the new delimiters: [my "x"] becomes "my
            // ""x""".
            name.replace(u'"', QStringLiteral("\"\""));
            out += u'"' + name + u'"';
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The comment is copied without its line break, which the next round copies as an
            // ordinary character.
            qsizetype end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'{') {
            const qsizetype end = tryDateEscape(sql, i, engine, out);
            if (end == i)
                out += c, ++i;
            else
                i = end;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            // T-SQL allows blanks before the parenthesis, so ISNULL (a, 0) is recognised too; a
            // column merely named isnull stays as it is.
            qsizetype next = end;
            while (next < n && sql.at(next).isSpace())
                ++next;
            if (word.compare(u"N", Qt::CaseInsensitive) == 0 && end < n && sql.at(end) == u'\'') {
                // the N prefix of a text literal: drop it, the literal follows
            } else if (word.compare(u"ISNULL", Qt::CaseInsensitive) == 0 && next < n && sql.at(next) == u'(') {
                out += QStringLiteral("COALESCE");
            } else {
                out += word;
                nullOrdering.word(word, depth);
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    nullOrdering.end(out);
    return out;
}

} // namespace odbc
