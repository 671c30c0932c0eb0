/*
 * Splits a call text into prefix, function and arguments, and writes changed arguments back into
 * it. parse() checks the characters of the whole text first, then moves one Scanner from left to
 * right through the scan functions, each of which leaves it just past what it has read. The begin
 * and end recorded for an argument are positions in that same text, so fillArguments() must get
 * the text that was parsed.
 */
#include "erp/calltext.h"

namespace erp {
namespace {

// Holds a reference, so the text must outlive the scanner. At the end peek() gives a null
// character, which matches none of the characters the grammar looks for, so callers can compare
// without asking atEnd() first.
class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) { }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    int pos() const { return m_pos; }
    void advance() { ++m_pos; }
    void skipBlanks()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\t'))
            ++m_pos;
    }
    const QString &text() const { return m_text; }

private:
    const QString &m_text;
    int m_pos = 0;
};

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool fail(CallTextError *error, const QString &reason)
{
    if (error)
        error->reason = reason;
    return false;
}

bool scanDigits(Scanner &s)
{
    const int start = s.pos();
    while (!s.atEnd() && isDigit(s.peek()))
        s.advance();
    return s.pos() > start;
}

// Reads the longest number from here and keeps it as written, without converting it. In 12abc it
// stops after 12, and parse() then refuses the a as neither a comma nor a parenthesis.
bool scanNumber(Scanner &s, CallArgument &arg, CallTextError *error)
{
    arg.kind = CallArgument::Kind::Number;
    arg.begin = s.pos();
    if (s.peek() == u'-')
        s.advance();
    if (!scanDigits(s))
        return fail(error, QStringLiteral("argument at %1 is neither a number nor a quoted text").arg(arg.begin));
    if (s.peek() == u'.') {
        s.advance();
        if (!scanDigits(s))
            return fail(error, QStringLiteral("number at %1 has no digits after its point").arg(arg.begin));
    }
    if (s.peek() == u'e' || s.peek() == u'E') {
        s.advance();
        if (s.peek() == u'+' || s.peek() == u'-')
            s.advance();
        if (!scanDigits(s))
            return fail(error, QStringLiteral("number at %1 has an empty exponent").arg(arg.begin));
    }
    arg.end = s.pos();
    arg.value = s.text().mid(arg.begin, arg.end - arg.begin);
    return true;
}

bool scanText(Scanner &s, CallArgument &arg, CallTextError *error)
{
    arg.kind = CallArgument::Kind::Text;
    arg.begin = s.pos();
    s.advance(); // opening quote
    for (;;) {
        if (s.atEnd())
            return fail(error, QStringLiteral("text argument at %1 is not closed").arg(arg.begin));
        const QChar c = s.peek();
        s.advance();
        if (c != u'"') {
            arg.value.append(c);
            continue;
        }
        // A quote directly after a quote stands for one quote in the value; otherwise the first
        // one closed the text. The six characters "a""b" give the three-character value a"b.
        if (s.peek() == u'"') {
            arg.value.append(c);
            s.advance();
            continue;
        }
        break;
    }
    arg.end = s.pos();
    return true;
}

bool scanArgument(Scanner &s, CallArgument &arg, CallTextError *error)
{
    s.skipBlanks();
    if (s.peek() == u'"') {
        if (!scanText(s, arg, error))
            return false;
    } else if (!scanNumber(s, arg, error)) {
        return false;
    }
    s.skipBlanks();
    return true;
}

} // namespace

std::optional<ParsedCall> CallTextParser::parse(const QString &text, CallTextError *error)
{
    if (!text.isValidUtf16()) {
        fail(error, QStringLiteral("the call text is not valid Unicode (an unpaired surrogate)"));
        return std::nullopt;
    }
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\t') {
            fail(error, QStringLiteral("the call text holds a control character %1").arg(c.unicode()));
            return std::nullopt;
        }
    }

    Scanner s(text);
    s.skipBlanks();
    const int nameStart = s.pos();
    while (!s.atEnd() && isNameChar(s.peek()))
        s.advance();
    const QString name = text.mid(nameStart, s.pos() - nameStart);
    const int dot = name.indexOf(u'.');
    // The first dot divides the name, so a.b.c gives prefix a and function b.c. The test refuses a
    // missing dot (-1), a leading one and a name whose first dot is its last character.
    if (dot <= 0 || dot == name.size() - 1) {
        fail(error, QStringLiteral("the call text does not start with <library>.<function>"));
        return std::nullopt;
    }
    ParsedCall call;
    call.prefix = name.left(dot);
    call.function = name.mid(dot + 1);

    s.skipBlanks();
    if (s.peek() != u'(') {
        fail(error, QStringLiteral("'(' expected after the function name"));
        return std::nullopt;
    }
    s.advance();
    s.skipBlanks();
    // An empty list is handled apart because the loop requires an argument each time, which also
    // refuses a comma right before the closing parenthesis.
    if (s.peek() == u')') {
        s.advance();
    } else {
        for (;;) {
            CallArgument arg;
            if (!scanArgument(s, arg, error))
                return std::nullopt;
            call.arguments.push_back(arg);
            if (s.peek() == u',') {
                s.advance();
                continue;
            }
            if (s.peek() == u')') {
                s.advance();
                break;
            }
            fail(error, QStringLiteral("',' or ')' expected at %1").arg(s.pos()));
            return std::nullopt;
        }
    }
    s.skipBlanks();
    if (!s.atEnd()) {
        fail(error, QStringLiteral("unexpected text after ')' at %1").arg(s.pos()));
        return std::nullopt;
    }
    return call;
}

QString quoteArgument(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString fillArguments(const QString &text, const ParsedCall &call, const std::map<int, QString> &replacements)
{
    QString result;
    int copied = 0;
    // The map runs in index order and the arguments lie in text order, so copied only moves
    // forward. In x.f(1, "a") argument 1 has begin 7 and end 10: replacing it copies the first
    // seven characters, adds the replacement and goes on at the parenthesis.
    for (const auto &[index, replacement] : replacements) {
        if (index < 0 || index >= int(call.arguments.size()))
            continue;
        const CallArgument &arg = call.arguments[index];
        result += text.mid(copied, arg.begin - copied);
        result += replacement;
        copied = arg.end;
    }
    result += text.mid(copied);
    return result;
}

} // namespace erp
