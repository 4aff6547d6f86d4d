#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/clsPermisosDocumentos.h"

class clsPermisosUsuario;

/// One permission column of `usuario` and the member of the record that holds it.
struct ColumnaPermiso
{
    enum class Tipo
    {
        Bandera,          // 0 or 1, a check box
        TresEstados,      // 0, 1 or 2, a choice of three
        CampoSubregistro, // a flag of one of the `clsPermisosDocumentos` records
    };

    QString nombre;
    int orden = 0; // position in `usuario`, counting from 1 (`Usuario` is 1)
    Tipo tipo = Tipo::Bandera;
    quint8 clsPermisosUsuario::*directo = nullptr;
    clsPermisosDocumentos clsPermisosUsuario::*registro = nullptr;
    quint8 clsPermisosDocumentos::*bandera = nullptr;

    quint8& Valor(clsPermisosUsuario& permisos) const;
    quint8 Valor(const clsPermisosUsuario& permisos) const;
};

/// The permission record of a user: the `usuario` row without the password. Members keep the
/// names of the columns they come from; a flag of a sub-record comes from the column named by
/// the sub-record and the flag (`FacturaCrear` is `Factura.Crear`). Any value but 0 grants.
class clsPermisosUsuario
{
public:
    QString Usuario;
    QString Nombre;

    quint8 Configuraciones = 0;
    quint8 Costos = 0;
    quint8 ModificarTablas = 0;
    quint8 Existencias = 0;
    quint8 Reportes = 0;
    quint8 ModificarPermisos = 0;
    quint8 AdministrarFolios = 0;

    clsPermisosDocumentos Cotizacion;
    clsPermisosDocumentos Pedido;
    clsPermisosDocumentos Venta;
    clsPermisosDocumentos Factura;
    clsPermisosDocumentos Salida;
    clsPermisosDocumentos Devolucion;
    clsPermisosDocumentos NotaCredito;

    quint8 SaldoExcedente = 0;
    quint8 NotaPendiente = 0;
    quint8 NotaVencida = 0;
    quint8 DevolucionVencida = 0;
    quint8 RangoPrecios = 0;
    quint8 CambiarPrecio = 0;
    quint8 ModificarDescuentos = 0;

    clsPermisosDocumentos Requisicion;
    clsPermisosDocumentos Entrega;
    clsPermisosDocumentos Compra;
    clsPermisosDocumentos Entrada;
    clsPermisosDocumentos Rechazo;
    clsPermisosDocumentos SaldoaFavor;
    clsPermisosDocumentos Cobro;
    clsPermisosDocumentos Pago;
    clsPermisosDocumentos CorteCaja;
    clsPermisosDocumentos Producto;
    clsPermisosDocumentos Cliente;
    clsPermisosDocumentos Proveedor;
    clsPermisosDocumentos Grupo;
    clsPermisosDocumentos Condicion;

    /// Loads the `usuario` row named `UsuarioElegido` (letter case aside) through the shared
    /// executor. False when there is no such row, the statement failed, or a name is NULL or
    /// a permission NULL or outside 0 to 255; the record is then left exactly as it was.
    [[nodiscard]] bool ObtenerPermisos(const QString& UsuarioElegido);

    /// Writes the 97 permissions into the row named `UsuarioElegido` (which need not be this
    /// record's own user). False only when the statement failed; a name without a row
    /// changes nothing and is not a failure.
    bool GuardarPermisos(const QString& UsuarioElegido) const;

    /// The 97 permission columns in table order (`usuario` columns 4 to 100).
    static const QList<ColumnaPermiso>& TablaPermisos();
    /// Their names, in the same order.
    static const QStringList& ColumnasPermisos();
    /// True when `columna` is exactly one of the 97 names: only such a name may be spliced
    /// into a statement.
    static bool EsColumnaPermiso(const QString& columna);
};
