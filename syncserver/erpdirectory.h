#pragma once

#include "syncserver/serverlogon.h"

#include <QString>

namespace syncserver {

// The ERP middleware's directory service as the stand-in ERP offers it: a directory
// file lists the bus components, each with the ERP store that serves it, and the
// store answers the attribute "companynumber" from its service parameters.
//
//     [Components]
//     1\Name="cn=erp, o=velm"
//     1\Store=/srv/erp/store.db
//     size=1
class ErpDirectoryFile : public CompanyDirectory
{
public:
    explicit ErpDirectoryFile(QString file = DefaultFile());

    std::int16_t CompanyNumber(const QString &busComponent) override;

    // The ERP store file that serves the component; empty when it is not listed.
    QString StoreOf(const QString &busComponent) const;

    // The value "Directory File" under "SOFTWARE\Velm\Velm Tillbrook\Directory", else
    // <user config folder>/Velm/directory.ini.
    static QString DefaultFile();

private:
    QString m_file;
};

} // namespace syncserver
