#pragma once

#include "erp/directoryservice.h"
#include "syncserver/serverlogon.h"

namespace syncserver {

// The company check at logon asks the ERP middleware's directory service.
class ErpCompanyDirectory : public CompanyDirectory
{
public:
    explicit ErpCompanyDirectory(QString file = erp::DirectoryServiceProvider::DefaultFile()) : m_file(std::move(file))
    {
    }

    std::int16_t CompanyNumber(const QString &busComponent) override
    {
        return erp::CompanyNumberOf(busComponent, m_file);
    }

private:
    QString m_file;
};

} // namespace syncserver
