/*
 * Fills the exception from one text, kept twice: as QString and as UTF-8.
 */
#include "platform/odbc/dberror.h"

namespace odbc {

DbError::DbError(const QString &text, const QString &sqlState, int nativeCode)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_sqlState(sqlState)
    , m_nativeCode(nativeCode)
{
}

} // namespace odbc
