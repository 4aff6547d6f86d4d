#pragma once

#include <QString>

#include "core/Registro.h"

/// Registry value naming the MySQL ODBC driver version in use; the program options write it.
inline const Ajuste ajusteVersionConector{QStringLiteral("Configuraciones"),
                                          QStringLiteral("VersionConector"), QStringLiteral("5.1")};

/// Builds the connection string of a record of the station's connection list.
class clsConexion
{
public:
    /// The connection string of `modModulo::Conexiones[indice]`, with the driver named by
    /// the registry's `VersionConector`. When `indice` names no record (below 1 or above
    /// `NumeroConexiones`) or the password cannot be unscrambled (no installation key), shows
    /// "Revise el archivo Beep2.dat, ..." and gives an empty text.
    QString LeerConexion(qint16 indice) const;
};
