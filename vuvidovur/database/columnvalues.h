#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// Columns paired with the SQL literals of their values, in statement order: the SET list of
// an UPDATE, or the column and VALUES lists of an INSERT.
class ColumnValues
{
public:
    ColumnValues() = default;
    ColumnValues(std::initializer_list<std::pair<QString, QString>> pairs) : m_pairs(pairs) {}

    void Add(const QString &column, const QString &literal) { m_pairs.emplace_back(column, literal); }
    void Append(const ColumnValues &other) { m_pairs.insert(m_pairs.end(), other.m_pairs.begin(), other.m_pairs.end()); }

    // "a = 1, b = N'x'", the items joined by `separator`; the last item has none after it.
    QString SetList(const QString &qualifier = {}, const QString &separator = QStringLiteral(", ")) const
    {
        QStringList items;
        for (const auto &[column, literal] : m_pairs)
            items << qualifier + column + QStringLiteral(" = ") + literal;
        return items.join(separator);
    }
    // The conditions joined by " AND ".
    QString Conditions(const QString &qualifier = {}) const { return SetList(qualifier, QStringLiteral(" AND ")); }
    QString ColumnList(const QString &separator = QStringLiteral(", ")) const
    {
        QStringList columns;
        for (const auto &pair : m_pairs)
            columns << pair.first;
        return columns.join(separator);
    }
    QString ValueList(const QString &separator = QStringLiteral(", ")) const
    {
        QStringList values;
        for (const auto &pair : m_pairs)
            values << pair.second;
        return values.join(separator);
    }
    int Count() const { return int(m_pairs.size()); }

private:
    std::vector<std::pair<QString, QString>> m_pairs;
};
