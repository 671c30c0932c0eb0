#pragma once

#include "platform/core/oledatetime.h"

#include <QString>

#include <memory>
#include <vector>

namespace odbc {

class Binding;
class Recordset;
namespace backend {
class Prepared;
struct Parameter;
} // namespace backend

// A statement prepared once (Connection::prepare) and run many times with values bound to its
// parameters: the '?' placeholders of the SQL text, numbered 1, 2, ... in the order they appear.
// - Values are bound by position and stay bound from run to run until replaced, so a loop rebinds
//   only what changes. Every parameter needs a value (NULL included) before a run: DbError
//   (SQLSTATE 07002) names the first one without.
// - bindText refuses a text that is not valid Unicode (an unpaired UTF-16 surrogate) or holds a NUL
//   with DbError (SQLSTATE 22021) at once; nothing reaches the engine. bindDateTime binds NULL for
//   a null date and refuses an invalid one (22007). A position outside 1..parameterCount() is
//   refused (07009).
// - An error in the SQL text itself comes from prepare or from the first run, as the engine decides.
// - Values travel as parameters, never as SQL text, so no value can change what the statement does.
// - execute() runs it for the rows it changes; query() runs it and returns its rows as a
//   forward-only Recordset (through a Binding when given). While a recordset of the statement has
//   rows left to read, the statement cannot run again (DbError): read it to the end or drop it.
// - Many runs inside one Transaction write many rows at the engine's pace (the statement is
//   compiled once; on PostgreSQL the server keeps the plan).
// - A statement keeps its connection's engine session alive, like a recordset does. Use it from the
//   connection's thread only. Moving leaves the source empty (every call on it throws DbError).
class Statement
{
public:
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;
    ~Statement();

    int parameterCount() const;

    void bindText(int position, const QString &value);
    void bindInteger(int position, qint64 value);
    void bindDouble(int position, double value);
    void bindDateTime(int position, const core::OleDateTime &value);
    void bindNull(int position);
    // Forgets every bound value.
    void clearBindings();

    // Runs the statement; returns the rows it affected (-1 when the engine does not say).
    qint64 execute();
    // Runs the statement as a query.
    Recordset query(std::shared_ptr<const Binding> binding = nullptr);

private:
    friend class Connection;
    explicit Statement(std::shared_ptr<backend::Prepared> prepared);
    backend::Parameter &parameter(int position);
    backend::Prepared &ready();

    std::shared_ptr<backend::Prepared> m_prepared;
    std::vector<backend::Parameter> m_parameters;
};

} // namespace odbc
