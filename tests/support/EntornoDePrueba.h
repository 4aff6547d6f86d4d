#pragma once

#include <QString>

// Every test runs in a sealed place of its own, set up by the test main before the test and
// removed after it: a program folder (KORVATEL_HOME), a registry file and a clean
// `modModulo`. A test may change them; the next test gets fresh ones.

/// The program folder of the running test.
QString CarpetaProgramaDePrueba();

/// The registry file of the running test.
QString ArchivoRegistroDePrueba();
