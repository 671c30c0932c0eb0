/*
 * Builds the SQL texts for the three settings tables and the bindings their rows are read with;
 * running them is left to the caller. For a write, Layout gives a table's columns, Values turns
 * the matching record members into literals by column kind and checks their lengths, and Insert or
 * Update joins them into a statement. For a read, the row of Details is bound by DetailsBinding,
 * and FillTimesOfDay then converts the two columns that arrive as text.
 */
#include "vuvidovur/database/settingssql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/columnwidths.h"
#include "vuvidovur/database/schemacolumns.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/usersettings.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vuvidovur::database {

using namespace records;

namespace settingssql {

namespace {

using K = odbc::FieldKind;
using dbschema::Column;
using dbschema::Kind;

// The table number must be 0, 1 or 2, as it indexes the array directly; TableName uses the same
// numbering.
const dbschema::Table &Layout(int table)
{
    static const dbschema::Table *const tables[kTableCount] = {&dbschema::tsvtx001, &dbschema::tsvtx002,
                                                               &dbschema::tsvtx003};
    return *tables[table];
}

// Texts stored as a single blank when empty; an update also drops their trailing blanks.
bool KeptAsBlank(std::string_view column)
{
    static const std::set<std::string_view> columns{
        "dsca", "scse", "sase", "skse", "avse", "cavb", "cfse", "cpts", "csrp", "txapath", "txaenginemachine", "rzpa"};
    return columns.count(column) > 0;
}

// Finds the record member that belongs to a column name. The column must be listed in
// UserSettingsRec::Columns(), and T must be exactly the type of the member pointer held there, so
// a new column needs an entry there and a matching branch in Literal or WrittenText.
template<typename T>
const T &Member(const UserSettingsRec &settings, std::string_view column)
{
    const auto &columns = UserSettingsRec::Columns();
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const auto &c) { return std::string_view(c.column) == column; });
    return settings.*std::get<T UserSettingsRec::*>(found->member);
}

// Insert writes texts AsGiven and Update writes them Trimmed. The difference touches the
// KeptAsBlank columns alone; other texts are written unchanged in both forms.
enum class TextForm { AsGiven, Trimmed };

// The text a text column is written with.
QString WrittenText(const UserSettingsRec &settings, const Column &column, TextForm form)
{
    QString text = Member<QString>(settings, column.name);
    // For dsca, "AB  " stays "AB  " on insert and becomes "AB" on update. The test for an empty
    // text comes after the trimming, so an update with nothing but blanks still writes a single
    // blank.
    if (KeptAsBlank(column.name)) {
        if (form == TextForm::Trimmed)
            text = TrimTrailingBlanks(text);
        if (text.isEmpty())
            text = QStringLiteral(" ");
    }
    return text;
}

// The literal of a column that is not a text.
QString Literal(const SqlDialect &dialect, const UserSettingsRec &settings, const Column &column)
{
    switch (column.kind) {
    // Values sends both text kinds to WrittenText, so they need no literal here.
    case Kind::Text:
    case Kind::FixedText: break;
    case Kind::SmallInt:
    case Kind::Integer: return IntToText(Member<qint32>(settings, column.name));
    case Kind::Flag: return BoolToSqlText(Member<quint8>(settings, column.name));
    case Kind::Double: return SqlDialect::number(Member<double>(settings, column.name));
    case Kind::DateTime: return dialect.dateTime(Member<core::OleDateTime>(settings, column.name));
    // SQL Server gets the date escape {d '...'}. The other branch opens with dateTimePrefix,
    // TO_DATE(, because its datePrefix is TO_CHAR(, and it writes its own mask because dateSuffix
    // holds one with a time part.
    case Kind::Date: {
        const QString day = Member<core::OleDateTime>(settings, column.name).format(QStringLiteral("%Y-%m-%d"));
        if (dialect.isSqlServer())
            return dialect.datePrefix() + QStringLiteral(" '") + day + QLatin1Char('\'') + dialect.dateSuffix();
        return dialect.dateTimePrefix() + QStringLiteral(" '") + day + QStringLiteral("', 'yyyy-mm-dd')");
    }
    case Kind::TimeOfDay: {
        // A row made with its code alone holds no times of day; they stay empty.
        const core::OleDateTime &value = Member<core::OleDateTime>(settings, column.name);
        if (!value.isValid())
            return QStringLiteral("NULL");
        // 07:30 becomes {t '07:30:00'} on SQL Server and TO_DATE( '07:30:00', 'HH24:MI:SS')
        // otherwise, again with a mask of its own instead of dateSuffix.
        const QString time = value.format(QStringLiteral("%H:%M:%S"));
        if (dialect.isSqlServer())
            return dialect.timePrefix() + QStringLiteral(" '") + time + QLatin1Char('\'') + dialect.dateSuffix();
        return dialect.timePrefix() + QStringLiteral(" '") + time + QStringLiteral("', 'HH24:MI:SS')");
    }
    }
    return {};
}

// The columns of one table with the record's values; throws odbc::DbError when a text is longer
// than its column.
ColumnValues Values(const SqlDialect &dialect, const UserSettingsRec &settings, int table, TextForm form, bool withKey)
{
    ColumnValues values;
    for (const Column &column : Layout(table).columns) {
        // An update leaves the key out, since its WHERE clause finds the row by that same code.
        if (!withKey && column.name == "seco")
            continue;
        // The length is passed along because a string view need not end in a null character.
        const QString name = QString::fromLatin1(column.name.data(), qsizetype(column.name.size()));
        if (column.kind == Kind::Text || column.kind == Kind::FixedText)
            values.AddText(name, dialect, WrittenText(settings, column, form));
        else
            values.Add(name, Literal(dialect, settings, column));
    }
    // The check covers the whole row before any statement text exists, so a text that is too long
    // yields no statement at all.
    columnwidths::CheckFits(TableName(table), values);
    return values;
}

QString WhereCode(const SqlDialect &dialect, int table, const QString &code)
{
    return QStringLiteral(" WHERE ") + TableName(table) + QStringLiteral(".seco = ") + dialect.text(code);
}

} // namespace

core::OleDateTime TimeOfDay(const QString &text)
{
    // Cutting to eight characters drops a fraction of a second: "07:30:00.0000000" is read as
    // "07:30:00". A text without seconds, such as "07:30", does not match the format and gives the
    // null value.
    const QTime time = QTime::fromString(text.trimmed().left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return core::OleDateTime::null();
    // Day 0 leaves the time as the whole value, so 06:00:00 is a quarter of a day, 0.25.
    return core::OleDateTime::fromParts(1899, 12, 30, time.hour(), time.minute(), time.second());
}

// Both columns are bound as text, because BoundKind reads a time of day that way, and are
// converted here into the record's date-time members.
void FillTimesOfDay(UserSettingsRec &settings, const odbc::BoundRow &row)
{
    settings.tost = TimeOfDay(row.text("tost"));
    settings.toet = TimeOfDay(row.text("toet"));
}

QString TableName(int table)
{
    // Table numbers count from 0 and names from 1: 0 gives tsvtx001 and 2 gives tsvtx003.
    return QStringLiteral("tsvtx00%1").arg(table + 1);
}

QString CodeList()
{
    return QStringLiteral("SELECT seco FROM tsvtx001");
}

// The three tables are joined through the code alone, so a code missing from one of them gives no
// row. The literals carry no dialect prefix, which keeps the text the same for every database
// type.
QString Details(const QString &code)
{
    const QString quoted = QuoteSql(code);
    return QStringLiteral("SELECT tsvtx001.*, tsvtx002.*, tsvtx003.* FROM tsvtx001, tsvtx002, tsvtx003 WHERE "
                          "tsvtx001.seco = '")
           + quoted + QStringLiteral("' AND tsvtx002.seco = '") + quoted + QStringLiteral("' AND tsvtx003.seco = '")
           + quoted + QLatin1Char('\'');
}

namespace {

// Must equal the number of columns in the three layouts with seco counted once. If the layouts
// grow beyond it, columns.at throws; if they shrink, default-made columns stay at the end of the
// binding.
constexpr std::size_t kBoundColumns = 87;

// Expands the array into a braced list of columns, the form in which the binding is built.
template<std::size_t... I>
std::shared_ptr<const odbc::Binding> MakeBinding(const std::array<odbc::BoundColumn, kBoundColumns> &columns,
                                                 std::index_sequence<I...>)
{
    return std::make_shared<const odbc::Binding>(odbc::Binding{columns[I]...});
}

} // namespace

const std::shared_ptr<const odbc::Binding> &DetailsBinding()
{
    static const std::shared_ptr<const odbc::Binding> binding = [] {
        std::array<odbc::BoundColumn, kBoundColumns> columns;
        std::size_t next = 0;
        // Every table has a seco column, and binding by name needs it once, so the first table's
        // is kept and the others are skipped.
        for (int table = 0; table < kTableCount; ++table)
            for (const Column &column : Layout(table).columns)
                if (table == 0 || column.name != "seco")
                    columns.at(next++) = schemacolumns::Bind(Layout(table), column.name);
        return MakeBinding(columns, std::make_index_sequence<kBoundColumns>());
    }();
    return binding;
}

const std::shared_ptr<const odbc::Binding> &CodeListBinding()
{
    // The statement selects seco alone, so it is bound by position 1.
    static const auto binding = std::make_shared<const odbc::Binding>(odbc::Binding{{"seco", 1, K::Text, 10}});
    return binding;
}

QString Insert(const SqlDialect &dialect, const UserSettingsRec &settings, int table)
{
    // The column list and the value list come from the same ColumnValues, which keeps each value
    // under its column.
    const ColumnValues values = Values(dialect, settings, table, TextForm::AsGiven, true);
    return QStringLiteral("INSERT INTO ") + TableName(table) + QStringLiteral(" (") + values.ColumnList()
           + QStringLiteral(") VALUES (") + values.ValueList() + QLatin1Char(')');
}

QString Update(const SqlDialect &dialect, const UserSettingsRec &settings, int table)
{
    return QStringLiteral("UPDATE ") + TableName(table) + QStringLiteral(" SET ")
           + Values(dialect, settings, table, TextForm::Trimmed, false).SetList()
           + WhereCode(dialect, table, settings.seco);
}

QString UpdateTooltipFields(const SqlDialect &dialect, const UserSettingsRec &settings)
{
    const std::pair<const char *, const QString *> tooltipFields[] = {
        {"tobe", &settings.tobe}, {"tobc", &settings.tobc}, {"tabe", &settings.tabe},
        {"tabo", &settings.tabo}, {"tpbc", &settings.tpbc}, {"tpbo", &settings.tpbo}};
    ColumnValues set;
    // None of the six columns is in KeptAsBlank, so their texts are passed on without trimming or
    // a substitute blank, as Update would do.
    for (const auto &[column, text] : tooltipFields)
        set.AddText(QString::fromLatin1(column), dialect, *text);
    // TableName(1) is tsvtx002, the table named in the statement below.
    columnwidths::CheckFits(TableName(1), set);
    return QStringLiteral("UPDATE tsvtx002 SET ") + set.SetList() + WhereCode(dialect, 1, settings.seco);
}

QString Delete(const SqlDialect &dialect, const QString &code, int table)
{
    return QStringLiteral("DELETE FROM ") + TableName(table) + WhereCode(dialect, table, code);
}

} // namespace settingssql

} // namespace vuvidovur::database
