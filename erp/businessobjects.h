#pragma once

#include "erp/erpdate.h"
#include "erp/row.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace erp {

class Store;
struct EntityDef;

// An ERP fault: a class that is not registered, a bus component that is not known, a
// store that cannot be read, a getter an object does not have. A fault is always this
// error, never an empty answer: an empty list read as "no rows" would wipe a mirror.
class ErpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A getter looked up once in an entity's getters, to read it from many of the entity's
// objects without looking it up by name each time. An object of another entity looks it up
// by name.
class ResolvedGetter
{
public:
    ResolvedGetter(const EntityDef &entity, QString name);

private:
    friend class ErpObject;
    const EntityDef *m_entity;
    QString m_name;
    int m_column;
};

// One ERP record as the business objects hand it out: it answers its entity's getters
// by name. Texts come as QString, numbers as int or double, flags as int, dates as an
// ErpDate (ErpDate::none() for an empty date), calendar days as "YYYY-MM-DD" texts.
class ErpObject
{
public:
    ErpObject(const EntityDef &entity, Row row, bool keyOnly = false);

    QVariant get(const QString &getter) const;
    QVariant get(const ResolvedGetter &getter) const;
    // A date getter's value as get() gives it, without wrapping it in a QVariant.
    ErpDate getDate(const ResolvedGetter &getter) const;

private:
    int columnOf(const ResolvedGetter &getter) const;
    QVariant value(int column, const QString &getter) const;
    // The column must be readable (see value()).
    void checkReadable(int column, const QString &getter) const;

    const EntityDef *m_entity;
    Row m_row;
    bool m_keyOnly;
};
using ErpObjectPtr = std::shared_ptr<const ErpObject>;

// The answer of a list call, walked once. Its records are read from the store as they are
// asked for, one ahead: a fault reading the first is the list call's ErpError, a fault
// reading a later one the ErpError of the nextElement() that reads it. An answer is never
// cut short silently.
class Enumeration
{
public:
    // Reads the next record; null after the last.
    using Source = std::function<ErpObjectPtr()>;
    explicit Enumeration(Source source);
    // An answer already in hand.
    explicit Enumeration(std::vector<ErpObjectPtr> elements);

    bool hasMoreElements() const { return m_ahead != nullptr; }
    ErpObjectPtr nextElement(); // ErpError past the end

private:
    void readAhead();

    Source m_source;
    ErpObjectPtr m_ahead;
};

// The business object of an entity ("ServiceTypes.ServiceTypes"): it tells the audit
// reader which records to read.
class BusinessObject
{
public:
    explicit BusinessObject(const EntityDef &entity) : m_entity(&entity) { }
    const EntityDef &entity() const { return *m_entity; }

private:
    const EntityDef *m_entity;
};

// A manager of an entity ("ServiceTypes.ServiceTypesManager"): Initialize with the bus
// component opens the ERP store that serves it; the list members take their bounds in
// pairs (lowest, highest), one pair per range of the member, in order. A text range
// includes both ends; character 127 sorts above every other character, so a run of
// them is the top of a range. A pair of numbers (or of numeric texts on a numeric
// field) is a numeric range.
class Manager
{
public:
    Manager(const EntityDef &entity, QString directoryFile);
    ~Manager();

    void Initialize(const QString &busComponent);
    // The list member of the entity called "List", or any other of its list members by
    // name ("listServiceOrdersWithStatus"). Null never: a fault is an ErpError.
    std::unique_ptr<Enumeration> List(const QVariantList &bounds) { return call(QStringLiteral("List"), bounds); }
    std::unique_ptr<Enumeration> call(const QString &member, const QVariantList &bounds);
    // The entity's single record (general service parameters); null when there is none.
    ErpObjectPtr Show();
    void Close();

    const EntityDef &entity() const { return *m_entity; }
    Store &store(); // ErpError before Initialize

private:
    const EntityDef *m_entity;
    QString m_directoryFile;
    std::unique_ptr<Store> m_store;
};

// Audit components: which records of an entity changed within a period.
class AuditPeriod
{
public:
    void setFrom(const ErpDate &from) { m_from = from; }
    void setTo(const ErpDate &to) { m_to = to; }
    const ErpDate &from() const { return m_from; }
    const ErpDate &to() const { return m_to; }

private:
    ErpDate m_from;
    ErpDate m_to;
};

class AuditParameter
{
public:
    void setFieldName(const QString &name) { m_field = name; }
    void setFrom(const QVariant &from) { m_from = from; }
    void setTo(const QVariant &to) { m_to = to; }
    const QString &fieldName() const { return m_field; }
    const QVariant &from() const { return m_from; }
    const QVariant &to() const { return m_to; }

private:
    QString m_field;
    QVariant m_from;
    QVariant m_to;
};

class AuditCriteria
{
public:
    void setPeriod(const AuditPeriod &period)
    {
        m_period = period;
        m_hasPeriod = true;
    }
    void addParameter(const AuditParameter &parameter) { m_parameters.push_back(parameter); }
    void addoutputfield(const QString &field) { m_outputFields << field; }

    bool hasPeriod() const { return m_hasPeriod; }
    const AuditPeriod &period() const { return m_period; }
    const std::vector<AuditParameter> &parameters() const { return m_parameters; }
    const QStringList &outputFields() const { return m_outputFields; }

private:
    AuditPeriod m_period;
    bool m_hasPeriod = false;
    std::vector<AuditParameter> m_parameters;
    QStringList m_outputFields;
};

// One changed record: its key and what happened to it within the period (the first
// and the last journalled action of the key decide).
struct AuditTuple
{
    QStringList key;
};

class AuditElement
{
public:
    enum class Change { Inserted, Updated, Deleted };
    AuditElement(AuditTuple tuple, Change change) : m_tuple(std::move(tuple)), m_change(change) { }
    const AuditTuple &getTuple() const { return m_tuple; }
    Change change() const { return m_change; }

private:
    AuditTuple m_tuple;
    Change m_change;
};

// Walks the changes of the criteria's period (both ends included), one element per
// changed key, in the order of each key's last change. A key deleted by the end of the
// period is a deletion; one whose first change in the period inserted it is an
// insertion; any other an update. The current object of a tuple is the record as the
// store holds it now; for a deleted record it answers its key getters only. The store is
// asked for many keys at once: for the existence of every key, and for the records of the
// elements that follow the tuple asked for, which the next calls then answer.
class AuditReader
{
public:
    void Initialize(Manager &manager, const BusinessObject &businessObject, const AuditCriteria &criteria);
    bool hasMoreElements() const { return m_next < m_elements.size(); }
    std::shared_ptr<const AuditElement> nextElement();
    ErpObjectPtr getCurrentObject(const AuditTuple &tuple);

private:
    // Reads the records of the tuple and of the elements after the last one handed out.
    void readAhead(const AuditTuple &tuple);

    Manager *m_manager = nullptr;
    std::vector<std::shared_ptr<const AuditElement>> m_elements;
    std::size_t m_next = 0;
    std::map<QStringList, ErpObjectPtr> m_ahead; // records read ahead, by their key texts
};

class RecordStatus
{
public:
    bool isDeleted(const AuditElement &element) const { return element.change() == AuditElement::Change::Deleted; }
    bool isUpdated(const AuditElement &element) const { return element.change() == AuditElement::Change::Updated; }
    bool isInserted(const AuditElement &element) const { return element.change() == AuditElement::Change::Inserted; }
};

// The calendar manager ("Calendars.CalendarManager"): actual calendar lines in batches
// continued by a call id, and the calendars changed within a period.
class CalendarLines
{
public:
    explicit CalendarLines(std::vector<ErpObjectPtr> lines) : m_lines(std::move(lines)) { }
    int sizeActualCalendar() const { return int(m_lines.size()); }
    ErpObjectPtr getActualCalendarAt(qint16 index) const; // ErpError outside 0..size-1

private:
    std::vector<ErpObjectPtr> m_lines;
};

class CalendarBatch
{
public:
    CalendarBatch(CalendarLines lines, QString setComplete, qint32 callId)
        : m_lines(std::move(lines))
        , m_setComplete(std::move(setComplete))
        , m_callId(callId)
    {
    }
    const CalendarLines &getUTCActualCalendarForVTXWrapper() const { return m_lines; }
    QString getSetComplete() const { return m_setComplete; }
    qint32 getCallId() const { return m_callId; }

private:
    CalendarLines m_lines;
    QString m_setComplete;
    qint32 m_callId;
};

class CalendarManager
{
public:
    explicit CalendarManager(QString directoryFile);
    ~CalendarManager();

    void Initialize(const QString &busComponent);
    // The lines of the calendars firstCode..lastCode whose availability type, start day
    // ("YYYY-MM-DD") and start time (hhmm) lie in the ranges, in key order, at most
    // batchSize at a time. A first call has call id 0 and set-complete "N"; the answer's
    // call id continues the request and its set-complete is "Y" on the last batch.
    std::unique_ptr<CalendarBatch> ListUTCActualCalendarForVTX(const QString &firstCode, const QString &lastCode,
                                                               const QString &lowestType, const QString &highestType,
                                                               const QString &fromDate, const QString &toDate,
                                                               qint16 lowestTime, qint16 highestTime, qint32 batchSize,
                                                               qint32 callId, const QString &setComplete);
    // The codes (getCalendarCode) of the calendars firstCode..lastCode with a line
    // inserted, updated or deleted within from..to.
    std::unique_ptr<Enumeration> ListChangedCalendarCodes(const QString &firstCode, const QString &lastCode,
                                                          const ErpDate &from, const ErpDate &to);
    void Close();

private:
    Store &store();

    QString m_directoryFile;
    std::unique_ptr<Store> m_store;
};

// Creates the ERP's components by their ProgIDs, the way the middleware's class
// registry does; an unknown ProgID is an ErpError. Managers find the store of their
// bus component through the directory file (see DirectoryServiceProvider).
class ComponentFactory
{
public:
    explicit ComponentFactory(QString directoryFile);

    std::unique_ptr<Manager> createManager(const QString &progId) const;
    std::unique_ptr<BusinessObject> createBusinessObject(const QString &progId) const;
    std::unique_ptr<CalendarManager> createCalendarManager(const QString &progId) const;
    std::unique_ptr<AuditCriteria> createAuditCriteria(const QString &progId) const;
    std::unique_ptr<AuditPeriod> createAuditPeriod(const QString &progId) const;
    std::unique_ptr<AuditParameter> createAuditParameter(const QString &progId) const;
    std::unique_ptr<AuditReader> createAuditReader(const QString &progId) const;
    std::unique_ptr<RecordStatus> createRecordStatus(const QString &progId) const;

private:
    QString m_directoryFile;
};

// The ProgIDs of the audit components and the calendar manager.
namespace progid {
inline const QString kAuditCriteria = QStringLiteral("audit.auditCriteria");
inline const QString kAuditPeriod = QStringLiteral("audit.period");
inline const QString kAuditParameter = QStringLiteral("audit.Parameter");
inline const QString kAuditReader = QStringLiteral("audit.AuditReader");
inline const QString kRecordStatus = QStringLiteral("audit.RecordStatus");
inline const QString kCalendarManager = QStringLiteral("Calendars.CalendarManager");
} // namespace progid

} // namespace erp
