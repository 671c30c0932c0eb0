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
template<typename Rec>
using FieldMember = std::variant<QString Rec::*, qint32 Rec::*, double Rec::*, quint8 Rec::*, core::OleDateTime Rec::*>;

template<typename Rec>
using FieldMap = std::map<QString, FieldMember<Rec>>;

template<typename Rec>
bool IsFlag(const FieldMember<Rec> &member)
{
    return std::holds_alternative<quint8 Rec::*>(member);
}

// A value for the field at the given place that no other field of the record shares. Flags
// travel as 1 (yes) or 2 (no): only `yesFlag` is yes.
template<typename Rec>
QString SampleValue(const FieldMember<Rec> &member, const QString &field, int place, const QString &yesFlag)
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
                return field == yesFlag ? QStringLiteral("1") : QStringLiteral("2");
            else
                return QString::number(vuvidovur::records::EpochSeconds(1700000000) + place * 3600);
        },
        member);
}

// The member as the ERP would have sent it.
template<typename Rec>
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
                return value.isValid() ? QString::number(vuvidovur::records::OleDateToTime(value))
                                       : QStringLiteral("0");
        },
        member);
}

// Sends every field of the layout with a value of its own through the parser and checks
// that each one arrived in its member (a flag as 1 for yes, 0 for no). Flags have two values
// only, so there is one round with every flag no and one per flag with that flag alone yes:
// a flag that lands in another flag's member shows.
template<typename Rec, typename Parse>
void ExpectEveryFieldArrives(const erp_records::RecordLayout &layout, const FieldMap<Rec> &members, Parse parse)
{
    QStringList yesFlags{QString()};
    for (const QString &field : layout.fields) {
        const auto it = members.find(field);
        ASSERT_NE(it, members.end()) << "no member for " << field.toStdString();
        if (IsFlag<Rec>(it->second))
            yesFlags.append(field);
    }
    ASSERT_EQ(members.size(), size_t(layout.fields.size())) << "members the layout does not send";
    for (const QString &yesFlag : yesFlags) {
        SCOPED_TRACE("flag set: " + (yesFlag.isEmpty() ? std::string("none") : yesFlag.toStdString()));
        QHash<QString, QString> values;
        for (int place = 0; place < layout.fields.size(); ++place) {
            const QString &field = layout.fields.at(place);
            values.insert(field, SampleValue<Rec>(members.at(field), field, place, yesFlag));
        }
        Rec record;
        parse(record, erp_records::BuildRecord(layout, values));
        for (const QString &field : layout.fields) {
            const FieldMember<Rec> &member = members.at(field);
            const QString expected =
                IsFlag<Rec>(member) ? QString::number(values.value(field) == QLatin1String("1")) : values.value(field);
            EXPECT_EQ(MemberAsSent(record, member), expected)
                << layout.name.toStdString() << " field " << field.toStdString();
        }
    }
}
