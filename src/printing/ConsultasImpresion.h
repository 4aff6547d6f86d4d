#pragma once

#include <QString>

class Conexion;
class ConjuntoDatos;

/// Whether `persona` is a party table a document is made for ("cliente", "proveedor") and
/// `tabla` a document header table, compared exactly: both are built into the statements.
bool PartesDeDocumentoValidas(const QString& persona, const QString& tabla);

/// Whether `condicion` is the payment-condition column of party table `persona`, compared
/// exactly: it is built into the statement.
bool CondicionDeEmpresaValida(const QString& persona, const QString& condicion);

/// The header of document `folio` of type `formulario` under the field names a print format
/// prints (one row per document line, all alike; none when it is missing). `persona` and
/// `tabla` must have passed `PartesDeDocumentoValidas`. `Articulos`, `Efectivo` and `Cambio`
/// come from the program: the given article count, the cash handed over and the change.
/// A document window's printout names its party's condition column in `condicionEmpresa`
/// (it must have passed `CondicionDeEmpresaValida`): `CondicionPago` is then the party's
/// current condition, and the delivery telephone, seller, route, payment form and account are
/// offered too.
bool AbrirEncabezadoImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                              const QString& folio, const QString& persona, const QString& tabla,
                              const QString& articulos, const QString& condicionEmpresa = {});

/// The lines of document `folio` of type `formulario` under the field names a print format's
/// body prints, descriptions cut to `anchoDescripcion` characters.
bool AbrirLineasImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                          const QString& folio, int anchoDescripcion);
