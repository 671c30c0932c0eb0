#pragma once

// Message boxes that answer at once and keep what they were shown, with the thread that
// showed it.

#include "dbcreate/messageboxes.h"

#include <QList>
#include <QString>
#include <QThread>

namespace dbmint_test {

struct ShownMessage
{
    dbcreate::MessageIcon icon;
    QString title;
    QString text;
    QThread *thread;
};

class RecordingBoxes : public dbcreate::MessageBoxes
{
public:
    void Show(dbcreate::MessageIcon icon, const QString &title, const QString &text) override
    {
        shown.append({icon, title, text, QThread::currentThread()});
    }

    bool AskYesNo(const QString &title, const QString &text) override
    {
        questions.append({dbcreate::MessageIcon::None, title, text, QThread::currentThread()});
        return answerYes;
    }

    QStringList texts() const
    {
        QStringList all;
        for (const ShownMessage &message : shown)
            all.append(message.text);
        return all;
    }

    bool answerYes = false;
    QList<ShownMessage> shown;
    QList<ShownMessage> questions;
};

} // namespace dbmint_test
