/*
 * Keeps one value slot per placeholder and passes the slots to the prepared backend statement at
 * each run. The bind methods fill slots through parameter(), which checks the position. execute()
 * and query() both go through ready(), which refuses the run while a slot is unbound or an earlier
 * recordset is still being read.
 */
#include "platform/odbc/statement.h"

#include "platform/odbc/backend.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

namespace odbc {

using core::OleDateTime;

using backend::Parameter;

// The slot count is read through m_prepared, so that member must stay declared before
// m_parameters, and the pointer passed in must not be null.
Statement::Statement(std::shared_ptr<backend::Prepared> prepared)
    : m_prepared(std::move(prepared))
    , m_parameters(size_t(m_prepared->parameterCount()))
{
}

// Defaulted here and not in the header, where Parameter is only forward declared and the vector's
// members cannot be generated.
Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;
Statement::~Statement() = default;

int Statement::parameterCount() const
{
    return int(m_parameters.size());
}

Parameter &Statement::parameter(int position)
{
    // Tested before the position, so a moved-from statement reports this and not a missing
    // parameter.
    if (!m_prepared)
        throw DbError(QStringLiteral("The statement is not prepared"));
    if (position < 1 || position > parameterCount())
        throw DbError(
            QStringLiteral("The statement has no parameter %1 (it has %2)").arg(position).arg(parameterCount()),
            QStringLiteral("07009"));
    return m_parameters[size_t(position - 1)];
}

void Statement::bindText(int position, const QString &value)
{
    Parameter &p = parameter(position);
    // Checked before the slot is touched, so a refused text leaves the earlier binding in place.
    if (const char *fault = backend::unsendableTextFault(value))
        throw DbError(QStringLiteral("The value of parameter %1 %2").arg(position).arg(QLatin1String(fault)),
                      QStringLiteral("22021"));
    p.kind = Parameter::Kind::Text;
    p.text = value;
}

void Statement::bindInteger(int position, qint64 value)
{
    Parameter &p = parameter(position);
    p.kind = Parameter::Kind::Integer;
    p.integer = value;
}

void Statement::bindDouble(int position, double value)
{
    Parameter &p = parameter(position);
    p.kind = Parameter::Kind::Double;
    p.number = value;
}

void Statement::bindDateTime(int position, const OleDateTime &value)
{
    Parameter &p = parameter(position);
    if (value.isNull()) {
        p.kind = Parameter::Kind::Null;
        return;
    }
    if (!value.isValid())
        throw DbError(QStringLiteral("The value of parameter %1 is not a valid date-time").arg(position),
                      QStringLiteral("22007"));
    p.kind = Parameter::Kind::DateTime;
    p.dateTime = value;
}

void Statement::bindNull(int position)
{
    // Only the kind changes; the slot's old value stays behind unused.
    parameter(position).kind = Parameter::Kind::Null;
}

void Statement::clearBindings()
{
    for (Parameter &p : m_parameters)
        p = Parameter();
}

backend::Prepared &Statement::ready()
{
    if (!m_prepared)
        throw DbError(QStringLiteral("The statement is not prepared"));
    if (m_prepared->busy)
        throw DbError(QStringLiteral("The statement still has a recordset with rows left to read"));
    // Slots count from 0 and positions from 1: an unbound slot 0 is reported as parameter 1.
    for (int i = 0; i < parameterCount(); ++i)
        if (m_parameters[size_t(i)].kind == Parameter::Kind::Unbound)
            throw DbError(QStringLiteral("Parameter %1 of the statement has no value").arg(i + 1),
                          QStringLiteral("07002"));
    return *m_prepared;
}

qint64 Statement::execute()
{
    return ready().execute(m_parameters);
}

Recordset Statement::query(std::shared_ptr<const Binding> binding)
{
    return Recordset(ready().query(m_parameters), std::move(binding));
}

} // namespace odbc
