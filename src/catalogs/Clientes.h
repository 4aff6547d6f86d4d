#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"

class Conexion;

/// One row of `cliente`; fields carry the column names, in table order (a customer is
/// inserted by position).
struct DatosCliente
{
    QString Codigo_cliente;
    QString Nombre_cliente;
    QString Calle;
    QString Cp; // written as a whole number (`CpDeCampo`)
    QString Ciudad;
    QString Estado;
    QString Vendedor;
    QString Ruta;
    double Record = 0;
    QString Rfc;
    QString Telefono;
    QDate Ult_compra; // invalid: NULL
    double Ejercido = 0;
    double Credito = 0;
    QString CondPago;
    int Actividad = -1; // -1 none chosen, 0 "Suspendido", 1 "Activo"
    QString Observaciones;
    QString Delegacion;
    QString Colonia;
    QString EntreCalles;
    QString RegIeps;
    QString Email;
    double Puntos = 0;
    double Aumento = 0;
    double Ventas = 0;
    QString FormaPago;
    QString NumeroCuenta;
};

inline constexpr int NumeroColumnasCliente = 27;
/// The columns of `cliente` in table order.
const QStringList& ColumnasCliente();

/// The statistics other stations keep current (sales, collections): the change statement
/// writes one only when its field was edited since the record was shown, so a sale saved
/// meanwhile is not overwritten.
struct EstadisticasCliente
{
    bool Ejercido = false;
    bool Puntos = false;
    bool Ult_compra = false;
};

// The values of the customer fields, from and to the texts the window shows.

/// A whole number typed in a field, a half going to the even neighbour ("13.5" gives 14);
/// 0 for an empty text or one that is not a number.
qlonglong EnteroDeCampo(const QString& texto);
/// `Cp` as stored: "01000" gives "1000", "" gives "0".
QString CpDeCampo(const QString& texto);
/// An amount or percentage typed in a field (groups and "$" accepted); 0 when empty or not a
/// number.
double NumeroDeCampo(const QString& texto);
/// `Record`, `Ejercido`, `Credito` and `Puntos` as shown: `DecMoneda` decimals, grouped.
QString TextoImporte(double valor);
/// `Aumento` and `Ventas` as shown: `DecPorc` decimals.
QString TextoPorcentaje(double valor);
/// `Ult_compra` as the catalogue writes a picker's date: "YYYY/MM/DD".
QString TextoFechaCompra(const QDate& fecha);
/// The entries of the status list; `Actividad` is the position of the one chosen.
const QStringList& EntradasActividad();
/// The eleven entries of the payment-form list, in their order.
const QStringList& FormasPago();

/// What the display lookup found: the customer and the picture of its `fotocliente` row.
struct FichaCliente
{
    DatosCliente datos;
    std::optional<QByteArray> imagen; // no picture row: nothing; a row without picture: empty
};

/// The statements on `cliente`. Lookups give nothing when the query failed; every write is a
/// unit of work and says how it ended (a code in use: `error.EsLlaveDuplicada()`).
class Clientes
{
public:
    explicit Clientes(Conexion& conexion);

    /// Code lookup: whether a customer has the code `codigo`.
    std::optional<bool> ExisteCodigo(const QString& codigo);
    /// Name probe: whether a customer's name contains `nombre` (blanks around it removed)
    /// anywhere, as plain text; an empty name matches every customer.
    std::optional<bool> NombreContenido(const QString& nombre);
    /// Full lookup: the customer `codigo`; an empty optional inside when there is none.
    std::optional<std::optional<DatosCliente>> Cargar(const QString& codigo);
    /// Display lookup: the customer `codigo` with its picture row.
    std::optional<std::optional<FichaCliente>> CargarFicha(const QString& codigo);

    /// Inserts `datos` with its 27 values by position. Every text is first checked against its
    /// column: one that does not fit is refused, nothing written (see `ColumnaRechazada`).
    ResultadoTransaccion Insertar(const DatosCliente& datos);
    /// Writes `datos` over the customer stored as `codigoGuardado` (its code may change): the
    /// statistics only where `editadas` says so. A new code takes the customer's picture row
    /// and fingerprints along; documents keep the old one. Fails, with `NoExistia`, when the
    /// customer is no longer stored.
    ResultadoTransaccion Modificar(const DatosCliente& datos, const QString& codigoGuardado,
                                   const EstadisticasCliente& editadas);
    /// Deletes the customer with its picture row and fingerprints, all or nothing, so a
    /// customer created later under the freed code inherits neither. Fails, with `NoExistia`,
    /// when no customer had the code.
    ResultadoTransaccion Eliminar(const QString& codigo);
    /// The last `Modificar` or `Eliminar` found no customer under its code.
    bool NoExistia() const { return m_noExistia; }
    /// The column whose value the last `Insertar` or `Modificar` refused before writing
    /// (`error.EsValorRechazado()`, the message naming the field and its limit); empty when
    /// none was.
    const QString& ColumnaRechazada() const { return m_rechazado; }

    static DatosCliente Leer(const ConjuntoDatos& rs);

private:
    bool Ejecutar(const QString& sql, const QVariantList& valores);
    std::optional<bool> HayFilas(const QString& sql, const QVariantList& valores);

    Conexion& m_conexion;
    ConjuntoDatos m_rs;
    bool m_noExistia = false;
    QString m_rechazado;
};
