/*
 * Builds the About dialog from the application's name and version and wires its two buttons. OK
 * closes the dialog through accept, while System Info shows a message through the prompter, which
 * is held by reference and must outlive the dialog.
 */
#include "syncserver/frmaboutvtx.h"

#include "syncserver/serverlogon.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace syncserver {

frmAboutVTX::frmAboutVTX(LogonPrompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , cmdOK(new QPushButton(QStringLiteral("OK")))
    , cmdSysInfo(new QPushButton(QStringLiteral("&System Info...")))
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmAboutVTX"));
    const QString title = QApplication::applicationName();
    setWindowTitle(QStringLiteral("About ") + title);
    // Segments missing from the version string read as 0 and those after the third are not shown:
    // "2.5" appears as 2.5.0.
    const QVersionNumber version = QVersionNumber::fromString(QApplication::applicationVersion());

    auto *picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto *titleLabel = new QLabel(title);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    // Scaling the label's own size keeps the title in proportion to the default font: 10 points
    // become 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleLabel->setFont(titleFont);
    auto *versionLabel = new QLabel(QStringLiteral("Version %1.%2.%3")
                                        .arg(version.majorVersion())
                                        .arg(version.minorVersion())
                                        .arg(version.microVersion()));
    auto *description = new QLabel(QStringLiteral("This Application facilitates Automated and/or Manual periodic or  ")
                                   + QStringLiteral("onetime update of Ostrel Tarvex Database with data ")
                                   + QStringLiteral("fetched from Ostrel ERP Database"));
    description->setWordWrap(true);
    auto *copyright = new QLabel(QStringLiteral("Copyright (C) Velm. All rights reserved."));
    auto *warning = new QLabel(QStringLiteral("This program is protected by copyright law. Copying or handing it on, "
                                              "whole or in part, needs the written consent of Velm."));
    warning->setWordWrap(true);
    cmdOK->setDefault(true);

    auto *text = new QVBoxLayout;
    text->addWidget(titleLabel);
    text->addWidget(versionLabel);
    text->addWidget(description);
    text->addStretch();
    // The widgets are created without a parent; this layout makes them children of the dialog,
    // which then deletes them.
    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    // The grid has three columns: the text spans the last two, while the warning further down
    // spans the first two and leaves the third to the buttons.
    layout->addLayout(text, 0, 1, 1, 2);
    layout->addWidget(copyright, 1, 0, 1, 3);
    layout->addWidget(warning, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    layout->addLayout(buttons, 2, 2, Qt::AlignBottom);
    layout->setColumnStretch(1, 1);
    // With the width fixed, the word-wrapped labels determine how tall the dialog has to be.
    setFixedWidth(480);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAboutVTX::StartSysInfo);
}

void frmAboutVTX::StartSysInfo()
{
    m_prompter.Show(QStringLiteral("System Information Is Unavailable At This Time"), LogonPrompter::Icon::Information);
}

} // namespace syncserver
