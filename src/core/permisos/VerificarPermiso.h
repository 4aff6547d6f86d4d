#pragma once

#include <QString>

/// The permission gate every command passes: 1 at once when `permiso` (the current user's
/// value, from `UsuarioActual`) is not 0; otherwise another user authorises through
/// `FrmUsuario` (mode 0) and 1 comes back only when that user's value of the column
/// `columna` of `usuario` is not 0, with his login name in `ParametroDialogo1`. Any other
/// ending (cancelled, no such permission, no authorisation window registered, a column
/// name that is none of the permission columns) shows the refusal and gives 0.
quint8 VerificarPermiso(quint8 permiso, const QString& columna);

/// Opens a new document window (registered as "FrmDocumentos", not modal) for the type in
/// `ParametroDialogo1`, counting it in `DocumentosAbiertos`. False when no document window
/// is registered: nothing opens and nothing is counted.
bool AbrirDocumento();

/// Consults a saved document: the document search ("FrmBuscaDocumento") in mode 45 for the
/// type in `ParametroDialogo1` and `ParametroDialogo2`, then the chosen document in a
/// document window. Leaves `EstadoDialogo` at 42. False when no search window is registered.
bool BuscarDocumento();
