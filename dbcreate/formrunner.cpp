/*
 * Runs one request at a time on a worker thread; the finished handler, back on the window's
 * thread, releases the worker, unlocks the window and reports the result.
 */
#include "dbcreate/formrunner.h"

#include "dbcreate/frmmain.h"

#include <QThread>

namespace dbcreate {

FormRunner::FormRunner(frmMain &form, DbCreateTools tools)
    : m_form(form)
    , m_tools(std::move(tools))
    , m_boxes(form.Boxes(), &form)
{
    connect(&form, &frmMain::createRequested, this, &FormRunner::Start);
}

FormRunner::~FormRunner()
{
    if (m_worker)
        m_worker->wait();
}

void FormRunner::Start(const DbCreateRequest &request)
{
    if (m_worker)
        return;
    m_form.SetBusy(true);
    // Shared by both lambdas, so the result outlives the thread function; the handler reads it
    // after the thread has ended.
    auto done = std::make_shared<bool>(false);
    m_worker = QThread::create([this, request, done] { *done = clsDbCreate(m_boxes, m_tools).DbmintAndDSN(request); });
    connect(m_worker, &QThread::finished, this, [this, done] {
        m_worker->deleteLater();
        m_worker = nullptr;
        m_form.SetBusy(false);
        emit runFinished(*done);
    });
    m_worker->start();
}

} // namespace dbcreate
