#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include "documents/BloqueoProductos.h"
#include "documents/modActualizar_existencias_agrupacion.h"

class Conexion;

/// Commits the lines of a document being saved: stock, warehouse columns, saved lines, capture
/// clean-up, serial and customs numbers, purchase costs and prices. It runs inside the save's
/// unit of work (`EjecutarEnTransaccion`), so it asks and shows nothing and may run again
/// from the start; the first statement that fails makes the call give false.
class modDocumentoProductos
{
public:
    /// `existencias`: the user's stock mode (0 "Existencias", 1 "Verificador", else "Ambos");
    /// `decMoneda`: the decimals amounts are rounded to.
    modDocumentoProductos(Conexion& conexion, quint8 existencias, quint8 decMoneda);

    /// `almacen` is the two-digit warehouse number of `salida` and `entrada`; `regIeps` the
    /// party's IEPS regime ("NA": none).
    bool AplicarLineasDocumento(const QString& folio, const QString& tipo,
                                quint8 aplicarExistencias, bool preciosConImpuestos,
                                const QString& folioTabla, const QString& almacen,
                                const QString& regIeps);

    /// The part of `AplicarLineasDocumento` that needs no folio of a new document: the products
    /// locked in key order, the stock moved, and a purchase's costs and prices. `folio` names
    /// the saved lines whose stock is taken back first; empty for a new document, which has
    /// none.
    bool AplicarExistencias(const QString& folio, const QString& tipo, quint8 aplicarExistencias,
                            bool preciosConImpuestos, const QString& folioTabla,
                            const QString& almacen, const QString& regIeps);
    /// The other part: the lines stored under `folio` and their serial and customs numbers.
    /// `nuevo`: no saved lines of that folio to replace; `conCapturas`: the set has serial or
    /// customs capture rows (without them, and new, there is nothing to number).
    bool GuardarLineasDocumento(const QString& folio, const QString& tipo,
                                const QString& folioTabla, bool nuevo, bool conCapturas);

    /// Whether the working set has serial or customs capture rows; nothing on failure.
    std::optional<bool> TieneCapturas(const QString& folioTabla);

    /// Applies the working lines with `signo` ("+" or "-").
    bool SumarExistencias(const QString& folioTabla, const QString& almacen, const QString& signo,
                          const QString& tipo);
    /// Takes back with `signo` what the saved lines of (folio, type) applied.
    bool RevertirExistencias(const QString& folioTabla, const QString& almacen,
                             const QString& signo, const QString& tipo, const QString& folio);

private:
    struct CompraProducto;

    bool Correr(const QString& sql, const QVariantList& valores);
    /// The warehouse column of `almacen` for warehouse documents (empty for other types), or
    /// false when the number names no warehouse of `dato`.
    bool ColumnaAlmacen(const QString& tipo, const QString& almacen, QString& columna);
    /// Locks the products of the working set and of the saved lines of (folio, tipo).
    bool BloquearProductos(const QString& folioTabla, const QString& folio, const QString& tipo);
    bool GuardarLineas(const QString& folio, const QString& tipo, const QString& folioTabla,
                       bool nuevo);
    bool LimpiarCaptura(const QString& folioTabla);
    bool EmitirSeries(const QString& folio, const QString& tipo, const QString& folioTabla);
    bool RecibirSeries(const QString& folio, const QString& tipo, const QString& folioTabla);
    bool RecibirNumeros(const QString& tabla, const QString& captura, const QString& columna,
                        const QString& folio, const QString& tipo, const QString& folioTabla);
    bool ProductosCompra(const QString& folioTabla, const QHash<QString, double>& aplicadosAntes,
                         QList<CompraProducto>& productos);
    bool CostosCompra(const QList<CompraProducto>& productos, bool preciosConImpuestos,
                      const QString& regIeps);
    bool PreciosCompra(const QList<CompraProducto>& productos, bool preciosConImpuestos,
                       const QString& regIeps);
    /// The unit cost of `precio` as SQL, its values appended to `valores`.
    QString CostoUnitario(double precio, bool preciosConImpuestos, const QString& regIeps,
                          QVariantList& valores) const;
    QString Redondeo(const QString& expresion) const;
    /// The `dato` value of `clave`, empty when the key is missing; nothing on failure.
    std::optional<QString> Dato(const QString& clave);

    Conexion& m_conexion;
    quint8 m_existencias;
    quint8 m_decMoneda;
    modActualizar_existencias_agrupacion m_agrupacion;
    /// Reads what the working lines have not applied yet and marks them applied.
    bool LeerPorAplicar(const QString& folioTabla);
    /// "column IN (the locked products)", or TRUE before they are locked.
    QString EnBloqueados(const QString& columna) const;
    QVariantList ValoresBloqueados() const;
    bool ConAgrupaciones() const { return !m_bloqueados || m_bloqueados->agrupan; }

    /// The products locked for this unit of work; until then every statement may touch any.
    std::optional<ProductosBloqueados> m_bloqueados;
    /// What `LeerPorAplicar` read, until the stock statements use it.
    std::optional<LineasAgrupacion> m_porAplicar;
};
