#include "core/clsPermisosUsuario.h"

using namespace Qt::StringLiterals;

const QStringList& clsPermisosUsuario::ColumnasPermisos()
{
    static const QStringList columnas = [] {
        QStringList c{u"Configuraciones"_s, u"Costos"_s, u"ModificarTablas"_s, u"Existencias"_s,
                      u"Reportes"_s, u"ModificarPermisos"_s, u"AdministrarFolios"_s};
        const QStringList cuatro{u"Crear"_s, u"Consultar"_s, u"Modificar"_s, u"Cancelar"_s};
        const QStringList catalogo{u"Crear"_s, u"Consultar"_s, u"Modificar"_s, u"Eliminar"_s};
        const auto agregar = [&c](const QStringList& registros, const QStringList& banderas) {
            for (const QString& registro : registros)
                for (const QString& bandera : banderas)
                    c.append(registro + bandera);
        };
        agregar({u"Cotizacion"_s, u"Pedido"_s, u"Venta"_s, u"Factura"_s, u"Salida"_s,
                 u"Devolucion"_s, u"NotaCredito"_s},
                cuatro);
        c << u"SaldoExcedente"_s << u"NotaPendiente"_s << u"NotaVencida"_s
          << u"DevolucionVencida"_s << u"RangoPrecios"_s << u"CambiarPrecio"_s
          << u"ModificarDescuentos"_s;
        agregar({u"Requisicion"_s, u"Entrega"_s, u"Compra"_s, u"Entrada"_s, u"Rechazo"_s,
                 u"SaldoaFavor"_s, u"Cobro"_s, u"Pago"_s},
                cuatro);
        c << u"CorteCajaCrear"_s << u"CorteCajaConsultar"_s << u"CorteCajaReimprimir"_s;
        agregar({u"Producto"_s, u"Cliente"_s, u"Proveedor"_s, u"Grupo"_s, u"Condicion"_s},
                catalogo);
        return c;
    }();
    return columnas;
}
