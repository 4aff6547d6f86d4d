#pragma once

/// The company switch of the main window's "&5 - Elegir Empresa": the station picks another
/// record of its connection list, the one shared connection is opened again on it (the same
/// object, so references to it stay good), the shared sets are closed, the settings are
/// reloaded and a user logs in on the new company. A database that does not open is reported
/// and the list shown again until one opens; a cancel there goes back to the company in use,
/// with no new login. Status-bar panel 5 ends with the code of the record in use.
void MnuElegirEmpresa_Click();
