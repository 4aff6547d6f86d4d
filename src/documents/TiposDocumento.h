#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "core/clsPermisosUsuario.h"

/// The two kinds of party a document is made for.
enum class GrupoDocumento
{
    Cliente,
    Proveedor,
};

/// Which lines query binds the grid.
enum class ConsultaLineas
{
    ConPrecios,
    FechasEntrega,
};

/// How saving moves stock: sign of taking back the previous save and of applying the lines.
enum class DireccionExistencias
{
    Ninguna,
    Entra, // take back "-", apply "+"
    Sale,  // take back "+", apply "-"
};

/// The check before saving that guards stock.
enum class RevisionExistencias
{
    Ninguna,
    Devolucion, // only when the return has a source document
    Existencias,
};

/// What the save does by type in each of its cases: a new document (from a source or from
/// nothing) and a saved one saved again.
struct CasosGuardado
{
    /// A new document records the amount paid at once (unless its source was paid).
    bool pagoInmediato = false;
    /// A new document's lines move stock (with the "Actualizar Inventario" box).
    bool existenciasNuevo = true;
    /// A new document made from nothing starts owing its whole total.
    bool saldoTotal = false;
    /// A saved document's modified lines move stock; else they are stored without.
    bool existenciasModificado = true;
    /// A saved document ends with the credit-balance check.
    bool saldoAFavorModificado = false;
    /// A new document made from a source ends with the credit-balance offer.
    bool saldoAFavorOrigen = false;
    /// Made from a source, it locks its sources first and marks them invoiced, and a list
    /// of picked notes gives it a control number of its own.
    bool facturaOrigen = false;
    /// Made from a source, it clears the state of the source type's documents of its number.
    bool limpiaOrigen = false;
    /// Made from an order, what it leaves undelivered may stay on a new order.
    bool pedidoPendiente = false;
    /// Made from nothing, it carries the stock and leaves a paid sale note beside it.
    bool notaAcompanante = false;
};

/// What a document type key decides.
struct TipoDocumento
{
    QString clave;
    GrupoDocumento grupo = GrupoDocumento::Cliente;
    std::optional<QString> titulo; // none: the caption stays as it is
    QString tablaDocumento;
    QString registroPermiso; // record of the user's permissions; empty: no rights
    /// The same record as a member of the user's permissions; none: no rights.
    clsPermisosDocumentos clsPermisosUsuario::*permisos = nullptr;
    bool pagoInmediato = false; // the "Pago Inmediato" box
    bool almacen = false;       // a warehouse document: the warehouse box, stock per warehouse
    ConsultaLineas consulta = ConsultaLineas::ConPrecios;
    DireccionExistencias direccion = DireccionExistencias::Ninguna;
    RevisionExistencias revision = RevisionExistencias::Ninguna;
    CasosGuardado guardado;
    bool enCaja = true; // listed in the type box

    /// "CotizacionCrear" and the like; empty when the type has no rights or the table no such
    /// column.
    QString ColumnaCrear() const;
    QString ColumnaConsultar() const;
    QString ColumnaModificar() const;
    QString ColumnaCancelar() const;
    QString ColumnaReimprimir() const;
    /// The flag `accion` (`&clsPermisosDocumentos::Cancelar`, ...) of the type's record in
    /// `usuario`; 0 when the type has no rights.
    quint8 Derecho(const clsPermisosUsuario& usuario, quint8 clsPermisosDocumentos::*accion) const;
    /// "cliente" or "proveedor".
    QString TablaEmpresa() const;
};

/// What the party group decides.
struct GrupoPartes
{
    GrupoDocumento grupo;
    QString tablaEmpresa;
    QString campoCondicion;
    QString ordenLista;
    QStringList entradasCaja;
    /// The note a credit balance or an overpayment of the group becomes.
    QString notaSaldo;
};

/// The type of `clave`, compared exactly and with case; nothing for an unknown key.
const TipoDocumento* BuscarTipoDocumento(const QString& clave);
/// Every type, in the order of the type boxes, `cobrar` last.
const QList<TipoDocumento>& TiposDocumento();
const GrupoPartes& Grupo(GrupoDocumento grupo);
/// The header table of `clave`: "documento" for every key but `venta` and `compra`.
QString TablaDocumentoDe(const QString& clave);
/// Whether `clave` names a type of the "Pago Inmediato" box (`venta`, `factura`, `compra`).
bool EsPagoInmediato(const QString& clave);
/// Whether `clave` names a warehouse document (`salida`, `entrada`).
bool EsAlmacen(const QString& clave);
