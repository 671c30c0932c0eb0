#pragma once

#include <QDialog>

#include <array>

class QListWidget;

namespace vuvidovur::database {
class CVuvidovurDoc;
}

namespace vuvidovur::board {

using database::CVuvidovurDoc;

// "ToolTip Fields": for each view type, which record fields the bar tooltips show. OK stores
// the six field lists in the current settings, the document's list of settings and the
// planning database; Cancel changes nothing.
class CDlgToolTipFields : public QDialog
{
    Q_OBJECT

public:
    // The lists in the order of the settings columns tobe, tobc, tabe, tabo, tpbc, tpbo.
    static constexpr int kListCount = 6;

    explicit CDlgToolTipFields(CVuvidovurDoc &document, QWidget *parent = nullptr);

    QListWidget &List(int index) { return *m_lists[size_t(index)]; }

    void accept() override;

private:
    void CheckStoredFields();
    QString BuildFieldList(int index) const;

    CVuvidovurDoc &m_document;
    std::array<QListWidget *, kListCount> m_lists{};
};

} // namespace vuvidovur::board
