#pragma once

#include <QString>
#include <QVariantList>

struct ProductosBloqueados;

class Conexion;

/// Document lines whose groupings move, as a subquery giving one row per product code
/// (`Codigo`) with the quantity its grouping moves by in the same operation (`Cantidades`).
struct LineasAgrupacion
{
    QString subconsulta;
    QVariantList valores;

    /// The working set's lines, by what is not yet applied (`Cantidad` - `Actualizados`).
    static LineasAgrupacion PorAplicar(const QString& folioTabla);
    /// Rows (code, quantity) already read, as a subquery of constants.
    static LineasAgrupacion Constantes(const QList<QVariantList>& filas);
    /// Per product of the saved lines of (folio, type): their applied quantity minus the
    /// set's quantity of that product, the part a re-save takes back.
    static LineasAgrupacion Diferencia(const QString& folioTabla, const QString& folio,
                                       const QString& tipo);
    /// The saved lines of (folio, type), by their applied quantity (cancelling).
    static LineasAgrupacion Aplicadas(const QString& folio, const QString& tipo);
};

/// "+" or "-": the only signs a stock statement may be built with.
bool SignoValido(const QString& signo);

/// Keeps the stock of grouping elements in step with the groupings that documents move.
/// Runs inside the caller's unit of work: it asks and shows nothing; every statement's
/// failure makes the call give false.
class modActualizar_existencias_agrupacion
{
public:
    /// `existencias`: the user's stock mode; elements move only in mode 0.
    modActualizar_existencias_agrupacion(Conexion& conexion, quint8 existencias);

    /// Moves each element that is not a service by sign x units / per-group x the line's
    /// quantity, several lines of a grouping adding up. Rows with a per-group of 0 are
    /// skipped: they define no ratio. With `bloqueados`, only those products are touched.
    bool ActualizarExistenciasElementos(const LineasAgrupacion& lineas, const QString& signo,
                                        const ProductosBloqueados* bloqueados = nullptr);

    /// Reads the grouping's elements; a quantity not above 0 changes nothing. A grouping with
    /// elements and a larger quantity gives false: that movement is not built.
    bool MoverExistenciasAgrupacion(quint8 modo, const QString& codigo, double cantidad);

private:
    Conexion& m_conexion;
    quint8 m_existencias;
};
