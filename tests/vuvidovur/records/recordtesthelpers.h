#pragma once

#include "platform/odbc/boundrow.h"
#include "tests/fixtures/erp/erprecords.h"
#include "vuvidovur/records/conversions.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <map>
#include <variant>

// Ties each field name of an ERP record layout to the record member it must land in, so
// that a test can send every field with a value of its own and check where it arrived.
template <typename Rec>
using FieldMember = std::variant<QString Rec::*, qint32 Rec::*, double Rec::*, quint8 Rec::*, odbc::OleDateTime Rec::*>;

template <typename Rec>
using FieldMap = std::map<QString, FieldMember<Rec>>;

// A value for the field at the given place that no other field of the record shares.
template <typename Rec>
QString SampleValue(const FieldMember<Rec> &member, const QString &field, int place)
{
    return std::visit(
        [&](auto pointer) -> QString {
            using Value = std::remove_reference_t<decltype(std::declval<Rec &>().*pointer)>;
            if constexpr (std::is_same_v<Value, QString>)
                return QStringLiteral("v-") + field;
            else if constexpr (std::is_same_v<Value, qint32>)
                return QString::number(100 + place);
            else if constexpr (std::is_same_v<Value, double>)
                return QString::number(place + 0.25);
            else if constexpr (std::is_same_v<Value, quint8>)
                return QStringLiteral("1");
            else
                return QString::number(EpochSeconds(1700000000) + place * 3600);
        },
        member);
}

// The member as the ERP would have sent it.
template <typename Rec>
QString MemberAsSent(const Rec &record, const FieldMember<Rec> &member)
{
    return std::visit(
        [&](auto pointer) -> QString {
            const auto &value = record.*pointer;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>)
                return value;
            else if constexpr (std::is_same_v<Value, qint32> || std::is_same_v<Value, quint8>)
                return QString::number(value);
            else if constexpr (std::is_same_v<Value, double>)
                return QString::number(value);
            else
                return value.isValid() ? QString::number(OleDateToTime(value)) : QStringLiteral("0");
        },
        member);
}

// Sends every field of the layout with a value of its own through the parser and checks
// that each one arrived in its member.
template <typename Rec, typename Parse>
void ExpectEveryFieldArrives(const erp_records::RecordLayout &layout, const FieldMap<Rec> &members, Parse parse)
{
    QHash<QString, QString> values;
    for (int place = 0; place < layout.fields.size(); ++place) {
        const QString &field = layout.fields.at(place);
        const auto it = members.find(field);
        ASSERT_NE(it, members.end()) << "no member for " << field.toStdString();
        values.insert(field, SampleValue<Rec>(it->second, field, place));
    }
    ASSERT_EQ(members.size(), size_t(layout.fields.size())) << "members the layout does not send";
    Rec record;
    parse(record, erp_records::BuildRecord(layout, values));
    for (const QString &field : layout.fields)
        EXPECT_EQ(MemberAsSent(record, members.at(field)), values.value(field))
            << layout.name.toStdString() << " field " << field.toStdString();
}
