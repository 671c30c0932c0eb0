/*
 * Parses a selection text into a tree of nodes and evaluates it in memory. parse() cuts the text
 * into tokens, then Parser reads them by recursive descent, with m_pos as the shared place in the
 * tokens. matches() walks the finished tree and asks the resolver for column values. A failure at
 * any level gives up the whole parse, so a Condition never holds half a tree.
 */
#include "erp/condition.h"

#include <vector>

namespace erp {

// And and Or use only children. In uses column and literals; Equal and NotEqual use column with
// either one literal or otherColumn.
struct Condition::Node
{
    enum class Kind { And, Or, In, Equal, NotEqual } kind;
    std::vector<std::shared_ptr<const Node>> children;
    QString column;
    QString otherColumn; // compared with another column when not empty
    QStringList literals;
};

namespace {

struct Token
{
    enum class Kind { Word, Literal, Symbol } kind;
    QString text;
};

std::optional<std::vector<Token>> tokenize(const QString &text)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'.'))
                ++j;
            // Words are lowered, so the allowed column names must be given in lower case to match.
            // Literals below keep their case. A dot is part of a word, which makes tssoc200.cwoc
            // one token.
            tokens.push_back({Token::Kind::Word, text.mid(i, j - i).toLower()});
            i = j;
        } else if (c == u'\'') {
            QString value;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    return std::nullopt;
                // Two quotes in a row add one to the value and the scan goes on; a single one ends
                // the literal. Running out of text first refuses the whole input.
                if (text[j] == u'\'') {
                    if (j + 1 < n && text[j + 1] == u'\'') {
                        value += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += text[j++];
            }
            tokens.push_back({Token::Kind::Literal, value});
            i = j + 1;
        } else if (c == u'<' && i + 1 < n && text[i + 1] == u'>') {
            tokens.push_back({Token::Kind::Symbol, QStringLiteral("<>")});
            i += 2;
        } else if (QStringLiteral("(),={}").contains(c)) {
            tokens.push_back({Token::Kind::Symbol, QString(c)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

class Parser
{
public:
    Parser(std::vector<Token> tokens, const QStringList &columns) : m_tokens(std::move(tokens)), m_columns(columns) { }

    // Two kinds of empty are told apart here: nullopt for a refused text, and an optional holding
    // a null pointer for a text without factors, which matches everything.
    std::optional<std::shared_ptr<const Condition::Node>> selection()
    {
        if (acceptWord("where") && !join())
            return std::nullopt;
        auto all = std::make_shared<Condition::Node>(Condition::Node{Condition::Node::Kind::And, {}, {}, {}, {}});
        while (acceptWord("and")) {
            auto f = factor();
            if (!f)
                return std::nullopt;
            all->children.push_back(f);
        }
        // Tokens left over mean the text went on in a form the grammar does not know, such as an
        // "or" outside parentheses.
        if (m_pos != m_tokens.size())
            return std::nullopt;
        return all->children.empty() ? nullptr : std::shared_ptr<const Condition::Node>(all);
    }

private:
    bool atSymbol(const char *s) const
    {
        return m_pos < m_tokens.size() && m_tokens[m_pos].kind == Token::Kind::Symbol
               && m_tokens[m_pos].text == QLatin1String(s);
    }
    bool acceptSymbol(const char *s)
    {
        if (!atSymbol(s))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptWord(const char *w)
    {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == Token::Kind::Word
            && m_tokens[m_pos].text == QLatin1String(w)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<QString> word()
    {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == Token::Kind::Word)
            return m_tokens[m_pos++].text;
        return std::nullopt;
    }
    // Puts the position back when the word is not an allowed column, so the token is not used up.
    std::optional<QString> column()
    {
        const size_t save = m_pos;
        auto w = word();
        if (w && m_columns.contains(*w))
            return w;
        m_pos = save;
        return std::nullopt;
    }
    std::optional<QString> literal()
    {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == Token::Kind::Literal)
            return m_tokens[m_pos++].text;
        return std::nullopt;
    }

    bool join() { return word() && acceptSymbol("=") && acceptSymbol("{") && word() && acceptSymbol("}"); }

    // The Or level calls itself for the And level, which calls factor(), so "and" binds tighter:
    // for factors a, b and c, "a or b and c" becomes Or(And(a), And(b, c)).
    std::shared_ptr<const Condition::Node> expression(Condition::Node::Kind kind)
    {
        auto node = std::make_shared<Condition::Node>(Condition::Node{kind, {}, {}, {}, {}});
        const bool isOr = kind == Condition::Node::Kind::Or;
        do {
            auto child = isOr ? expression(Condition::Node::Kind::And) : factor();
            if (!child)
                return nullptr;
            node->children.push_back(child);
        } while (acceptWord(isOr ? "or" : "and"));
        return node;
    }

    std::shared_ptr<const Condition::Node> factor()
    {
        if (acceptSymbol("(")) {
            auto inner = expression(Condition::Node::Kind::Or);
            return inner && acceptSymbol(")") ? inner : nullptr;
        }
        auto col = column();
        if (!col)
            return nullptr;
        // Starts as In and becomes Equal or NotEqual once the operator is read.
        auto node = std::make_shared<Condition::Node>(Condition::Node{Condition::Node::Kind::In, {}, *col, {}, {}});
        if (acceptWord("in")) {
            if (!acceptSymbol("("))
                return nullptr;
            do {
                auto lit = literal();
                if (!lit)
                    return nullptr;
                node->literals << *lit;
            } while (acceptSymbol(","));
            return acceptSymbol(")") ? node : nullptr;
        }
        if (acceptSymbol("="))
            node->kind = Condition::Node::Kind::Equal;
        else if (acceptSymbol("<>"))
            node->kind = Condition::Node::Kind::NotEqual;
        else
            return nullptr;
        if (auto lit = literal())
            node->literals << *lit;
        else if (auto other = column())
            node->otherColumn = *other;
        else
            return nullptr;
        return node;
    }

    std::vector<Token> m_tokens;
    const QStringList &m_columns;
    size_t m_pos = 0;
};

bool evaluate(const Condition::Node &node, const Condition::Resolver &value)
{
    using K = Condition::Node::Kind;
    switch (node.kind) {
    // An And stops at the first false child and an Or at the first true one, so the resolver may
    // not be asked for every column.
    case K::And:
        for (const auto &c : node.children)
            if (!evaluate(*c, value))
                return false;
        return true;
    case K::Or:
        for (const auto &c : node.children)
            if (evaluate(*c, value))
                return true;
        return false;
    case K::In: return node.literals.contains(value(node.column));
    case K::Equal:
    case K::NotEqual: {
        const QString right = node.otherColumn.isEmpty() ? node.literals.value(0) : value(node.otherColumn);
        // One comparison serves both kinds: equal values give true for Equal, and true == false,
        // thus false, for NotEqual.
        return (value(node.column) == right) == (node.kind == K::Equal);
    }
    }
    return false;
}

} // namespace

std::optional<Condition> Condition::parse(const QString &text, const QStringList &allowedColumns)
{
    auto tokens = tokenize(text);
    if (!tokens)
        return std::nullopt;
    Parser parser(std::move(*tokens), allowedColumns);
    auto root = parser.selection();
    // This tests the optional, not the pointer in it, so an empty selection passes and leaves
    // m_root null.
    if (!root)
        return std::nullopt;
    Condition c;
    c.m_root = *root;
    return c;
}

bool Condition::matches(const Resolver &value) const
{
    return !m_root || evaluate(*m_root, value);
}

} // namespace erp
