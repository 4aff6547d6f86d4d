#pragma once

// ODBC headers stay inside the db folder's sources.
#include <sql.h>
#include <sqlext.h>

#include "core/db/ErrorBd.h"

namespace odbc {

/// The process's one ODBC environment (ODBC 3 behaviour).
SQLHENV Entorno();

/// The first diagnostic record of a handle, or a plain error when the driver gave none.
ErrorBd LeerError(SQLSMALLINT tipo, SQLHANDLE manejador);

inline bool Exito(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

} // namespace odbc
