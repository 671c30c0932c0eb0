/*
 * Writes messages as text lines to a C stream and answers each question with no, stating that
 * answer below the question.
 */
#include "dbcreate/messageboxes.h"

namespace dbcreate {

StreamMessages::StreamMessages(std::FILE *stream) : m_stream(stream)
{
}

void StreamMessages::Show(MessageIcon, const QString &, const QString &text)
{
    Write(text);
}

bool StreamMessages::AskYesNo(const QString &, const QString &text)
{
    Write(text + QStringLiteral("\nNo (silent mode: no script is run into a database that exists already)"));
    return false;
}

void StreamMessages::Write(const QString &text)
{
    std::fprintf(m_stream, "Dbmint: %s\n", text.trimmed().toLocal8Bit().constData());
    // Flushed so that a message appears at once even when the stream is buffered.
    std::fflush(m_stream);
}

} // namespace dbcreate
