/*
 * Edits three lists of colours, one each for the priority time scales, service types and
 * availability types of the document. The three groups share one code path, with a Row as index
 * into the widget arrays and the tables of titles and columns. Selecting an entry looks its code
 * up in the matching colour list of m_values and paints the swatch; a newly chosen colour is
 * written back into that list and marks the page as modified. Values may be set before or after
 * the page is created, since OnInitDialog ends by showing whatever m_values holds.
 */
#include "vuvidovur/dialogs/pageprioritysevicetype.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/settingscodecs.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::records::UserSettingsRec;

namespace {

using R = UserSettingsRec;

const char *const kGroupTitles[CPagePriorityServiceType::RowCount] = {"Priority Timescale", "Service Type",
                                                                      "Availability Type"};
// Indexed by Row, like kGroupTitles, so the order must follow the enum. ShowSwatch reads the
// column a pointer names, and OnChangeColor rewrites it.
QString R::*const kColorLists[CPagePriorityServiceType::RowCount] = {&R::cpts, &R::csrp, &R::cavb};
constexpr QSize kSwatchSize(32, 16);

} // namespace

CPagePriorityServiceType::CPagePriorityServiceType(CVuvidovurDoc &document, ColorChooser chooseColor, QWidget *parent)
    : CSettingsPage(SettingsPage::Colors, parent)
    , m_document(document)
    , m_chooseColor(std::move(chooseColor))
{
    setWindowTitle(QStringLiteral("Colors"));
    auto *layout = new QVBoxLayout(this);
    for (int row = 0; row < RowCount; ++row) {
        auto *group = new QGroupBox(QString::fromLatin1(kGroupTitles[row]));
        auto *groupLayout = new QGridLayout(group);
        m_lists[row] = new QListWidget;
        m_buttons[row] = new QPushButton(QStringLiteral("Change Color"));
        m_swatches[row] = new QFrame;
        m_swatches[row]->setFixedSize(kSwatchSize);
        m_swatches[row]->setFrameShape(QFrame::Box);
        // ShowSwatch colours the frame through its palette; without this flag Qt would not fill
        // the frame with that colour.
        m_swatches[row]->setAutoFillBackground(true);
        groupLayout->addWidget(m_lists[row], 0, 0, 2, 1);
        groupLayout->addWidget(m_buttons[row], 0, 1);
        groupLayout->addWidget(m_swatches[row], 1, 1, Qt::AlignTop);
        layout->addWidget(group);
        const auto which = Row(row);
        connect(m_lists[row], &QListWidget::currentRowChanged, this, [this, which] { ShowSwatch(which); });
        connect(m_buttons[row], &QPushButton::clicked, this, [this, which] { OnChangeColor(which); });
    }
}

void CPagePriorityServiceType::SetValues(const UserSettingsRec &values)
{
    CSettingsPage::SetValues(values);
    // Until the page is created its lists have no entries to show colours for; OnInitDialog
    // catches up then.
    if (IsCreated())
        ShowValues();
}

void CPagePriorityServiceType::OnInitDialog()
{
    std::array<QStringList, RowCount> codes;
    for (const auto &scale : m_document.m_priorityTimeScales)
        codes[PriorityScales] << PriorityScaleCode(scale.sltt);
    for (const auto &type : m_document.m_serviceTypes)
        codes[ServiceTypes] << type.cstp;
    for (const auto &type : m_document.m_availabilityTypes)
        codes[AvailabilityTypes] << type.ract;
    for (int row = 0; row < RowCount; ++row) {
        // Keeps clearing and filling from running ShowSwatch at each change of the current row;
        // ShowValues paints the swatches once at the end. On an empty list setCurrentRow(0)
        // selects nothing.
        const QSignalBlocker quiet(m_lists[row]);
        m_lists[row]->clear();
        m_lists[row]->addItems(codes[row]);
        m_lists[row]->setCurrentRow(0);
    }
    ShowValues();
}

void CPagePriorityServiceType::ShowValues()
{
    for (int row = 0; row < RowCount; ++row)
        ShowSwatch(Row(row));
}

// Gives the key for the colour list, empty when nothing is selected. Looking up and storing a
// colour both use it, so they address the same entry.
QString CPagePriorityServiceType::SelectedCode(Row row) const
{
    const QListWidgetItem *item = m_lists[row]->currentItem();
    if (!item)
        return {};
    return row == AvailabilityTypes ? AvailabilityColorCode(item->text()) : item->text().trimmed();
}

QColor CPagePriorityServiceType::SwatchColor(Row row) const
{
    return m_swatches[row]->palette().color(QPalette::Window);
}

void CPagePriorityServiceType::ShowSwatch(Row row)
{
    // White stays both when nothing is selected and when the list holds no colour for the code.
    QColor color = Qt::white;
    if (m_lists[row]->currentItem())
        if (const auto stored = ListColor(m_values.*kColorLists[row], SelectedCode(row)))
            color = DisplayColor(*stored);
    QPalette palette = m_swatches[row]->palette();
    palette.setColor(QPalette::Window, color);
    m_swatches[row]->setPalette(palette);
}

void CPagePriorityServiceType::OnChangeColor(Row row)
{
    const std::optional<QColor> chosen = m_chooseColor(Qt::black, this);
    // Without a chosen entry there is no code to give the colour to.
    if (!chosen || !m_lists[row]->currentItem())
        return;
    const QString code = SelectedCode(row);
    // Only codes that pass this check are written into the list text; for others the list, the
    // swatch and the modified mark stay as they are.
    if (!IsColorListCode(code))
        return;
    QString &list = m_values.*kColorLists[row];
    list = WithListColor(list, code, StoredColor(*chosen));
    ShowSwatch(row);
    SetModified();
}
