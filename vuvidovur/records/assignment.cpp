/*
 * Reads an assignment line from delimited ERP text, in which the engineer comes before the
 * activity line, unlike in the record's declaration.
 */
#include "vuvidovur/records/assignment.h"

#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

bool AssignmentRec::Parse(const QString &text)
{
    const QString content = text.trimmed();
    if (content.isEmpty())
        return true;
    using R = AssignmentRec;
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpDelimiters(), {&R::orno, &R::asln, &R::emno, &R::acln});
}

} // namespace vuvidovur::records
