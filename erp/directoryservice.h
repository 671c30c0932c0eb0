#pragma once

#include <QString>
#include <QVariant>

namespace erp {

// The ERP middleware's directory service: a directory file lists the bus components,
// each with the ERP store that serves it, and a component answers its attributes
// ("companynumber") from that store's service parameters.
//
//     [Components]
//     1\Name="cn=erp, o=velm"
//     1\Store=/srv/erp/store.db
//     size=1
//
//     DirectoryServiceProvider provider;
//     BusComponent component = provider.getDirectoryService().retrieveBusComponent(name);
//     int company = component.getAttributeValue("companynumber").toInt();
//
// Every fault (no directory file, unknown component, missing store, unknown attribute)
// is an ErpError.
class BusComponent
{
public:
    BusComponent(QString name, QString storePath) : m_name(std::move(name)), m_store(std::move(storePath)) { }

    QVariant getAttributeValue(const QString &attribute) const;
    const QString &name() const { return m_name; }
    const QString &storePath() const { return m_store; }

private:
    QString m_name;
    QString m_store;
};

class DirectoryService
{
public:
    explicit DirectoryService(QString file) : m_file(std::move(file)) { }
    // Names compare with surrounding blanks removed.
    BusComponent retrieveBusComponent(const QString &name) const;

private:
    QString m_file;
};

class DirectoryServiceProvider
{
public:
    explicit DirectoryServiceProvider(QString file = DefaultFile()) : m_file(std::move(file)) { }
    DirectoryService getDirectoryService() const;

    // The value "Directory File" under "SOFTWARE\Velm\Velm Tillbrook\Directory", else
    // <user config folder>/Velm/directory.ini.
    static QString DefaultFile();

private:
    QString m_file;
};

// Writes the directory file `file` listing one bus component, `busComponent`, with the ERP store
// that serves it (the form above): how tests, benchmarks and demos set up the stand-in ERP. Throws
// ErpError when the file cannot be written.
void WriteDirectoryFile(const QString &file, const QString &busComponent, const QString &storePath);

// The company number of a bus component as a 16-bit number (ErpError when the value is
// not one): what the server checks at logon and the data copy records.
qint16 CompanyNumberOf(const QString &busComponent,
                       const QString &directoryFile = DirectoryServiceProvider::DefaultFile());

} // namespace erp
