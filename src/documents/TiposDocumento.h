#pragma once

#include <optional>

#include <QString>
#include <QStringList>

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

/// What a document type key decides.
struct TipoDocumento
{
    QString clave;
    GrupoDocumento grupo = GrupoDocumento::Cliente;
    std::optional<QString> titulo; // none: the caption stays as it is
    QString tablaDocumento;
    QString registroPermiso; // record of the user's permissions; empty: no rights
    bool pagoInmediato = false;
    bool almacen = false;
    ConsultaLineas consulta = ConsultaLineas::ConPrecios;
    DireccionExistencias direccion = DireccionExistencias::Ninguna;
    RevisionExistencias revision = RevisionExistencias::Ninguna;
    bool enCaja = true; // listed in the type box

    /// "CotizacionCrear" and the like; empty when the type has no rights.
    QString ColumnaCrear() const;
    QString ColumnaModificar() const;
    QString ColumnaCancelar() const;
};

/// What the party group decides.
struct GrupoPartes
{
    GrupoDocumento grupo;
    QString tablaEmpresa;
    QString campoCondicion;
    QString ordenLista;
    QStringList entradasCaja;
};

/// The type of `clave`, compared exactly and with case; nothing for an unknown key.
const TipoDocumento* BuscarTipoDocumento(const QString& clave);
/// Every type, in the order of the type boxes, `cobrar` last.
const QList<TipoDocumento>& TiposDocumento();
const GrupoPartes& Grupo(GrupoDocumento grupo);
/// The header table of `clave`: "documento" for every key but `venta` and `compra`.
QString TablaDocumentoDe(const QString& clave);
