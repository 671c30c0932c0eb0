#pragma once

#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One change-log row of tssoc200_audit, tssoc210_audit or tssoc206_audit.
struct AuditRec
{
    QString action; // "U", "I" or "D"
    qint32 asln = 0; // 0 when the row names no assignment line
    qint32 acln = 0; // 0 when the row names no activity
    QString orno;

    // Whether this row concerns the key: same order and activity line, and, for a row of
    // an assignment line (both line numbers above 0), the same assignment line.
    bool Covers(const AuditRec &key) const
    {
        if (orno != key.orno || acln != key.acln)
            return false;
        return !(asln > 0 && acln > 0) || asln == key.asln;
    }
};

class CAuditList : public RecordList<AuditRec>
{
public:
    // The first row that covers the key is copied into it.
    bool Find(AuditRec &key)
    {
        return FindCopy([&](const AuditRec &row) { return row.Covers(key); }, key);
    }
};

} // namespace vuvidovur::records
