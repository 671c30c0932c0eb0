/*
 * Builds the tool's window, checks its input and hands a filled request to whoever listens to
 * createRequested. Two paths lead to a warning: the application's focus changes, which check the
 * box just left, and the Create button, which checks the needed boxes in order. Both look up the
 * box's label in m_checkedBoxes and raise m_validating, so that the focus moves they cause start
 * no further check. While a run goes on, SetBusy locks the window and closeEvent refuses to close
 * it.
 */
#include "dbcreate/frmmain.h"

#include "dbcreate/widgetmessageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <algorithm>

namespace dbcreate {

namespace {

// A twip is 1/1440 inch, so at 96 pixels per inch one pixel is 15 twips: the window's 5235 x 6120
// twips become 349 x 408 pixels.
constexpr int kTwipsPerPixel = 15;
const QString kEmptyEnding = QStringLiteral(" cannot be Empty.");
// Used when the focus leaves txtDsn; the check behind Create ends the same label with the period.
const QString kEmptyDsnEnding = QStringLiteral(" cannot be Empty");

// Labels and check boxes grow to show their whole text: the twips were laid out for a narrower
// dialog font than the one here.
void Place(QWidget *widget, int left, int top, int width, int height)
{
    // Integer division drops the remainder: a height of 350 twips becomes 23 pixels.
    int pixelWidth = width / kTwipsPerPixel;
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QCheckBox *>(widget))
        pixelWidth = qMax(pixelWidth, widget->sizeHint().width());
    widget->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, pixelWidth, height / kTwipsPerPixel);
}

// A database drum, the tool's own icon.
QIcon DbmintIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 1.5));
    painter.setBrush(QColor(0x4a, 0x8f, 0xd4));
    painter.drawRect(QRectF(5, 7, 22, 18));
    painter.drawEllipse(QRectF(5, 20, 22, 9));
    // The borderless rectangle covers the upper arc of the bottom ellipse, so that only its front
    // edge shows. The lid must be drawn after it, or its lower half would be painted over.
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(5.8, 7, 20.4, 18));
    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 1.5));
    painter.setBrush(QColor(0x9c, 0xc8, 0xf0));
    painter.drawEllipse(QRectF(5, 3, 22, 9));
    return QIcon(pixmap);
}

// The check box hides the frame's caption, which the style places a little left of the box's twips.
void CoverCaption(const QGroupBox *frame, QCheckBox *checkBox)
{
    // QGroupBox's own initStyleOption is protected, so the option is filled by hand with what the
    // style needs to locate the caption.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // Both rectangles are in the frame's coordinates, because the check box is the frame's child.
    // The union only ever enlarges the box, so its text stays where it was or moves left with the
    // caption.
    checkBox->setGeometry(checkBox->geometry().united(caption));
}

} // namespace

// Members are initialized in the order of their declaration in the header, not of this list.
// FrameDatabase and FrameLogon must therefore be declared before the controls that take them as
// parent, m_ownBoxes before m_boxes, and all the controls before m_checkedBoxes. The password box
// has no entry in m_checkedBoxes, so an empty password draws no warning.
frmMain::frmMain(MessageBoxes *boxes, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , lblSqlServer(new QLabel(QStringLiteral("SQL Server"), this))
    , txtServer(new QLineEdit(this))
    , lblDatabase(new QLabel(QStringLiteral("Database"), this))
    , txtDatabase(new QLineEdit(this))
    , lblUser(new QLabel(QStringLiteral("User Name"), this))
    , txtUser(new QLineEdit(this))
    , lblPassword(new QLabel(QStringLiteral("Password"), this))
    , txtPassword(new QLineEdit(this))
    , FrameDatabase(new QGroupBox(this))
    , CheckDatabase(new QCheckBox(QStringLiteral("Create Database"), FrameDatabase))
    , lblFilePath(new QLabel(QStringLiteral("SQLScript File"), FrameDatabase))
    , txtScriptFile(new QLineEdit(FrameDatabase))
    , cmdBrowse(new QPushButton(QStringLiteral("..."), FrameDatabase))
    , FrameLogon(new QGroupBox(QStringLiteral("Logon Info"), this))
    , CheckDSN(new QCheckBox(QStringLiteral("Create DSN"), FrameLogon))
    , lblDsn(new QLabel(QStringLiteral("System DSN Name"), FrameLogon))
    , txtDsn(new QLineEdit(FrameLogon))
    , cmdCreate(new QPushButton(QStringLiteral("&Create"), this))
    , cmdCancel(new QPushButton(QStringLiteral("Cl&ose"), this))
    , CommonDialogSelectSQLFile(new QFileDialog(this, QStringLiteral("Choose SQL Script File")))
    , m_ownBoxes(boxes ? nullptr : std::make_unique<WidgetMessageBoxes>(this))
    , m_boxes(boxes ? boxes : m_ownBoxes.get())
    , m_checkedBoxes{{txtServer, lblSqlServer},
                     {txtDatabase, lblDatabase},
                     {txtUser, lblUser},
                     {txtScriptFile, lblFilePath},
                     {txtDsn, lblDsn}}
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Create Database and DSN"));
    setWindowIcon(DbmintIcon());
    txtPassword->setEchoMode(QLineEdit::Password);
    // The check boxes sit on the frames' top edges and hide what lies under them.
    CheckDatabase->setAutoFillBackground(true);
    CheckDSN->setAutoFillBackground(true);
    PlaceControls();
    SetToolTips();

    const std::pair<QObject *, const char *> names[] = {
        {lblSqlServer, "lblSqlServer"},
        {txtServer, "txtServer"},
        {lblDatabase, "lblDatabase"},
        {txtDatabase, "txtDatabase"},
        {lblUser, "lblUser"},
        {txtUser, "txtUser"},
        {lblPassword, "lblPassword"},
        {txtPassword, "txtPassword"},
        {FrameDatabase, "FrameDatabase"},
        {CheckDatabase, "CheckDatabase"},
        {lblFilePath, "lblFilePath"},
        {txtScriptFile, "txtScriptFile"},
        {cmdBrowse, "cmdBrowse"},
        {FrameLogon, "FrameLogon"},
        {CheckDSN, "CheckDSN"},
        {lblDsn, "lblDsn"},
        {txtDsn, "txtDsn"},
        {cmdCreate, "cmdCreate"},
        {cmdCancel, "cmdCancel"},
        {CommonDialogSelectSQLFile, "CommonDialogSelectSQLFile"},
    };
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // Neither Enter nor Escape presses a button.
    for (QPushButton *button : {cmdBrowse, cmdCreate, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The filter goes on all six text boxes, the password box included, since selecting on entry
    // is independent of the empty checks. eventFilter relies on nothing but line edits being
    // watched.
    for (QLineEdit *box : {txtServer, txtDatabase, txtUser, txtPassword, txtScriptFile, txtDsn})
        box->installEventFilter(this);

    CommonDialogSelectSQLFile->setNameFilter(QStringLiteral("Sql Files (*.sql)"));
    CommonDialogSelectSQLFile->setDefaultSuffix(QStringLiteral("sql"));
    CommonDialogSelectSQLFile->setFileMode(QFileDialog::ExistingFile);
    CommonDialogSelectSQLFile->setAcceptMode(QFileDialog::AcceptOpen);

    connect(CheckDatabase, &QCheckBox::toggled, this, &frmMain::CheckDatabase_Click);
    connect(CheckDSN, &QCheckBox::toggled, this, &frmMain::CheckDSN_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::cmdBrowse_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &frmMain::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CommonDialogSelectSQLFile, &QFileDialog::fileSelected, txtScriptFile, &QLineEdit::setText);
    // This signal reports focus changes of the whole application, so the slot itself has to sort
    // out the boxes it cares about. It also means that a QApplication must exist before the window
    // is made.
    connect(qApp, &QApplication::focusChanged, this, &frmMain::ValidateOnLeave);

    CheckDatabase->setChecked(true);
    CheckDSN->setChecked(true);
    // toggled fires only when the state changes, so these direct calls bring the dependent
    // controls into line whatever the boxes started with. Running the handlers twice does no harm,
    // as they just copy the tick into the enabled state.
    CheckDatabase_Click();
    CheckDSN_Click();
}

// The children still lose their focus after this body has run.
frmMain::~frmMain()
{
    // The children are deleted by the QWidget destructor, when m_checkedBoxes is already gone. A
    // focus change reported then would make ValidateOnLeave read a destroyed list.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Positions are in twips and relative to the parent, so the controls inside the two frames count
// from their frame's corner, not the window's.
void frmMain::PlaceControls()
{
    resize(QSize(5235, 6120) / kTwipsPerPixel);
    Place(lblSqlServer, 360, 360, 1455, 255);
    Place(txtServer, 2160, 360, 1935, 350);
    Place(lblDatabase, 360, 960, 1575, 255);
    Place(txtDatabase, 2160, 960, 1935, 350);
    Place(lblUser, 360, 1560, 1335, 255);
    Place(txtUser, 2160, 1440, 1935, 350);
    Place(lblPassword, 360, 2160, 1335, 255);
    Place(txtPassword, 2160, 2040, 1935, 350);
    Place(FrameDatabase, 240, 2880, 4575, 855);
    Place(CheckDatabase, 120, 0, 1575, 255);
    Place(lblFilePath, 120, 360, 1575, 255);
    Place(txtScriptFile, 1920, 240, 1935, 350);
    Place(cmdBrowse, 3960, 240, 495, 350);
    Place(FrameLogon, 240, 4080, 4575, 855);
    Place(CheckDSN, 120, 0, 1215, 255);
    // Must follow the Place call for CheckDSN, whose rectangle it enlarges; a later Place would
    // undo it. FrameDatabase has no title, so CheckDatabase needs no such step.
    CoverCaption(FrameLogon, CheckDSN);
    Place(lblDsn, 120, 360, 1455, 255);
    Place(txtDsn, 1920, 240, 1935, 350);
    Place(cmdCreate, 840, 5400, 1335, 375);
    Place(cmdCancel, 3000, 5400, 1335, 375);

    // Each call puts the second control right after the first, so the calls form one chain and
    // must stay in this order. A new control has to be linked in between its two neighbours.
    setTabOrder(txtServer, txtDatabase);
    setTabOrder(txtDatabase, txtUser);
    setTabOrder(txtUser, txtPassword);
    setTabOrder(txtPassword, CheckDatabase);
    setTabOrder(CheckDatabase, txtScriptFile);
    setTabOrder(txtScriptFile, cmdBrowse);
    setTabOrder(cmdBrowse, CheckDSN);
    setTabOrder(CheckDSN, txtDsn);
    setTabOrder(txtDsn, cmdCreate);
    setTabOrder(cmdCreate, cmdCancel);

    // Uses the size set by resize above. The available geometry leaves out areas such as panels,
    // and without a screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmMain::SetToolTips()
{
    txtServer->setToolTip(QStringLiteral("Fill the name of the SQL Server in this Field. The Application will connect "
                                         "to SQL server mentioned in this field"));
    txtDatabase->setToolTip(QStringLiteral(
        "Fill the name of the Database. The Application will create a Database by this name on the SQL Server"));
    txtUser->setToolTip(QStringLiteral(
        "Fill the user name. The Application will use the value in this field to connect to the SQL Server"));
    txtPassword->setToolTip(QStringLiteral("Fill the password corresponding to the user name. "));
    txtScriptFile->setToolTip(QStringLiteral(
        "Mention the complete path of the SQL Script file name. The Application will use this script file for "
        "inserting tables into the database."));
    txtDsn->setToolTip(QStringLiteral(
        "Fill the name of the DSN. The Application will make an entry by this name in the System DSN list."));
}

void frmMain::CheckDatabase_Click()
{
    // Only the enabled state follows the tick. The script path stays in its box and is there again
    // when the tick returns.
    const bool ticked = CheckDatabase->isChecked();
    txtScriptFile->setEnabled(ticked);
    cmdBrowse->setEnabled(ticked);
}

void frmMain::CheckDSN_Click()
{
    txtDsn->setEnabled(CheckDSN->isChecked());
}

// The dialog opens in the tool's folder; a cancelled dialog leaves the script box as it is.
void frmMain::cmdBrowse_Click()
{
    CommonDialogSelectSQLFile->setDirectory(QCoreApplication::applicationDirPath());
    // open() returns at once; the chosen path arrives later through the fileSelected connection
    // made in the constructor.
    CommonDialogSelectSQLFile->open();
}

void frmMain::cmdCreate_Click()
{
    if (!CheckAllFields())
        return;
    DbCreateRequest request;
    // The boxes are trimmed here just as in the checks, so a server name of blanks cannot get
    // through as filled. The script and the DSN name are copied even when their check box is off,
    // so a receiver has to look at CreateDb and CreateDsn before it uses them.
    request.ServerName = txtServer->text().trimmed();
    request.UserName = txtUser->text().trimmed();
    request.PassWord = txtPassword->text().trimmed();
    request.DatabaseName = txtDatabase->text().trimmed();
    request.SqlScript = txtScriptFile->text().trimmed();
    request.DSNName = txtDsn->text().trimmed();
    request.CreateDb = CheckDatabase->isChecked();
    request.CreateDsn = CheckDSN->isChecked();
    emit createRequested(request);
}

// Stops at the first empty box, so one press of Create gives at most one warning. The script and
// DSN boxes count only while ticked: with both ticks off, just server, database and user are
// needed.
bool frmMain::CheckAllFields()
{
    QList<const CheckedBox *> order{FindCheckedBox(txtServer), FindCheckedBox(txtDatabase), FindCheckedBox(txtUser)};
    if (CheckDatabase->isChecked())
        order.append(FindCheckedBox(txtScriptFile));
    if (CheckDSN->isChecked())
        order.append(FindCheckedBox(txtDsn));
    for (const CheckedBox *checked : order) {
        if (checked->box->text().trimmed().isEmpty()) {
            // Moving the focus to the empty box makes focusChanged fire; the raised flag keeps
            // ValidateOnLeave from adding its own warning and from flipping m_hold.
            const QScopedValueRollback guard(m_validating, true);
            Warn(*checked, kEmptyEnding);
            checked->box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Runs after the focus has already moved, so holding it means setting it back. Example with m_hold
// false at the start: leaving an empty txtServer for txtDatabase warns, turns the flag true and
// returns the focus; leaving again warns, turns it false and lets the focus go. Because the flag
// is shared, a failed check of another box in between takes its turn in the same alternation.
void frmMain::ValidateOnLeave(QWidget *old, QWidget *now)
{
    const CheckedBox *checked = FindCheckedBox(old);
    // The order matters: checked is null when old is null or not a checked box, and must be tested
    // before its text is read. When the focus leaves the application now is null, which
    // CausesValidation answers with false.
    if (m_validating || !checked || !CausesValidation(now) || !checked->box->text().trimmed().isEmpty())
        return;
    // Without the guard, setFocus below would count as leaving the box just entered, and if that
    // one is empty too it would bring up a second warning.
    const QScopedValueRollback guard(m_validating, true);
    Warn(*checked, checked->box == txtDsn ? kEmptyDsnEnding : kEmptyEnding);
    m_hold = !m_hold;
    if (m_hold)
        checked->box->setFocus(Qt::OtherFocusReason);
}

// Tells whether moving to this widget checks the box being left. The three buttons are absent from
// the list, so Close and the file dialog can be reached from an empty box. A new text box or check
// box must be added here to take part.
bool frmMain::CausesValidation(const QWidget *widget) const
{
    const QWidget *const validating[] = {txtServer,     txtDatabase, txtUser,       txtPassword,
                                         txtScriptFile, txtDsn,      CheckDatabase, CheckDSN};
    return std::find(std::begin(validating), std::end(validating), widget) != std::end(validating);
}

// The pointer leads into m_checkedBoxes, which is filled once in the constructor; changing the
// list later could leave callers with a dangling pointer. CheckAllFields uses the results without
// a null test, so its five boxes must stay in the list.
const frmMain::CheckedBox *frmMain::FindCheckedBox(const QWidget *widget) const
{
    for (const CheckedBox &checked : m_checkedBoxes) {
        if (checked.box == widget)
            return &checked;
    }
    return nullptr;
}

void frmMain::Warn(const CheckedBox &checked, const QString &ending)
{
    // The visible label text is the field's name in the message, as in "Database cannot be
    // Empty.", so rewording a label rewords its warning.
    m_boxes->Show(MessageIcon::Exclamation, kToolTitle, checked.label->text() + ending);
}

void frmMain::SetBusy(bool busy)
{
    m_busy = busy;
    // Disabling the window disables its children with it. On enabling, Qt leaves alone those that
    // were disabled on their own, so a script box without its tick stays off after a run.
    setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Disabling does not stop a close request from the window manager, so the flag is tested here.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// Entering a text box selects its whole text, also when a click put the caret somewhere.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        // A click gives the focus before its mouse press reaches the box, and the press would then
        // clear a selection made at once. The zero timer selects after that event is done; with
        // box as its context, the call is dropped if the box is gone.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dbcreate
