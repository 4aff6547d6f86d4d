#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"

class Conexion;

/// One row of `proveedor`; fields carry the column names, in table order (a supplier is
/// inserted by position: fax, tax id and telephone follow the payment condition).
struct DatosProveedor
{
    QString Codigo_proveedor;
    QString Nombre_proveedor;
    QString Calle_proveedor;
    qlonglong Num_proveedor = 0;
    qlonglong Cp_proveedor = 0;
    QString Ciudad_proveedor;
    QString Estado_proveedor;
    QString Cond_pago_proveedor;
    QString Fax_proveedor;
    QString Rfc_proveedor;
    QString Telefono_proveedor;
    QString Agente_proveedor;
    double Ejercido_proveedor = 0;
    double Credito_proveedor = 0;
    QDate Ult_compra_proveedor; // invalid: NULL
    QString Email;
};

inline constexpr int NumeroColumnasProveedor = 16;
/// The columns of `proveedor` in table order.
const QStringList& ColumnasProveedor();

/// The statistics document posting and payments keep current: written only when edited.
struct EstadisticasProveedor
{
    bool Ejercido_proveedor = false;
    bool Ult_compra_proveedor = false;
};

/// The statements on `proveedor`, as `Clientes` has them on `cliente`.
class Proveedores
{
public:
    explicit Proveedores(Conexion& conexion);

    /// Code lookup: whether a supplier has the code `codigo`; nothing when it failed.
    std::optional<bool> ExisteCodigo(const QString& codigo);
    /// Full lookup: the supplier `codigo`; an empty optional inside when there is none.
    std::optional<std::optional<DatosProveedor>> Cargar(const QString& codigo);

    /// Inserts `datos` with its 16 values by position; a text its column cannot hold is
    /// refused first, nothing written.
    ResultadoTransaccion Insertar(const DatosProveedor& datos);
    /// Writes `datos` over the supplier stored as `codigoGuardado` (its code may change),
    /// the statistics only where `editadas` says so. Other rows keep the old code. Fails,
    /// with `NoExistia`, when the supplier is no longer stored.
    ResultadoTransaccion Modificar(const DatosProveedor& datos, const QString& codigoGuardado,
                                   const EstadisticasProveedor& editadas);
    /// Deletes the supplier; fails, with `NoExistia`, when none had the code.
    ResultadoTransaccion Eliminar(const QString& codigo);
    /// The last `Modificar` or `Eliminar` found no supplier under its code.
    bool NoExistia() const { return m_noExistia; }
    /// The column whose value the last `Insertar` or `Modificar` refused before writing, as
    /// `Clientes` has it; empty when none was.
    const QString& ColumnaRechazada() const { return m_rechazado; }

    static DatosProveedor Leer(const ConjuntoDatos& rs);

private:
    bool Ejecutar(const QString& sql, const QVariantList& valores);

    Conexion& m_conexion;
    ConjuntoDatos m_rs;
    bool m_noExistia = false;
    QString m_rechazado;
};
