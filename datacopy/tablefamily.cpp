#include "datacopy/tablefamily.h"

#include "datacopy/columnfit.h"
#include "platform/odbc/dberror.h"

#include <optional>

namespace datacopy {

namespace {

using erp::ErpObject;
using erp::ErpObjectPtr;

struct RowWrites;

// A record as the mirror row to write: its values in the order of its statements' columns.
struct MappedRow
{
    QVariantList values;
    const RowWrites *writes = nullptr;
};

QVariant DateValue(const erp::ErpDate &date)
{
    const core::OleDateTime ole = ErpDateToOleDate(date);
    return ole.isNull() ? QVariant(QMetaType::fromType<core::OleDateTime>()) : QVariant::fromValue(ole);
}

// Takes the getter's value by value: most are returned as they are, moved, not copied.
QVariant Converted(const FieldMap &field, QVariant value, bool oracle)
{
    switch (field.conversion) {
    case Conversion::AsReturned: return value;
    case Conversion::Flag: return FlagToByte(value);
    case Conversion::Rounded: return RoundToCents(value.toDouble());
    case Conversion::Date: return DateValue(value.value<erp::ErpDate>());
    case Conversion::BlankOnOracle: return oracle && value.toString().isEmpty() ? QVariant(QStringLiteral(" ")) : value;
    }
    return value;
}

// The statements that write one form of a mapped row (the whole record, or what an audit
// object answers), built once per copy, and the check of its values against the columns.
struct RowWrites
{
    RowWrites(const QString &table, const QStringList &columns, int keyColumns);

    ReplaceStatements replace;
    QString insert;
    QString update; // the values but the key's, then the key's
    RowFit fit;
    int keyColumns;
};

RowWrites::RowWrites(const QString &table, const QStringList &columns, int keyColumns)
    : replace(table, columns, keyColumns, ReplaceStatements::Mark::Cleared)
    , fit(table, columns)
    , keyColumns(keyColumns)
{
    QStringList keyConditions;
    for (const QString &column : columns.first(keyColumns))
        keyConditions << column + QStringLiteral(" = ?");
    QStringList sets; // the key stays: the row is found by it
    for (const QString &column : columns.sliced(keyColumns))
        sets << column + QStringLiteral(" = ?");
    insert = QStringLiteral("INSERT INTO %1 (%2, upd_flag) VALUES (%3, 0)")
                 .arg(table, columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    update = QStringLiteral("UPDATE %1 SET %2, upd_flag = 0 WHERE %3")
                 .arg(table, sets.join(QStringLiteral(", ")), keyConditions.join(QStringLiteral(" AND ")));
}

// The records a full copy lists, read from the ERP as they are asked for: those of its list calls,
// one call after the other, or a single record.
class ListedRecords
{
public:
    ListedRecords(erp::Manager &manager, QString member, std::vector<QVariantList> calls)
        : m_manager(&manager)
        , m_member(std::move(member))
        , m_calls(std::move(calls))
    {
    }
    explicit ListedRecords(ErpObjectPtr single)
        : m_list(std::make_unique<erp::Enumeration>(std::vector<ErpObjectPtr>{std::move(single)}))
    {
    }

    // The next record; null after the last.
    ErpObjectPtr Next()
    {
        while (!m_list || !m_list->hasMoreElements()) {
            if (m_nextCall == m_calls.size())
                return nullptr;
            m_list = m_manager->call(m_member, m_calls[m_nextCall++]);
        }
        return m_list->nextElement();
    }

private:
    erp::Manager *m_manager = nullptr;
    QString m_member;
    std::vector<QVariantList> m_calls;
    std::size_t m_nextCall = 0;
    std::unique_ptr<erp::Enumeration> m_list;
};

class FamilyCopy
{
public:
    FamilyCopy(CopyContext &context, const FamilySpec &spec, CopyMarks &marks);

    void Full();
    void Changed();

private:
    QStringList Columns(bool whole) const;
    // Looks the fields' getters up once in the entity whose objects the copy maps.
    void ResolveGetters(const erp::EntityDef &entity);
    MappedRow Map(const ErpObject &object, bool whole) const;
    // Replaces `values` with the record's mapped values.
    void MapInto(const ErpObject &object, bool whole, QVariantList &values) const;
    // Throws ValueDoesNotFit for the first mapped value that does not fit its column.
    void Check(const QVariantList &values, bool whole) const { WritesOf(whole).fit.check(values, m_spec.keyColumns); }
    QVariantList KeyOf(const ErpObject &object) const;
    QString KeyCondition() const;
    QString KeyColumnList() const;
    QString ChangeLogWrite() const;
    const RowWrites &WritesOf(bool whole) const { return whole ? m_whole : m_partial; }

    bool RowExists(const QVariantList &key);
    void DeleteRow(const QVariantList &key);
    void InsertRow(const MappedRow &row);
    void UpdateRow(const MappedRow &row, const QVariantList &key);
    // Deletes the row and, for a logged table, writes its "D" change-log row when there
    // was one.
    void DeleteRowAndLog(const QVariantList &key);
    void WriteChangeLog(const QVariantList &key, const QVariant &activity, const QString &action);
    // The activity a stored row of the key belongs to (NULL when its column is), or nothing
    // when no row is stored.
    std::optional<QVariant> StoredActivity(const QVariantList &key);

    // What the full copy lists; nothing when the ERP has no record for a single-record table.
    std::optional<ListedRecords> FullCopyRecords(erp::Manager &manager);
    // Reads the next records up to a batch, each mapped and checked; false when none was left.
    bool ReadBatch(ListedRecords &records, std::vector<QVariantList> &batch) const;
    ErpObjectPtr ReRead(erp::Manager &manager, const ErpObject &object);

    CopyContext &m_ctx;
    const FamilySpec &m_spec;
    CopyMarks &m_marks;
    const QString m_keyCondition;
    const QString m_selectKey;
    const QString m_deleteKey;
    const QString m_selectPartner;
    const QString m_writeChangeLog;
    const RowWrites m_whole;
    const RowWrites m_partial;
    std::vector<erp::ResolvedGetter> m_getters; // one per field of the spec
};

FamilyCopy::FamilyCopy(CopyContext &context, const FamilySpec &spec, CopyMarks &marks)
    : m_ctx(context)
    , m_spec(spec)
    , m_marks(marks)
    , m_keyCondition(KeyCondition())
    , m_selectKey(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(spec.code, m_keyCondition))
    , m_deleteKey(QStringLiteral("DELETE FROM %1 WHERE %2").arg(spec.code, m_keyCondition))
    , m_selectPartner(QStringLiteral("SELECT ofbp FROM %1 WHERE %2").arg(spec.code, m_keyCondition))
    , m_writeChangeLog(ChangeLogWrite())
    , m_whole(spec.code, Columns(true), spec.keyColumns)
    , m_partial(spec.code, Columns(false), spec.keyColumns)
{
}

QStringList FamilyCopy::Columns(bool whole) const
{
    QStringList columns;
    for (const FieldMap &field : m_spec.fields)
        if (whole || !field.wholeOnly)
            columns << field.column;
    return columns;
}

void FamilyCopy::ResolveGetters(const erp::EntityDef &entity)
{
    m_getters.clear();
    m_getters.reserve(m_spec.fields.size());
    for (const FieldMap &field : m_spec.fields)
        m_getters.emplace_back(entity, field.getter);
}

void FamilyCopy::MapInto(const ErpObject &object, bool whole, QVariantList &values) const
{
    values.clear();
    const bool oracle = m_ctx.oracle();
    for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
        const FieldMap &field = m_spec.fields[i];
        if (field.wholeOnly && !whole)
            continue;
        // A date goes straight to its mirror value, not through a QVariant of the ERP's date.
        values.append(field.conversion == Conversion::Date ? DateValue(object.getDate(m_getters[i]))
                                                           : Converted(field, object.get(m_getters[i]), oracle));
    }
}

MappedRow FamilyCopy::Map(const ErpObject &object, bool whole) const
{
    MappedRow row;
    row.values.reserve(qsizetype(m_spec.fields.size()));
    MapInto(object, whole, row.values);
    Check(row.values, whole);
    row.writes = &WritesOf(whole);
    return row;
}

QVariantList FamilyCopy::KeyOf(const ErpObject &object) const
{
    QVariantList key;
    for (int i = 0; i < m_spec.keyColumns; ++i)
        key << Converted(m_spec.fields[std::size_t(i)], object.get(m_getters[std::size_t(i)]), m_ctx.oracle());
    return key;
}

QString FamilyCopy::KeyCondition() const
{
    QStringList parts;
    for (int i = 0; i < m_spec.keyColumns; ++i)
        parts << m_spec.fields[i].column + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QString FamilyCopy::KeyColumnList() const
{
    QStringList names;
    for (int i = 0; i < m_spec.keyColumns; ++i)
        names << m_spec.fields[i].column;
    return names.join(QStringLiteral(", "));
}

bool FamilyCopy::RowExists(const QVariantList &key)
{
    return m_ctx.db().exists(m_selectKey, key);
}

void FamilyCopy::DeleteRow(const QVariantList &key)
{
    m_ctx.db().execute(m_deleteKey, key);
}

void FamilyCopy::InsertRow(const MappedRow &row)
{
    m_ctx.db().execute(row.writes->insert, row.values);
}

void FamilyCopy::UpdateRow(const MappedRow &row, const QVariantList &key)
{
    m_ctx.db().execute(row.writes->update, row.values.sliced(m_spec.keyColumns) + key);
}

QString FamilyCopy::ChangeLogWrite() const
{
    // One statement replaces the key's row: boards writing the same table at the same time
    // never see the key without a row, and never two.
    // Rows of assignment lines are keyed by their activity too: the ERP gives a removed line's
    // number anew, and the removal from one activity stays beside the line on another.
    QString columns = KeyColumnList();
    QString places = QStringList(m_spec.keyColumns, QStringLiteral("?")).join(QStringLiteral(", "));
    if (!m_spec.changeLogActivityColumn.isEmpty()) {
        columns += QStringLiteral(", ") + m_spec.changeLogActivityColumn;
        places += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO %1_audit (%2, time, action) VALUES (%3, ?, ?) "
                          "ON CONFLICT (%2) DO UPDATE SET time = excluded.time, action = excluded.action")
        .arg(m_spec.code, columns, places);
}

void FamilyCopy::WriteChangeLog(const QVariantList &key, const QVariant &activity, const QString &action)
{
    QVariantList values = key;
    if (!m_spec.changeLogActivityColumn.isEmpty())
        values << (activity.isNull() ? QVariant(0) : activity); // a line of the whole order
    values << ClockReading().utc() << action;
    m_ctx.db().execute(m_writeChangeLog, values);
}

std::optional<QVariant> FamilyCopy::StoredActivity(const QVariantList &key)
{
    odbc::Recordset rows = m_ctx.db().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_spec.changeLogActivityColumn, m_spec.code, m_keyCondition),
        key);
    if (!rows.next())
        return std::nullopt;
    const odbc::Field<qint32> acln = rows.integer(1);
    return acln.isNull() ? QVariant() : QVariant(acln.value);
}

void FamilyCopy::DeleteRowAndLog(const QVariantList &key)
{
    if (!m_spec.fullSyncAndChangeLog) {
        DeleteRow(key);
        return;
    }
    QVariant activity;
    if (!m_spec.changeLogActivityColumn.isEmpty()) {
        const std::optional<QVariant> stored = StoredActivity(key);
        if (!stored)
            return;
        activity = *stored;
    } else if (!RowExists(key)) {
        return;
    }
    DeleteRow(key);
    WriteChangeLog(key, activity, QStringLiteral("D"));
}

std::optional<ListedRecords> FamilyCopy::FullCopyRecords(erp::Manager &manager)
{
    if (m_spec.show) {
        ErpObjectPtr single = manager.Show();
        if (!single)
            return std::nullopt;
        return ListedRecords(std::move(single));
    }
    std::vector<QVariantList> calls;
    if (m_spec.statusFiltered()) {
        for (const auto &[lowest, highest] : StatusRuns(m_ctx.GetTableFilterFlag(m_spec.code)))
            calls.push_back(m_spec.listBounds + QVariantList{qint32(lowest), qint32(highest)});
    } else {
        calls.push_back(m_spec.listBounds);
    }
    return ListedRecords(manager, m_spec.listMember, std::move(calls));
}

bool FamilyCopy::ReadBatch(ListedRecords &records, std::vector<QVariantList> &batch) const
{
    batch.clear();
    while (batch.size() < std::size_t(kRowsPerTransaction)) {
        const ErpObjectPtr record = records.Next();
        if (!record)
            break;
        QVariantList values;
        values.reserve(qsizetype(m_spec.fields.size()));
        MapInto(*record, true, values);
        Check(values, true);
        batch.push_back(std::move(values));
    }
    return !batch.empty();
}

void FamilyCopy::Full()
{
    std::unique_ptr<erp::Manager> manager;
    try {
        m_ctx.inserted = 0;
        manager = m_ctx.erp().createManager(m_spec.managerProgId);
        manager->Initialize(m_ctx.busComponent());
        ResolveGetters(manager->entity());
        // The stamp is taken before the ERP is read, so a change made while the copy runs
        // is seen again by the next changed copy rather than lost.
        const ClockReading stamp;
        std::optional<ListedRecords> records = FullCopyRecords(*manager);
        if (!records) {
            // Emptying the table would leave the boards without the parameters they plan with.
            m_ctx.log().LogNote(QStringLiteral("The ERP returned no record for %1; the table and its last copy "
                                               "time are left as they were")
                                    .arg(m_spec.code));
            manager->Close();
            return;
        }

        // The records are read, mapped and checked a batch at a time, and a batch is written only
        // when every value of it fits its column: an ERP fault or a value that does not fit in the
        // first batch fails the copy with the mirror as it was, and only one batch is held at a time.
        // Each batch is committed on its own so that boards may write between them. A copy that
        // breaks off later leaves old and new rows side by side: until a full copy ends, the table
        // is marked for one, and a request for its changes copies it in full.
        std::vector<QVariantList> batch;
        ReadBatch(*records, batch);
        m_marks.SetFullCopyDue(true);
        m_ctx.db().execute(QStringLiteral("UPDATE %1 SET upd_flag = 1 WHERE 1 = 1").arg(m_spec.code));
        if (m_spec.fullSyncAndChangeLog)
            m_ctx.StartFullSyncStamp(m_spec.code);
        ReplacingWriter writer(m_ctx.db(), m_whole.replace);
        do {
            writer.Write(batch);
            m_ctx.inserted += qint32(batch.size());
        } while (ReadBatch(*records, batch));
        m_ctx.db().execute(QStringLiteral("DELETE FROM %1 WHERE upd_flag = 1").arg(m_spec.code));
        if (m_spec.fullSyncAndChangeLog) {
            m_ctx.ClearChangeLog(m_spec.code);
            m_ctx.FinishFullSyncStamp(m_spec.code);
        }
        m_marks.SetFullCopyDue(false);
        m_ctx.UpdateLastCopyTime(m_spec.code, stamp.local());
        m_ctx.LogCopyCounts(m_spec.code);
        manager->Close();
    } catch (const std::exception &error) {
        if (manager)
            manager->Close();
        RaiseCopyError(m_ctx, error, m_spec.fullErrors.source, m_spec.fullErrors.description);
    }
}

ErpObjectPtr FamilyCopy::ReRead(erp::Manager &manager, const ErpObject &object)
{
    const QVariantList key = KeyOf(object);
    std::unique_ptr<erp::Enumeration> list =
        manager.call(m_spec.reReadMember, QVariantList{key.front(), key.front()} + m_spec.reReadExtraBounds);
    return list && list->hasMoreElements() ? list->nextElement() : nullptr;
}

void FamilyCopy::Changed()
{
    m_ctx.ResetCounts();
    const int filterFlag = m_spec.statusFiltered() ? m_ctx.GetTableFilterFlag(m_spec.code) : 0;
    try {
        const erp::ComponentFactory &erp = m_ctx.erp();
        std::unique_ptr<erp::Manager> manager = erp.createManager(m_spec.managerProgId);
        std::unique_ptr<erp::BusinessObject> business = erp.createBusinessObject(m_spec.businessProgId);
        std::unique_ptr<erp::AuditCriteria> criteria = erp.createAuditCriteria(erp::progid::kAuditCriteria);
        std::unique_ptr<erp::AuditPeriod> period = erp.createAuditPeriod(erp::progid::kAuditPeriod);
        std::vector<std::unique_ptr<erp::AuditParameter>> parameters;
        for (std::size_t i = 0; i < m_spec.auditParameters.size(); ++i)
            parameters.push_back(erp.createAuditParameter(erp::progid::kAuditParameter));
        std::unique_ptr<erp::AuditReader> reader = erp.createAuditReader(erp::progid::kAuditReader);
        std::unique_ptr<erp::RecordStatus> status = erp.createRecordStatus(erp::progid::kRecordStatus);
        manager->Initialize(m_ctx.busComponent());
        ResolveGetters(manager->entity());

        const ClockReading now;
        const erp::ErpDate end = now.asErpDate();
        period->setFrom(LastCopyTimeAsErpDate(m_ctx.LastCopyTime(m_spec.code), now));
        period->setTo(end);
        criteria->setPeriod(*period);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            parameters[i]->setFieldName(m_spec.auditParameters[i].field);
            parameters[i]->setFrom(m_spec.auditParameters[i].from);
            parameters[i]->setTo(m_spec.auditParameters[i].to);
        }
        for (const auto &parameter : parameters)
            criteria->addParameter(*parameter);
        for (const QString &field : m_spec.outputFields)
            criteria->addoutputfield(field);
        reader->Initialize(*manager, *business, *criteria);

        // The records are written in groups, each group one transaction: a row and its change-log
        // rows are committed together, and the engine makes a group durable at once instead of each
        // record. A failure rolls the open group back; the groups before it stay, and as the last
        // copy time is left as it was, the next changed copy applies the same changes again, which
        // gives the same rows.
        WriteBatch group(m_ctx.db(), kRowsPerTransaction);
        while (reader->hasMoreElements()) {
            group.nextRow();
            const auto element = reader->nextElement();
            const ErpObjectPtr current = reader->getCurrentObject(element->getTuple());
            const QVariantList key = KeyOf(*current);
            if (status->isDeleted(*element)) {
                DeleteRowAndLog(key);
                ++m_ctx.deleted;
                continue;
            }
            const bool updated = status->isUpdated(*element);
            const bool inserted = status->isInserted(*element);
            if (!updated && !inserted)
                continue;

            const bool excluded = m_spec.statusFiltered()
                                  && ExcludedByChangedFilter(filterFlag, current->get(m_spec.statusGetter).toInt());
            // Whether the row is stored and, where a new sold-to partner calls for the whole record,
            // the stored partner: one query.
            std::optional<QString> storedPartner;
            bool exists = false;
            if (m_spec.reReadOnPartnerChange) {
                odbc::Recordset stored = m_ctx.db().query(m_selectPartner, key);
                exists = stored.next();
                if (exists)
                    storedPartner = stored.text(1).value;
            } else {
                exists = RowExists(key);
            }
            if (excluded) {
                if (exists) {
                    DeleteRowAndLog(key);
                    ++m_ctx.deleted;
                }
                continue;
            }

            bool whole = false;
            ErpObjectPtr source = current;
            if (!m_spec.reReadMember.isEmpty()) {
                bool fetch = true;
                if (storedPartner)
                    fetch = *storedPartner != current->get(QStringLiteral("getSoldToBusinessPartner")).toString();
                if (fetch) {
                    if (ErpObjectPtr record = ReRead(*manager, *current)) {
                        source = record;
                        whole = true;
                    }
                }
            }
            const MappedRow row = Map(*source, whole);
            const QVariant activity =
                m_spec.changeLogActivityGetter.isEmpty() ? QVariant() : source->get(m_spec.changeLogActivityGetter);
            const bool logged = m_spec.fullSyncAndChangeLog;
            // A line number the ERP gave anew to another activity: the former activity lost it.
            if (logged && exists && !m_spec.changeLogActivityColumn.isEmpty()) {
                const std::optional<QVariant> former = StoredActivity(key);
                if (former && (former->isNull() != activity.isNull() || former->toInt() != activity.toInt()))
                    WriteChangeLog(key, *former, QStringLiteral("D"));
            }
            if (exists) {
                UpdateRow(row, key);
                ++m_ctx.updated;
            } else {
                InsertRow(row);
                ++m_ctx.inserted;
            }
            if (logged)
                WriteChangeLog(key, activity, updated ? QStringLiteral("U") : QStringLiteral("I"));
        }
        group.finish();
        if (const std::optional<QDateTime> stamp = ErpDateToDate(end))
            m_ctx.UpdateLastCopyTime(m_spec.code, *stamp);
        m_ctx.LogCopyCounts(m_spec.code);
    } catch (const std::exception &error) {
        RaiseCopyError(m_ctx, error, m_spec.changedErrors.source, m_spec.changedErrors.description);
    }
}

} // namespace

void CopyFamily(CopyContext &context, const FamilySpec &spec, int method, CopyMarks &marks)
{
    FamilyCopy copy(context, spec, marks);
    if (method == 2 && marks.FullCopyDue()) {
        context.log().LogNote(QStringLiteral("A full copy of %1 broke off after it began to write; this run copies "
                                             "the table in full instead of its changes")
                                  .arg(spec.code));
        copy.Full();
    } else if (method == 1) {
        copy.Full();
    } else if (method == 2) {
        copy.Changed();
    }
}

} // namespace datacopy
