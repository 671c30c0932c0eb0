#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace syncserver {

class CopyJobStarter;
class ServerJournal;

// The server's plain main window until the full console exists: the message box,
// the number of live message handlers and the Serial Sync switch.
class frmServerWindow : public QWidget
{
    Q_OBJECT
public:
    frmServerWindow(ServerJournal &journal, CopyJobStarter &starter, QWidget *parent = nullptr);

    // Switches serial copying as the Serial Sync command does, with its message.
    void SetSerialSync(bool on);

    QPlainTextEdit *txtMessageBox;
    QLabel *txtRefCount;
    QCheckBox *mSerial;

signals:
    void serialSyncChanged(bool on);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ServerJournal &m_journal;
    CopyJobStarter &m_starter;
};

} // namespace syncserver
