#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace vuvidovur::database {

// One column of a statement with the SQL literal of its value and, for a text, the text the
// literal holds (what the column-width check measures).
struct ColumnValue
{
    ColumnValue(QString column, QString literal, std::optional<QString> text = std::nullopt)
        : column(std::move(column))
        , literal(std::move(literal))
        , text(std::move(text))
    {
    }

    QString column;
    QString literal;
    std::optional<QString> text;
};

// Columns paired with the SQL literals of their values, in statement order: the SET list of
// an UPDATE, the column and VALUES lists of an INSERT, or the conditions of a WHERE clause.
class ColumnValues
{
public:
    ColumnValues() = default;
    ColumnValues(std::initializer_list<ColumnValue> values) : m_values(values) { }

    void Add(const QString &column, const QString &literal) { m_values.emplace_back(column, literal); }
    // A text column: the dialect's literal of `text`, which the width check will measure.
    void AddText(const QString &column, const SqlDialect &dialect, const QString &text)
    {
        m_values.emplace_back(column, dialect.text(text), text);
    }
    void Append(const ColumnValues &other)
    {
        m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end());
    }

    const std::vector<ColumnValue> &Values() const { return m_values; }
    int Count() const { return int(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }

    // "a = 1, b = N'x'", the items joined by `separator`; the last item has none after it.
    QString SetList(const QString &qualifier = {}, const QString &separator = QStringLiteral(", ")) const
    {
        QStringList items;
        for (const ColumnValue &value : m_values)
            items << qualifier + value.column + QStringLiteral(" = ") + value.literal;
        return items.join(separator);
    }
    // The conditions joined by " AND ".
    QString Conditions(const QString &qualifier = {}) const { return SetList(qualifier, QStringLiteral(" AND ")); }
    QString ColumnList(const QString &separator = QStringLiteral(", ")) const
    {
        QStringList columns;
        for (const ColumnValue &value : m_values)
            columns << value.column;
        return columns.join(separator);
    }
    QString ValueList(const QString &separator = QStringLiteral(", ")) const
    {
        QStringList literals;
        for (const ColumnValue &value : m_values)
            literals << value.literal;
        return literals.join(separator);
    }

private:
    std::vector<ColumnValue> m_values;
};

} // namespace vuvidovur::database
