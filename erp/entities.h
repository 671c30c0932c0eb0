#pragma once

#include "erp/tables.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace erp {

// What the ERP's components know of one entity: the ProgIDs of its manager and business
// object, the store table behind it, the getters its records answer (each reading one
// column) and its list members with the column each pair of bounds ranges over (an
// empty column: a range the stand-in does not filter on).
struct GetterDef
{
    QString getter;
    QString column;
};

struct ListMemberDef
{
    QString name;
    QStringList rangeColumns;
};

class EntityDef
{
public:
    EntityDef(QString managerProgId, QString businessProgId, const TableDef &table, std::vector<GetterDef> getters,
              std::vector<ListMemberDef> listMembers);

    QString managerProgId;
    QString businessProgId;
    const TableDef *table;
    std::vector<ListMemberDef> listMembers;

    // The index in the table of the column a getter reads; -1 when the entity has no such
    // getter.
    int columnIndexOf(const QString &getter) const { return m_columnByGetter.value(getter, -1); }
    const ListMemberDef *listMember(const QString &name) const;

private:
    QHash<QString, int> m_columnByGetter;
};

namespace entity {
// Every entity with a manager, keyed by its ProgIDs.
const std::vector<EntityDef> &all();
const EntityDef *byManagerProgId(const QString &progId);
const EntityDef *byBusinessProgId(const QString &progId);
// The lines of the calendar manager, and its changed-calendar elements.
const EntityDef &calendarLine();
const EntityDef &changedCalendar();
} // namespace entity

} // namespace erp
