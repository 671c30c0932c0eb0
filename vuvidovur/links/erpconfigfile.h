#pragma once

#include "platform/remote/client.h"

#include <QString>

namespace vuvidovur::links {

// The ERP client's configuration object ("Velm.Configuration") for one use: it loads and
// thereby validates a client configuration file, names the application object's ProgID
// and the host, and lets the dispatcher edit and save the file. When the object cannot
// be created every operation answers false or an empty text, so the file counts as not
// valid.
class CErpConfigFile
{
public:
    CErpConfigFile();
    virtual ~CErpConfigFile();
    CErpConfigFile(const CErpConfigFile &) = delete;
    CErpConfigFile &operator=(const CErpConfigFile &) = delete;

    // True when the file is a valid configuration file and is now loaded.
    bool LoadConfigFile(const QString &path);
    // True when the dispatcher changed the settings and wants them kept.
    bool EditConfig();
    bool SaveConfigFile(const QString &path);
    QString GetApplicationProgId();
    QString GetHost();

private:
    bool callForFlag(const QString &name, const remote::Args &args);
    QString readText(const QString &property);

    remote::Object m_object;
};

} // namespace vuvidovur::links
