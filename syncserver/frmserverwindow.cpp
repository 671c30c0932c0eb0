/*
 * Shows the journal's message text and live handler count as they change, and lets the user switch
 * serial copying. The starter holds the real state of the switch; the check box follows it, and
 * each change is written to the message box.
 */
#include "syncserver/frmserverwindow.h"

#include "syncserver/copyjobstarter.h"
#include "syncserver/serverjournal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTime>
#include <QVBoxLayout>

namespace syncserver {

// The current values are read before the signals are connected, as the signals report only later
// changes. The journal and the starter are kept by reference and must outlive the window.
frmServerWindow::frmServerWindow(ServerJournal &journal, CopyJobStarter &starter, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , txtMessageBox(new QPlainTextEdit)
    , txtRefCount(new QLabel)
    , mSerial(new QCheckBox(QStringLiteral("Serial Sync")))
    , m_journal(journal)
    , m_starter(starter)
{
    setObjectName(QStringLiteral("frmConsole"));
    setWindowTitle(QStringLiteral("Velm Tarvex - Server Appln"));
    txtMessageBox->setObjectName(QStringLiteral("txtMessageBox"));
    txtMessageBox->setReadOnly(true);
    txtMessageBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMessageBox->setPlainText(journal.MessageBox().Text());
    txtRefCount->setObjectName(QStringLiteral("txtRefCount"));
    txtRefCount->setText(QString::number(journal.LiveHandlers()));
    mSerial->setObjectName(QStringLiteral("mSerial"));
    mSerial->setChecked(starter.SerialCopying());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mSerial);
    layout->addWidget(txtMessageBox);
    layout->addWidget(txtRefCount);
    resize(800, 500);

    connect(&journal.MessageBox(), &ConsoleBox::textChanged, txtMessageBox, &QPlainTextEdit::setPlainText);
    connect(&journal, &ServerJournal::liveHandlersChanged, txtRefCount,
            [this](int count) { txtRefCount->setText(QString::number(count)); });
    connect(mSerial, &QCheckBox::toggled, this, &frmServerWindow::SetSerialSync);
}

// Called by the check box and directly. In a direct call, setChecked emits toggled and comes back
// here; the starter already has the new value by then, so the first test ends the second call.
// Setting the check box first would break this.
void frmServerWindow::SetSerialSync(bool on)
{
    if (on == m_starter.SerialCopying())
        return;
    m_starter.SetSerialCopying(on);
    mSerial->setChecked(on);
    m_journal.MessageBox().Write(QTime::currentTime(), on ? QStringLiteral("Serial Sync is turned ON")
                                                          : QStringLiteral("Serial Sync is turned OFF"));
    emit serialSyncChanged(on);
}

void frmServerWindow::closeEvent(QCloseEvent *event)
{
    m_journal.MessageBox().WriteToLog();
    QWidget::closeEvent(event);
}

} // namespace syncserver
