#include "platform/NombreComputadora.h"

#include <QSysInfo>

QString NombreComputadora()
{
    // Windows reports the NetBIOS name: the host name without its domain, upper case.
    QString nombre = QSysInfo::machineHostName();
    const qsizetype punto = nombre.indexOf(u'.');
    if (punto > 0)
        nombre.truncate(punto);
    return nombre.toUpper();
}
