#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace erp {

// A selection condition as the capacity calculator writes it ("and tssoc200.cwoc in
// ('C1','C2')", the skill clauses over skla, sklb and sklc, the planned-activity join).
// The text is never handed to a database: it is parsed into a small expression over the
// columns the caller allows, and evaluated in memory. Grammar (words in any letter case):
//   selection := [ "where" join ] { "and" factor }
//   join      := ident "=" "{" ident "}"            (the fixed configuration join, ignored)
//   expr      := term { "or" term } ;  term := factor { "and" factor }
//   factor    := "(" expr ")" | column "in" "(" literal { "," literal } ")"
//              | column ("=" | "<>") (literal | column)
// Literals are in single quotes with inner quotes doubled. Anything else is refused.
class Condition
{
public:
    using Resolver = std::function<QString(const QString &column)>;

    // nullopt when the text does not follow the grammar or names a column not allowed.
    static std::optional<Condition> parse(const QString &text, const QStringList &allowedColumns);

    // True for an empty selection.
    bool matches(const Resolver &value) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root; // null for an empty selection
};

} // namespace erp
