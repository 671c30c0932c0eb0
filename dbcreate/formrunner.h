#pragma once

#include "dbcreate/clsdbcreate.h"
#include "dbcreate/widgetmessageboxes.h"

#include <QObject>

class QThread;

namespace dbcreate {

class frmMain;

// Carries out the window's Create requests, one at a time, on a worker thread: the window
// stays painted while a script runs, shows the hourglass and takes no input; the question and
// the messages of the run come up on the window's thread through its message boxes.
class FormRunner : public QObject
{
    Q_OBJECT
public:
    FormRunner(frmMain &form, DbCreateTools tools);
    // Waits for a run that is still going on.
    ~FormRunner() override;

signals:
    // A run has ended; done as DbmintAndDSN returned it.
    void runFinished(bool done);

private:
    void Start(const DbCreateRequest &request);

    frmMain &m_form;
    DbCreateTools m_tools;
    UiThreadMessageBoxes m_boxes;
    QThread *m_worker = nullptr;
};

} // namespace dbcreate
