#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/fieldtokenizer.h"

#include <QString>

#include <initializer_list>
#include <variant>

namespace vuvidovur::records {

// Tables that tie a record member to a bound column or to a field of an ERP return
// record, so that the fills and parsers of a record are data rather than code.

enum class TextRule { AsBound, Trimmed, TrailingTrimmed };

template<typename Rec>
using MemberRef = std::variant<QString Rec::*, qint32 Rec::*, double Rec::*, quint8 Rec::*, core::OleDateTime Rec::*>;

template<typename Rec>
struct ColumnMember
{
    const char *column;
    MemberRef<Rec> member;
    TextRule rule = TextRule::AsBound;
};

QString ApplyTextRule(const QString &text, TextRule rule);

// Sets each listed member from its column by the fill rule: a column whose status is not
// OK gives the empty text, 0, the flag 0 or a null date.
template<typename Rec, typename Columns>
void FillMembers(Rec &record, const odbc::BoundRow &row, const Columns &columns)
{
    for (const ColumnMember<Rec> &c : columns) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, QString>)
                    record.*member = ApplyTextRule(row.text(c.column), c.rule);
                else if constexpr (std::is_same_v<Value, qint32>)
                    record.*member = row.integer(c.column);
                else if constexpr (std::is_same_v<Value, double>)
                    record.*member = row.number(c.column);
                else if constexpr (std::is_same_v<Value, quint8>)
                    record.*member = row.flag(c.column);
                else
                    record.*member = row.date(c.column);
            },
            c.member);
    }
}

template<typename Rec>
void FillMembers(Rec &record, const odbc::BoundRow &row, std::initializer_list<ColumnMember<Rec>> columns)
{
    FillMembers<Rec, std::initializer_list<ColumnMember<Rec>>>(record, row, columns);
}

// How one trimmed field of an ERP return record becomes a member: integers through
// ReadInt, flags likewise with anything but 1 stored as 0 (the ERP's "no" is 2), doubles
// through ReadDouble, dates as seconds since 1970 through TimeToOleDate (so an empty field or
// 0 gives a date that is not valid). False, the member unchanged, for a number the member
// cannot hold (ReadInt, ReadDouble, ReadEpochSeconds).
bool AssignParsedField(QString &member, const QString &token);
bool AssignParsedField(qint32 &member, const QString &token);
bool AssignParsedField(double &member, const QString &token);
bool AssignParsedField(quint8 &member, const QString &token);
bool AssignParsedField(core::OleDateTime &member, const QString &token);

// Sets the listed members, in order, from the successive tokens of an ERP return record
// split at the given delimiters (empty fields are skipped by the tokenizer). Tokens are
// trimmed; a field missing at the end counts as empty. A record with a number its member
// cannot hold is refused whole: false, and the record stays as it was.
template<typename Rec>
bool ParseMembers(Rec &record, const QString &text, const QString &delimiters,
                  std::initializer_list<MemberRef<Rec>> fields)
{
    CFieldTokenizer tokenizer;
    tokenizer.SetDelimiters(delimiters);
    tokenizer.SetText(text);
    Rec parsed = record;
    for (const MemberRef<Rec> &field : fields) {
        const QString token = tokenizer.NextToken().trimmed();
        if (!std::visit([&](auto member) { return AssignParsedField(parsed.*member, token); }, field))
            return false;
    }
    record = std::move(parsed);
    return true;
}

} // namespace vuvidovur::records
