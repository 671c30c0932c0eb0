/*
 * Answers list, audit and calendar queries over an ERP store and hands the rows out as read-only
 * objects that are read by getter name. A manager must be initialised first: that looks up the bus
 * component in the directory file and opens the store which its later calls share. List calls turn
 * pairs of bounds into ranges, let the store filter the equal pairs and test the rest row by row.
 * The audit reader borrows an initialised manager, condenses its journal to one element per key
 * and fetches current records in blocks. Store errors met on these paths are rethrown as ErpError.
 */
#include "erp/businessobjects.h"

#include "erp/directoryservice.h"
#include "erp/entities.h"
#include "erp/store.h"

#include <QHash>

#include <algorithm>
#include <set>
#include <map>

namespace erp {

namespace {

// Being noreturn, it lets callers use a pointer or index straight after their check, with no else
// branch.
[[noreturn]] void fault(const QString &text)
{
    throw ErpError(text.toStdString());
}

// Character 127 sorts above every other character: a run of them tops a range.
int rank(QChar c)
{
    return c.unicode() == 0x7F ? 0x110000 : c.unicode();
}

// Negative, zero or positive as a sorts before, equal to or after b. The first differing character
// decides, by rank() and not by locale, so case matters.
int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = rank(a[i]) - rank(b[i]);
        if (d != 0)
            return d;
    }
    // With no difference in the common part the shorter text comes first: "AB" sorts below "AB1",
    // and also below "AB" followed by a run of character 127, so such a run as upper bound takes
    // in both.
    return int(a.size() - b.size());
}

bool isNumeric(ColumnType type)
{
    return type == ColumnType::Int || type == ColumnType::Real || type == ColumnType::Flag;
}

// Numeric bounds may arrive as numbers or as texts, so both go through text: 12 and " 12 " both
// give 12. A null or blank bound is a fault rather than 0, which would quietly select other rows.
double number(const QVariant &bound)
{
    bool ok = false;
    const double value = bound.toString().trimmed().toDouble(&ok);
    if (!ok)
        fault(QStringLiteral("A numeric bound is not a number: ") + bound.toString());
    return value;
}

// Runs for every tested row, so the two common types are read in place without a QVariant
// conversion. The casts are valid only because typeId() has just confirmed the stored type.
double numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: return *static_cast<const int *>(value.constData());
    case QMetaType::Double: return *static_cast<const double *>(value.constData());
    default: return value.toDouble();
    }
}

struct Range
{
    // An index into the table's columns for RowsInRanges, but a position within the key in
    // AuditReader::Initialize. The two must not be mixed.
    int column;
    QVariant low;
    QVariant high;
};

// A range with its bounds read once, tested on many values of its column.
class BoundRange
{
public:
    BoundRange(ColumnType type, const Range &range) : m_column(range.column), m_numeric(isNumeric(type))
    {
        if (m_numeric) {
            m_lowest = number(range.low);
            m_highest = number(range.high);
        } else {
            m_lowestText = range.low.toString();
            m_highestText = range.high.toString();
        }
    }

    int column() const { return m_column; }
    // Numeric ends are compared as numbers, so "5" and "5.0" count as equal; text ends must match
    // character for character.
    bool exact() const { return m_numeric ? m_lowest == m_highest : m_lowestText == m_highestText; }
    // The bound as the store compares it with the column's values.
    QVariant exactValue() const { return m_numeric ? QVariant(m_lowest) : QVariant(m_lowestText); }

    // Both ends are included. If the lowest bound lies above the highest, nothing holds and the
    // range is empty, not an error.
    bool holds(const QVariant &value) const
    {
        if (m_numeric) {
            const double v = numberOf(value);
            return v >= m_lowest && v <= m_highest;
        }
        const QString v = value.toString();
        return compareText(v, m_lowestText) >= 0 && compareText(v, m_highestText) <= 0;
    }

private:
    int m_column;
    bool m_numeric;
    double m_lowest = 0;
    double m_highest = 0;
    QString m_lowestText;
    QString m_highestText;
};

// For testing a single value. The column index 0 is a filler, since holds() never looks at it.
bool inRange(ColumnType type, const QVariant &value, const QVariant &low, const QVariant &high)
{
    return BoundRange(type, {0, low, high}).holds(value);
}

// Rows of a table within ranges, read one at a time in key order. A range whose ends are
// equal is asked of the store; the others are tested on each row read. A store fault, at
// the start or on any row, is an ErpError.
class RowsInRanges
{
public:
    // open() fills m_tests while m_cursor is being initialised, so m_tests must already be
    // constructed at that point.
    RowsInRanges(Store &store, const TableDef &table, const std::vector<Range> &ranges)
        : m_cursor(open(store, table, ranges, m_tests))
    {
    }

    std::optional<Row> next()
    {
        try {
            // Rows that fail a test are read past, so one call may read many rows before it
            // returns; nullopt means the cursor is exhausted.
            while (std::optional<Row> row = m_cursor.next()) {
                if (std::all_of(m_tests.begin(), m_tests.end(),
                                [&](const BoundRange &r) { return r.holds(row->at(r.column())); }))
                    return row;
            }
            return std::nullopt;
        } catch (const StoreError &error) {
            throw ErpError(error.what());
        }
    }

private:
    static RowCursor open(Store &store, const TableDef &table, const std::vector<Range> &ranges,
                          std::vector<BoundRange> &tests)
    {
        QStringList conditions;
        QVariantList params;
        for (const Range &r : ranges) {
            // Here the range's column is a table column index, and its type decides whether the
            // bounds are read as numbers or as texts.
            const ColumnDef &column = table.columns()[r.column];
            BoundRange bound(column.type, r);
            // For example, bounds 10 and 10 on a numeric column become "name = ?" with one
            // parameter, while 10 and 20 become a test applied in next(). Conditions and
            // parameters are appended together so that their order matches.
            if (bound.exact()) {
                conditions << column.name + QStringLiteral(" = ?");
                params << Store::toStored(column.type, bound.exactValue());
            } else {
                tests.push_back(std::move(bound));
            }
        }
        try {
            // Without equal-ended ranges the condition text is empty, as it is for
            // Manager::Show(), which passes no ranges.
            return store.cursor(table, conditions.join(QStringLiteral(" AND ")), params);
        } catch (const StoreError &error) {
            throw ErpError(error.what());
        }
    }

    // Must stay declared before m_cursor: members are initialised in declaration order, and open()
    // pushes into this vector while creating the cursor.
    std::vector<BoundRange> m_tests;
    RowCursor m_cursor;
};

std::unique_ptr<Store> openStoreOf(const QString &directoryFile, const QString &busComponent)
{
    // This lookup stands outside the try block, so its errors reach the caller as they were
    // thrown; only StoreError from opening the store is translated.
    const BusComponent component =
        DirectoryServiceProvider(directoryFile).getDirectoryService().retrieveBusComponent(busComponent);
    try {
        return std::make_unique<Store>(component.storePath());
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }
}

// keyIndex counts within the table's key, not its columns, and must be below the key's size; the
// key's column name is resolved to a column to find the type.
QVariant keyValue(const TableDef &table, int keyIndex, const QString &text)
{
    const ColumnType type = table.columns()[table.require(table.key()[keyIndex])].type;
    switch (type) {
    case ColumnType::Int:
    case ColumnType::Flag: return text.toInt();
    case ColumnType::Real: return text.toDouble();
    default: return text;
    }
}

// A key given as texts (as the journal keeps it), with each value typed as its column.
QVariantList typedKey(const TableDef &table, const QStringList &texts)
{
    QVariantList key;
    // Texts are matched to key columns by position, so there may be no more of them than the key
    // has columns.
    for (int i = 0; i < texts.size(); ++i)
        key << keyValue(table, i, texts[i]);
    return key;
}

// A typed key as texts that compare equal exactly when the keys do.
QStringList keyTexts(const TableDef &table, const QVariantList &key)
{
    QStringList texts;
    // Going through the typed value removes differences in spelling: on an Int column both "007"
    // and "7" become "7". Keys from the journal and from store rows can then be matched as map or
    // set entries.
    for (int i = 0; i < key.size(); ++i)
        texts << keyValue(table, i, key[i].toString()).toString();
    return texts;
}

QStringList keyTexts(const TableDef &table, const Row &row)
{
    return keyTexts(table, row.keyValues());
}

} // namespace

// ---------------------------------------------------------------------------------

ErpObject::ErpObject(const EntityDef &entity, Row row, bool keyOnly)
    : m_entity(&entity)
    , m_row(std::move(row))
    , m_keyOnly(keyOnly)
{
}

// The lookup uses m_name because name has been moved from by then, which relies on m_name being
// declared before m_column. An unknown name is not a fault here; the negative index is caught by
// checkReadable() on the first read.
ResolvedGetter::ResolvedGetter(const EntityDef &entity, QString name)
    : m_entity(&entity)
    , m_name(std::move(name))
    , m_column(entity.columnIndexOf(m_name))
{
}

QVariant ErpObject::get(const QString &getter) const
{
    return value(m_entity->columnIndexOf(getter), getter);
}

// A column index is meaningful only for the entity it was looked up in, so for an object of
// another entity the name is looked up again.
int ErpObject::columnOf(const ResolvedGetter &getter) const
{
    return getter.m_entity == m_entity ? getter.m_column : m_entity->columnIndexOf(getter.m_name);
}

QVariant ErpObject::get(const ResolvedGetter &getter) const
{
    return value(columnOf(getter), getter.m_name);
}

namespace {

// Zero seconds stands for an empty date, so it must not be turned into the first moment of the
// epoch.
ErpDate dateOfMoment(qint64 seconds)
{
    return seconds == 0 ? ErpDate::none() : ErpDate::fromEpochSeconds(seconds);
}

} // namespace

ErpDate ErpObject::getDate(const ResolvedGetter &getter) const
{
    const int index = columnOf(getter);
    checkReadable(index, getter.m_name);
    // Moment columns hold seconds and need converting; other columns are expected to hold an
    // ErpDate already. value<ErpDate>() gives a default-constructed ErpDate if the variant can't
    // be converted.
    if (m_entity->table->columns()[index].type == ColumnType::Moment)
        return dateOfMoment(m_row.at(index).toLongLong());
    return m_row.at(index).value<ErpDate>();
}

void ErpObject::checkReadable(int index, const QString &getter) const
{
    // Has to come first, as the next check indexes the columns with this value.
    if (index < 0)
        fault(QStringLiteral("The object has no member ") + getter);
    // A key-only row has nothing but its key columns filled. Refusing the others keeps their unset
    // values from being taken for real data.
    if (m_keyOnly && !m_entity->table->key().contains(m_entity->table->columns()[index].name))
        fault(QStringLiteral("The record is deleted; only its key can be read, not ") + getter);
}

QVariant ErpObject::value(int index, const QString &getter) const
{
    checkReadable(index, getter);
    if (m_entity->table->columns()[index].type == ColumnType::Moment)
        return QVariant::fromValue(dateOfMoment(m_row.at(index).toLongLong()));
    return m_row.at(index);
}

// Reads the first element at once, so hasMoreElements() can answer without reading, and a fault on
// the first record surfaces while the enumeration is being created.
Enumeration::Enumeration(Source source) : m_source(std::move(source))
{
    readAhead();
}

// Wraps the vector in a source that moves out one element per call and then returns null. Null
// marks the end, so a null pointer inside the vector would end the walk there.
Enumeration::Enumeration(std::vector<ErpObjectPtr> elements)
    : Enumeration([elements = std::move(elements), next = std::size_t(0)]() mutable {
        return next < elements.size() ? std::move(elements[next++]) : nullptr;
    })
{
}

// Keeps the rule that a non-null m_ahead implies a usable m_source. nextElement() depends on it,
// because calling an empty std::function throws.
void Enumeration::readAhead()
{
    m_ahead = m_source();
    if (!m_ahead)
        m_source = nullptr; // the answer is read whole: let go of what reads it
}

ErpObjectPtr Enumeration::nextElement()
{
    if (!hasMoreElements())
        fault(QStringLiteral("The enumeration has no more elements"));
    // The element is taken before reading on, which overwrites m_ahead. If that read throws, this
    // element is not returned and hasMoreElements() is false afterwards, so a caller must treat
    // the error as a failed walk, not as its normal end.
    ErpObjectPtr element = std::move(m_ahead);
    readAhead();
    return element;
}

// ---------------------------------------------------------------------------------

Manager::Manager(const EntityDef &entity, QString directoryFile)
    : m_entity(&entity)
    , m_directoryFile(std::move(directoryFile))
{
}

// Defined here because the header only forward-declares Store, and unique_ptr needs the complete
// type to delete it.
Manager::~Manager() = default;

void Manager::Initialize(const QString &busComponent)
{
    // The new store is opened before the old one is replaced, so a fault leaves the manager with
    // the store it had.
    m_store = openStoreOf(m_directoryFile, busComponent);
}

Store &Manager::store()
{
    if (!m_store)
        fault(QStringLiteral("The manager is not initialised"));
    return *m_store;
}

// Bounds are matched to range columns by position: pair i sits at 2i and 2i + 1, so a member with
// three range columns takes six bounds.
std::unique_ptr<Enumeration> Manager::call(const QString &member, const QVariantList &bounds)
{
    const ListMemberDef *def = m_entity->listMember(member);
    if (!def)
        fault(QStringLiteral("The manager %1 has no member %2").arg(m_entity->managerProgId, member));
    if (bounds.size() != 2 * def->rangeColumns.size())
        fault(QStringLiteral("%1 takes %2 arguments, not %3")
                  .arg(member)
                  .arg(2 * def->rangeColumns.size())
                  .arg(bounds.size()));
    const TableDef &table = *m_entity->table;
    std::vector<Range> ranges;
    // A range column with an empty name still takes up its pair of bounds, which keeps later pairs
    // in place, but it filters nothing.
    for (int i = 0; i < def->rangeColumns.size(); ++i)
        if (!def->rangeColumns[i].isEmpty())
            ranges.push_back({table.require(def->rangeColumns[i]), bounds[2 * i], bounds[2 * i + 1]});
    // std::function needs a copyable callable, so the reader is held by shared_ptr and copies
    // would share one position. The entity pointer is captured rather than this, so the source
    // does not refer back to the manager object.
    return std::make_unique<Enumeration>(
        [entity = m_entity, rows = std::make_shared<RowsInRanges>(store(), table, ranges)]() -> ErpObjectPtr {
            std::optional<Row> row = rows->next();
            return row ? std::make_shared<const ErpObject>(*entity, std::move(*row)) : nullptr;
        });
}

ErpObjectPtr Manager::Show()
{
    // With no ranges every row passes, so this is the first row in key order; further rows are not
    // looked at.
    std::optional<Row> row = RowsInRanges(store(), *m_entity->table, {}).next();
    if (!row)
        return nullptr;
    return std::make_shared<const ErpObject>(*m_entity, std::move(*row));
}

void Manager::Close()
{
    m_store.reset();
}

// ---------------------------------------------------------------------------------

void AuditReader::Initialize(Manager &manager, const BusinessObject &businessObject, const AuditCriteria &criteria)
{
    // Tables are compared, not entities, so a business object of a different entity over the same
    // table is accepted.
    if (businessObject.entity().table != manager.entity().table)
        fault(QStringLiteral("The business object does not belong to the manager"));
    if (!criteria.hasPeriod())
        fault(QStringLiteral("The audit criteria have no period"));
    const TableDef &table = *manager.entity().table;
    std::vector<Range> keyRanges;
    for (const AuditParameter &p : criteria.parameters()) {
        // Only key fields can be filtered, because the values tested below come from the key texts
        // of the journal entries. The position in the key is stored as the range's column.
        const int keyIndex = int(table.key().indexOf(p.fieldName()));
        if (keyIndex < 0)
            fault(QStringLiteral("%1 is not a key field of %2").arg(p.fieldName(), table.code()));
        keyRanges.push_back({keyIndex, p.from(), p.to()});
    }

    const qint64 from = criteria.period().from().epochSeconds();
    const qint64 to = criteria.period().to().epochSeconds();
    std::vector<JournalEntry> entries;
    try {
        entries = manager.store().journal(table.code(), from);
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }

    struct KeyChanges
    {
        QStringList key;
        QChar first;
        qint64 last = 0;
    };
    std::map<QStringList, KeyChanges> byKey;
    for (const JournalEntry &e : entries) {
        // The start of the period was passed to the store; the end is applied here, and an entry
        // exactly at the end is kept.
        if (e.time > to)
            continue;
        // All parameters must hold for an entry to count. With no parameters all_of is true, so
        // every key passes.
        const bool inRanges = std::all_of(keyRanges.begin(), keyRanges.end(), [&](const Range &r) {
            const ColumnType type = table.columns()[table.require(table.key()[r.column])].type;
            return inRange(type, keyValue(table, r.column, e.key.value(r.column)), r.low, r.high);
        });
        if (!inRanges)
            continue;
        auto [it, added] = byKey.try_emplace(e.key, KeyChanges{e.key, e.action, e.sequence});
        if (!added)
            it->second.last = e.sequence;
    }
    // The pointers stay valid because byKey is not changed any more; it must outlive their use
    // below.
    std::vector<const KeyChanges *> ordered;
    for (const auto &[key, changes] : byKey)
        ordered.push_back(&changes);
    std::sort(ordered.begin(), ordered.end(), [](auto *a, auto *b) { return a->last < b->last; });

    std::vector<QVariantList> keys;
    keys.reserve(ordered.size());
    for (const KeyChanges *c : ordered)
        keys.push_back(typedKey(table, c->key));
    std::set<QStringList> existing;
    try {
        for (const QVariantList &key : manager.store().findKeys(table, keys))
            existing.insert(keyTexts(table, key));
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }

    // The reader's state is replaced only after the journal and the key lookup have succeeded, so
    // a fault up to here leaves an earlier walk intact. The manager is borrowed and must stay
    // alive and open while records are fetched.
    m_manager = &manager;
    m_elements.clear();
    m_ahead.clear();
    m_next = 0;
    for (const KeyChanges *c : ordered) {
        const bool exists = existing.contains(keyTexts(table, typedKey(table, c->key)));
        // Existence, as the store answered during this call, is decided first: a key inserted and
        // then removed is Deleted. A key that was deleted and then inserted again exists but did
        // not start with I, so it is Updated.
        const AuditElement::Change change = !exists            ? AuditElement::Change::Deleted
                                            : c->first == u'I' ? AuditElement::Change::Inserted
                                                               : AuditElement::Change::Updated;
        m_elements.push_back(std::make_shared<const AuditElement>(AuditTuple{c->key}, change));
    }
}

std::shared_ptr<const AuditElement> AuditReader::nextElement()
{
    if (!hasMoreElements())
        fault(QStringLiteral("The audit reader has no more elements"));
    return m_elements[m_next++];
}

void AuditReader::readAhead(const AuditTuple &tuple)
{
    // Elements whose records one call reads.
    constexpr std::size_t kRecordsAhead = 100;
    const EntityDef &entity = m_manager->entity();
    const TableDef &table = *entity.table;
    // The requested tuple comes first and counts towards the limit, so at most 99 following
    // elements join it. They start at m_next, which suits callers that fetch each record right
    // after nextElement().
    std::vector<QVariantList> keys{typedKey(table, tuple.key)};
    for (std::size_t i = m_next; i < m_elements.size() && keys.size() < kRecordsAhead; ++i)
        keys.push_back(typedKey(table, m_elements[i]->getTuple().key));
    // Only one block is kept at a time, which bounds the memory used on a long walk.
    m_ahead.clear();
    try {
        for (Row &row : m_manager->store().findAll(table, keys)) {
            // The key texts must be taken before the row is moved into its object.
            QStringList texts = keyTexts(table, row);
            m_ahead.emplace(std::move(texts), std::make_shared<const ErpObject>(entity, std::move(row)));
        }
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }
}

// Looks in the block read ahead first, so a record may be answered as it was when that block was
// read. The lookup uses normalised key texts, not the tuple's own spelling.
ErpObjectPtr AuditReader::getCurrentObject(const AuditTuple &tuple)
{
    if (!m_manager)
        fault(QStringLiteral("The audit reader is not initialised"));
    const EntityDef &entity = m_manager->entity();
    const TableDef &table = *entity.table;
    const QVariantList key = typedKey(table, tuple.key);
    const QStringList texts = keyTexts(table, key);
    auto ahead = m_ahead.find(texts);
    // Not being in the block does not prove that a record is gone, so the store is asked once
    // more. Only a second miss leads to the key-only object.
    if (ahead == m_ahead.end()) {
        readAhead(tuple);
        ahead = m_ahead.find(texts);
    }
    if (ahead != m_ahead.end())
        return ahead->second;
    Row keyOnly(table);
    for (int i = 0; i < key.size(); ++i)
        keyOnly.set(table.key()[i], key[i]);
    return std::make_shared<const ErpObject>(entity, std::move(keyOnly), true);
}

// ---------------------------------------------------------------------------------

ErpObjectPtr CalendarLines::getActualCalendarAt(qint16 index) const
{
    if (index < 0 || index >= int(m_lines.size()))
        fault(QStringLiteral("No calendar line %1 in the batch").arg(index));
    return m_lines[std::size_t(index)];
}

CalendarManager::CalendarManager(QString directoryFile) : m_directoryFile(std::move(directoryFile))
{
}

CalendarManager::~CalendarManager() = default;

void CalendarManager::Initialize(const QString &busComponent)
{
    m_store = openStoreOf(m_directoryFile, busComponent);
}

void CalendarManager::Close()
{
    m_store.reset();
}

Store &CalendarManager::store()
{
    if (!m_store)
        fault(QStringLiteral("The calendar manager is not initialised"));
    return *m_store;
}

std::unique_ptr<CalendarBatch> CalendarManager::ListUTCActualCalendarForVTX(
    const QString &firstCode, const QString &lastCode, const QString &lowestType, const QString &highestType,
    const QString &fromDate, const QString &toDate, qint16 lowestTime, qint16 highestTime, qint32 batchSize,
    qint32 callId, const QString &setComplete)
{
    // A call id of 0 starts a request and must come with "N"; for a continuation the set-complete
    // value is not examined.
    if (batchSize <= 0 || callId < 0 || (callId == 0 && setComplete != QLatin1String("N")))
        fault(QStringLiteral("Invalid batch arguments"));
    const TableDef &table = table::calendarLines();
    RowsInRanges rows(store(), table,
                      {{table.require(QStringLiteral("ccal")), firstCode, lastCode},
                       {table.require(QStringLiteral("ract")), lowestType, highestType},
                       {table.require(QStringLiteral("stdt")), fromDate, toDate},
                       {table.require(QStringLiteral("sttm")), lowestTime, highestTime}});
    // The call id is the number of matching lines already delivered. Nothing is kept between
    // calls: the query is run afresh and that many lines are skipped, so a continuation must
    // repeat the same ranges, and changes to the lines in between can shift the position.
    qint32 read = 0;
    std::optional<Row> row = rows.next();
    for (; row && read < callId; ++read)
        row = rows.next();
    std::vector<ErpObjectPtr> lines;
    // Each pass stores the current row and fetches the next, so row ends up one past the batch.
    // With 250 matching lines and a batch size of 100, the calls return ids 100, 200 and 250.
    for (; row && read < callId + batchSize; ++read) {
        lines.push_back(std::make_shared<const ErpObject>(entity::calendarLine(), std::move(*row)));
        row = rows.next();
    }
    // The row fetched beyond the batch tells whether more follow. With exactly 200 lines, the
    // second batch of 100 is already marked "Y", and no empty batch is needed to finish.
    const bool complete = !row;
    return std::make_unique<CalendarBatch>(CalendarLines(std::move(lines)),
                                           complete ? QStringLiteral("Y") : QStringLiteral("N"), read);
}

std::unique_ptr<Enumeration> CalendarManager::ListChangedCalendarCodes(const QString &firstCode,
                                                                       const QString &lastCode, const ErpDate &from,
                                                                       const ErpDate &to)
{
    const TableDef &table = table::calendarLines();
    std::vector<JournalEntry> entries;
    try {
        entries = store().journal(table.code(), from.epochSeconds());
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }
    QStringList codes;
    for (const JournalEntry &e : entries) {
        // The calendar code is taken from the first key text, so this depends on the code being
        // the first key field of the calendar lines.
        const QString code = e.key.value(0);
        if (e.time <= to.epochSeconds() && compareText(code, firstCode) >= 0 && compareText(code, lastCode) <= 0
            && !codes.contains(code))
            codes << code;
    }
    // Uses the same ordering as the range test above, so character 127 sorts last here too.
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
    std::vector<ErpObjectPtr> elements;
    for (const QString &code : codes) {
        // Only the code column is filled. The object finds columns through its entity's table, so
        // changedCalendar() must number them as this table does.
        Row row(table);
        row.set(QStringLiteral("ccal"), code);
        elements.push_back(std::make_shared<const ErpObject>(entity::changedCalendar(), std::move(row)));
    }
    return std::make_unique<Enumeration>(std::move(elements));
}

// ---------------------------------------------------------------------------------

ComponentFactory::ComponentFactory(QString directoryFile) : m_directoryFile(std::move(directoryFile))
{
}

namespace {
// The match is exact, including case: "audit.Period" would be refused where "audit.period" is
// expected.
void requireProgId(const QString &progId, const QString &expected)
{
    if (progId != expected)
        fault(QStringLiteral("Class not registered: ") + progId);
}
} // namespace

// The manager is returned without a store, so Initialize must be called before its list calls. It
// gets its own copy of the directory file's path and does not depend on the factory afterwards.
std::unique_ptr<Manager> ComponentFactory::createManager(const QString &progId) const
{
    const EntityDef *entity = entity::byManagerProgId(progId);
    if (!entity)
        fault(QStringLiteral("Class not registered: ") + progId);
    return std::make_unique<Manager>(*entity, m_directoryFile);
}

std::unique_ptr<BusinessObject> ComponentFactory::createBusinessObject(const QString &progId) const
{
    const EntityDef *entity = entity::byBusinessProgId(progId);
    if (!entity)
        fault(QStringLiteral("Class not registered: ") + progId);
    return std::make_unique<BusinessObject>(*entity);
}

std::unique_ptr<CalendarManager> ComponentFactory::createCalendarManager(const QString &progId) const
{
    requireProgId(progId, progid::kCalendarManager);
    return std::make_unique<CalendarManager>(m_directoryFile);
}

std::unique_ptr<AuditCriteria> ComponentFactory::createAuditCriteria(const QString &progId) const
{
    requireProgId(progId, progid::kAuditCriteria);
    return std::make_unique<AuditCriteria>();
}

std::unique_ptr<AuditPeriod> ComponentFactory::createAuditPeriod(const QString &progId) const
{
    requireProgId(progId, progid::kAuditPeriod);
    return std::make_unique<AuditPeriod>();
}

std::unique_ptr<AuditParameter> ComponentFactory::createAuditParameter(const QString &progId) const
{
    requireProgId(progId, progid::kAuditParameter);
    return std::make_unique<AuditParameter>();
}

// A new reader has no manager and no elements: until Initialize, hasMoreElements() is false and
// getCurrentObject() is a fault.
std::unique_ptr<AuditReader> ComponentFactory::createAuditReader(const QString &progId) const
{
    requireProgId(progId, progid::kAuditReader);
    return std::make_unique<AuditReader>();
}

std::unique_ptr<RecordStatus> ComponentFactory::createRecordStatus(const QString &progId) const
{
    requireProgId(progId, progid::kRecordStatus);
    return std::make_unique<RecordStatus>();
}

} // namespace erp
