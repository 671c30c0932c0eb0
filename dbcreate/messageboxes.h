#pragma once

#include <QString>

#include <cstdio>

namespace dbcreate {

// Titles of the tool's message boxes.
inline const QString kToolTitle = QStringLiteral("Database Creation Utility");
inline const QString kQuestionTitle = QStringLiteral("Database Creation");

enum class MessageIcon { None, Information, Exclamation };

// How the tool talks to its user: message boxes with an OK button and the one Yes/No
// question. The window shows real boxes; silent mode reports on standard error.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;

    virtual void Show(MessageIcon icon, const QString &title, const QString &text) = 0;
    // A question with the question icon; true for Yes.
    virtual bool AskYesNo(const QString &title, const QString &text) = 0;
};

// Silent mode: every message becomes lines on a stream (standard error), so an installer
// never waits for a box. A question is written with its answer: No, because nobody can
// agree to run a script into a database that is there already.
class StreamMessages : public MessageBoxes
{
public:
    explicit StreamMessages(std::FILE *stream = stderr);

    void Show(MessageIcon icon, const QString &title, const QString &text) override;
    bool AskYesNo(const QString &title, const QString &text) override;

private:
    void Write(const QString &text);

    std::FILE *m_stream;
};

} // namespace dbcreate
