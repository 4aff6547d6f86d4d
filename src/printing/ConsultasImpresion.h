#pragma once

#include <QString>

class Conexion;
class ConjuntoDatos;

/// Whether `persona` is a party table a document is made for ("cliente", "proveedor") and
/// `tabla` a document header table, compared exactly: both are built into the statements.
bool PartesDeDocumentoValidas(const QString& persona, const QString& tabla);

/// The header of document `folio` of type `formulario` under the field names a print format
/// prints (one row per document line, all alike; none when it is missing). `persona` and
/// `tabla` must have passed `PartesDeDocumentoValidas`. `Articulos`, `Efectivo` and `Cambio`
/// come from the program: the given article count, the cash handed over and the change.
bool AbrirEncabezadoImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                              const QString& folio, const QString& persona, const QString& tabla,
                              const QString& articulos);

/// The lines of document `folio` of type `formulario` under the field names a print format's
/// body prints, descriptions cut to `anchoDescripcion` characters.
bool AbrirLineasImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                          const QString& folio, int anchoDescripcion);
