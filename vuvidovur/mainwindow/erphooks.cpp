/*
 * Routes the ERP command's messages and busy state to the board's user interface.
 */
#include "vuvidovur/mainwindow/erphooks.h"

#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/mainwindow/appmessage.h"

#include <QGuiApplication>

void SupplyErpHooks(vuvidovur::links::CErpCommand &erp)
{
    erp.SetMessageHook([](const QString &text) { ShowAppMessage(text, -1); });
    erp.SetBusyHook(SetWaitCursor);
}

void SetWaitCursor(bool busy)
{
    // Qt stacks override cursors, so with nested calls the wait cursor stays until the outermost
    // one is taken back.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
