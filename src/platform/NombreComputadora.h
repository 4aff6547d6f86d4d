#pragma once

#include <QString>

/// The computer name, as Windows gives it: the host name, in upper case.
QString NombreComputadora();
