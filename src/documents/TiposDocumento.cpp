/*
 * Holds what sets one document type apart from another: its table, permissions, stock direction
 * and the steps saving it takes. `Tipo` builds each entry partly from its arguments and partly
 * from the key, `CrearTabla` gathers them, and `TiposDocumento` keeps the list for the whole run.
 * The lookups search that list by key, and the small functions at the end give a default for a key
 * it does not hold.
 */
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

using Permisos = clsPermisosDocumentos clsPermisosUsuario::*;

// A key compared in here must be spelled as in `CrearTabla`; a mismatch raises no error and only
// leaves the flag at its other value.
TipoDocumento Tipo(const QString& clave, GrupoDocumento grupo, std::optional<QString> titulo,
                   const QString& registro, Permisos permisos, bool pago, bool almacen,
                   DireccionExistencias dir, RevisionExistencias rev)
{
    TipoDocumento t;
    t.clave = clave;
    t.grupo = grupo;
    t.titulo = std::move(titulo);
    // "venta" gives "documentoventa" and "compra" gives "documentocompra"; the other types share
    // "documento".
    t.tablaDocumento =
        clave == u"venta"_s || clave == u"compra"_s ? u"documento"_s + clave : u"documento"_s;
    t.registroPermiso = registro;
    t.permisos = permisos;
    t.pagoInmediato = pago;
    t.almacen = almacen;
    t.consulta =
        clave == u"fechaentrega"_s ? ConsultaLineas::FechasEntrega : ConsultaLineas::ConPrecios;
    t.direccion = dir;
    t.revision = rev;
    CasosGuardado& casos = t.guardado;
    casos.pagoInmediato = pago;
    // This flag and `existenciasModificado` are set by exclusion, so a new type gets both as true
    // unless it is named here. The other key-based flags start as false.
    casos.existenciasNuevo = clave != u"pedido"_s;
    casos.saldoTotal = clave == u"credito"_s || clave == u"saldofavor"_s;
    casos.existenciasModificado = clave != u"cotizacion"_s && clave != u"factura"_s;
    casos.saldoAFavorModificado = clave == u"venta"_s || clave == u"compra"_s;
    casos.saldoAFavorOrigen = clave == u"devolucion"_s || clave == u"rechazo"_s;
    casos.facturaOrigen = clave == u"factura"_s;
    casos.limpiaOrigen = clave == u"credito"_s;
    casos.pedidoPendiente = clave == u"factura"_s || clave == u"venta"_s;
    casos.notaAcompanante = clave == u"factura"_s;
    return t;
}

QList<TipoDocumento> CrearTabla()
{
    using D = DireccionExistencias;
    using R = RevisionExistencias;
    const auto C = GrupoDocumento::Cliente;
    const auto P = GrupoDocumento::Proveedor;
    using U = clsPermisosUsuario;
    // The two booleans are immediate payment, then warehouse: "venta" passes true, false and
    // "salida" passes false, true. The keys are those `Grupo` lists for each group, in the same
    // order, so a change to one list concerns the other.
    QList<TipoDocumento> tabla{
        Tipo(u"cotizacion"_s, C, u"Cotización"_s, u"Cotizacion"_s, &U::Cotizacion, false, false,
             D::Ninguna, R::Ninguna),
        Tipo(u"pedido"_s, C, u"Pedido"_s, u"Pedido"_s, &U::Pedido, false, false, D::Ninguna,
             R::Ninguna),
        Tipo(u"venta"_s, C, u"Venta"_s, u"Venta"_s, &U::Venta, true, false, D::Sale,
             R::Existencias),
        Tipo(u"factura"_s, C, u"Facturación"_s, u"Factura"_s, &U::Factura, true, false, D::Sale,
             R::Existencias),
        Tipo(u"salida"_s, C, u"Salida de Almacen"_s, u"Salida"_s, &U::Salida, false, true, D::Sale,
             R::Existencias),
        Tipo(u"devolucion"_s, C, u"Recibir Devolución"_s, u"Devolucion"_s, &U::Devolucion, false,
             false, D::Entra, R::Devolucion),
        Tipo(u"credito"_s, C, std::nullopt, u"NotaCredito"_s, &U::NotaCredito, false, false,
             D::Ninguna, R::Existencias),
        Tipo(u"requisicion"_s, P, u"Requisitar Articulos"_s, u"Requisicion"_s, &U::Requisicion,
             false, false, D::Ninguna, R::Ninguna),
        Tipo(u"fechaentrega"_s, P, u"Confirmar Fechas de Entrega"_s, u"Entrega"_s, &U::Entrega,
             false, false, D::Ninguna, R::Existencias),
        Tipo(u"compra"_s, P, u"Registrar la Compra"_s, u"Compra"_s, &U::Compra, true, false,
             D::Entra, R::Ninguna),
        Tipo(u"entrada"_s, P, u"Entrada al Almacen"_s, u"Entrada"_s, &U::Entrada, false, true,
             D::Entra, R::Ninguna),
        Tipo(u"rechazo"_s, P, u"Enviar Devolución"_s, u"Rechazo"_s, &U::Rechazo, false, false,
             D::Sale, R::Existencias),
        Tipo(u"saldofavor"_s, P, std::nullopt, u"SaldoaFavor"_s, &U::SaldoaFavor, false, false,
             D::Ninguna, R::Existencias),
    };
    // Receivable rows open a customer-group window but are no type of the box.
    TipoDocumento cobrar = Tipo(u"cobrar"_s, C, std::nullopt, QString(), nullptr, false, false,
                                D::Ninguna, R::Ninguna);
    // Set after the call because `Tipo` has no argument for it. With no permission member and an
    // empty record name, this type gets 0 from `Derecho` and empty permission columns.
    cobrar.enCaja = false;
    tabla.append(cobrar);
    return tabla;
}

/// The `usuario` column of `accion` on the type's record; empty when the table has none (no
/// document type has a reprint column).
QString Columna(const TipoDocumento& tipo, const QString& accion)
{
    // Without this a type with no record would look up the bare action, such as "Crear", as if it
    // were a column.
    if (tipo.registroPermiso.isEmpty())
        return QString();
    const QString columna = tipo.registroPermiso + accion;
    // "Pedido" and "Crear" make "PedidoCrear", which is returned only if it is a known permission
    // column.
    return clsPermisosUsuario::EsColumnaPermiso(columna) ? columna : QString();
}

} // namespace

QString TipoDocumento::ColumnaCrear() const
{
    return Columna(*this, u"Crear"_s);
}

QString TipoDocumento::ColumnaConsultar() const
{
    return Columna(*this, u"Consultar"_s);
}

QString TipoDocumento::ColumnaModificar() const
{
    return Columna(*this, u"Modificar"_s);
}

QString TipoDocumento::ColumnaCancelar() const
{
    return Columna(*this, u"Cancelar"_s);
}

QString TipoDocumento::ColumnaReimprimir() const
{
    return Columna(*this, u"Reimprimir"_s);
}

// Follows two member pointers: the type's own picks the record inside the user, `accion` picks the
// right inside that record. For "venta" it reads `accion` from `usuario.Venta`. A type with no
// record gives 0.
quint8 TipoDocumento::Derecho(const clsPermisosUsuario& usuario,
                              quint8 clsPermisosDocumentos::*accion) const
{
    return permisos ? (usuario.*permisos).*accion : quint8(0);
}

QString TipoDocumento::TablaEmpresa() const
{
    return Grupo(grupo).tablaEmpresa;
}

const QList<TipoDocumento>& TiposDocumento()
{
    // Built on the first call and never changed afterwards, so references and pointers into it
    // hold for the rest of the run.
    static const QList<TipoDocumento> tabla = CrearTabla();
    return tabla;
}

// The match is exact, so "Venta" does not find "venta". The pointer belongs to the table and must
// not be deleted; an unknown key gives null.
const TipoDocumento* BuscarTipoDocumento(const QString& clave)
{
    for (const TipoDocumento& tipo : TiposDocumento()) {
        if (tipo.clave.compare(clave, Qt::CaseSensitive) == 0)
            return &tipo;
    }
    return nullptr;
}

const GrupoPartes& Grupo(GrupoDocumento grupo)
{
    static const GrupoPartes cliente{GrupoDocumento::Cliente,
                                     u"cliente"_s,
                                     u"CondPago"_s,
                                     u"Ult_compra"_s,
                                     {u"cotizacion"_s, u"pedido"_s, u"venta"_s, u"factura"_s,
                                      u"salida"_s, u"devolucion"_s, u"credito"_s},
                                     u"credito"_s};
    static const GrupoPartes proveedor{GrupoDocumento::Proveedor,
                                       u"proveedor"_s,
                                       u"Cond_pago_proveedor"_s,
                                       u"Ult_compra_proveedor"_s,
                                       {u"requisicion"_s, u"fechaentrega"_s, u"compra"_s,
                                        u"entrada"_s, u"rechazo"_s, u"saldofavor"_s},
                                       u"saldofavor"_s};
    // Any group other than `Cliente` gets the supplier's parts, so a third group would need its
    // own branch here.
    return grupo == GrupoDocumento::Cliente ? cliente : proveedor;
}

// An unknown key gets "documento", the table most types use, so the result does not show whether
// the type exists.
QString TablaDocumentoDe(const QString& clave)
{
    const TipoDocumento* tipo = BuscarTipoDocumento(clave);
    return tipo ? tipo->tablaDocumento : u"documento"_s;
}

// True for "venta", "factura" and "compra"; an unknown key gives false.
bool EsPagoInmediato(const QString& clave)
{
    const TipoDocumento* tipo = BuscarTipoDocumento(clave);
    return tipo && tipo->pagoInmediato;
}

// True for "salida" and "entrada"; an unknown key gives false.
bool EsAlmacen(const QString& clave)
{
    const TipoDocumento* tipo = BuscarTipoDocumento(clave);
    return tipo && tipo->almacen;
}
