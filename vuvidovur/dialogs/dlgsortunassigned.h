#pragma once

#include <QDialog>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QComboBox;

// "Sort Unassigned Queue": the field and direction the unassigned queue sorts by. It changes the
// document's current settings (dsuo in the order view, dsua in the activity views, dspr in both)
// and its list of settings records; they reach the database when the settings are saved.
class CDlgSortUnassigned : public QDialog
{
    Q_OBJECT
public:
    CDlgSortUnassigned(vuvidovur::database::CVuvidovurDoc &document, int viewType, QWidget *parent = nullptr);

    QComboBox &FieldBox() { return *m_field; }
    QComboBox &DirectionBox() { return *m_direction; }

public slots:
    void accept() override;

private:
    bool IsOrderView() const;
    bool IsActivityView() const;

    vuvidovur::database::CVuvidovurDoc &m_document;
    int m_nViewType;
    QComboBox *m_field;
    QComboBox *m_direction;
};
