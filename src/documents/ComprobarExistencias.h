#pragma once

#include <QString>

#include "documents/Documento.h"

class Conexion;

/// The last checks before saving: a document that takes stock must not take more than the
/// user's counter allows, and a return made from a sale must not give back more than was
/// sold. Asks and tells through `MsgBox`; true when the document passes. A query that
/// fails refuses.
/// `modo` is the user's stock mode (0 "Existencias", 1 "Verificador", any other "Ambos"),
/// `comprobar` the `dato` value `ComprobarExistencias` (empty when the key is missing).
bool ComprobarExistencias(Conexion& conexion, const Documento& documento, quint8 modo,
                          const QString& comprobar);

/// Cuts the lines of set `folioTabla` to the stock the check allows under stock mode `modo`
/// (per product, in line order: the counter plus what the lines already hold), never cutting
/// service lines; recomputes every `Importe` and deletes the lines left at 0 or less.
/// `cambiado` tells whether any line changed. One unit of work; false when it failed and
/// nothing changed.
bool AjustarAExistencias(Conexion& conexion, const QString& folioTabla, quint8 modo,
                         bool& cambiado);

/// The applied quantities a new document of type `tipo` keeps from the saved lines of its
/// source of type `tipoOrigen`: when both move stock the same way the source already moved
/// it, so each line keeps what it holds (never more than its quantity); otherwise every line
/// of `folioTabla` starts unapplied. One unit of work; false when it failed.
bool TomarAplicadosDeOrigen(Conexion& conexion, const QString& folioTabla,
                            const QString& tipoOrigen, const QString& tipo);
