/*
 * Pins the table of document types and the document state strings to literal expected values. Some
 * tests walk the whole table and check rules that must hold for each type, while others look types
 * up by key and compare titles, permission columns, stock direction and header table. The
 * permission test also links the table to the user record, by setting one column at a time and
 * reading the rights back through the type. No database is used, so a failure points at the tables
 * or the string helpers themselves.
 */
#include <gtest/gtest.h>

#include "core/clsPermisosUsuario.h"
#include "documents/EstadoDocumento.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

// Sales and purchases have header tables of their own and the other types share `documento`. The
// field of the type and the lookup by key are both checked, because they have to agree on where a
// document is stored.
TEST(TiposDocumentoTest, TablaDeEncabezadoPorClave)
{
    for (const TipoDocumento& tipo : TiposDocumento()) {
        SCOPED_TRACE(tipo.clave);
        const QString esperada = tipo.clave == u"venta"_s ? u"documentoventa"_s
            : tipo.clave == u"compra"_s                   ? u"documentocompra"_s
                                                          : u"documento"_s;
        EXPECT_EQ(tipo.tablaDocumento, esperada);
        EXPECT_EQ(TablaDocumentoDe(tipo.clave), esperada);
    }
    // The count makes an added or removed type fail here, even if its header table is right. It is
    // the 13 types listed in the permission test below plus `cobrar`.
    EXPECT_EQ(TiposDocumento().size(), 14);
}

// Lookup by key is exact: other capitals, a trailing space or an empty key give a null pointer,
// not a near match. Callers therefore have to test the result before using it.
TEST(TiposDocumentoTest, ClaveExactaConMayusculas)
{
    EXPECT_NE(BuscarTipoDocumento(u"venta"_s), nullptr);
    for (const QString& clave : {u"Venta"_s, u"VENTA"_s, u"venta "_s, u""_s, u"Cobrar"_s}) {
        SCOPED_TRACE(clave);
        EXPECT_EQ(BuscarTipoDocumento(clave), nullptr);
    }
}

TEST(TiposDocumentoTest, GruposYCajas)
{
    const GrupoPartes& proveedor = Grupo(GrupoDocumento::Proveedor);
    EXPECT_EQ(proveedor.tablaEmpresa, u"proveedor"_s);
    EXPECT_EQ(proveedor.campoCondicion, u"Cond_pago_proveedor"_s);
    EXPECT_EQ(proveedor.ordenLista, u"Ult_compra_proveedor"_s);
    const GrupoPartes& cliente = Grupo(GrupoDocumento::Cliente);
    EXPECT_EQ(cliente.tablaEmpresa, u"cliente"_s);
    EXPECT_EQ(cliente.campoCondicion, u"CondPago"_s);

    // Every key of a type box belongs to that group, and only `cobrar` is in no box.
    for (const TipoDocumento& tipo : TiposDocumento()) {
        SCOPED_TRACE(tipo.clave);
        // This works in both directions: a type with enCaja set must be listed in its group's box,
        // and one without it must be absent from that box.
        EXPECT_EQ(Grupo(tipo.grupo).entradasCaja.contains(tipo.clave), tipo.enCaja);
    }
    const TipoDocumento* cobrar = BuscarTipoDocumento(u"cobrar"_s);
    ASSERT_NE(cobrar, nullptr);
    EXPECT_EQ(cobrar->grupo, GrupoDocumento::Cliente);
    // `cobrar` has no title at all, which is different from an empty title, and its create column
    // is empty, so no right to create it can be looked up.
    EXPECT_FALSE(cobrar->titulo.has_value());
    EXPECT_TRUE(cobrar->ColumnaCrear().isEmpty());
}

// Direction and review are independent settings, so both are spelled out per type. `credito` moves
// no stock and still has the Existencias review, while `compra` brings stock in and has no review.
TEST(TiposDocumentoTest, DecisionesPorTipo)
{
    struct Caso
    {
        QString clave;
        std::optional<QString> titulo;
        QString crear;
        bool pago;
        bool almacen;
        DireccionExistencias direccion;
        RevisionExistencias revision;
    };
    using D = DireccionExistencias;
    using R = RevisionExistencias;
    const Caso casos[] = {
        {u"cotizacion"_s, u"Cotización"_s, u"CotizacionCrear"_s, false, false, D::Ninguna,
         R::Ninguna},
        {u"venta"_s, u"Venta"_s, u"VentaCrear"_s, true, false, D::Sale, R::Existencias},
        {u"salida"_s, u"Salida de Almacen"_s, u"SalidaCrear"_s, false, true, D::Sale,
         R::Existencias},
        {u"devolucion"_s, u"Recibir Devolución"_s, u"DevolucionCrear"_s, false, false, D::Entra,
         R::Devolucion},
        {u"credito"_s, std::nullopt, u"NotaCreditoCrear"_s, false, false, D::Ninguna,
         R::Existencias},
        {u"fechaentrega"_s, u"Confirmar Fechas de Entrega"_s, u"EntregaCrear"_s, false, false,
         D::Ninguna, R::Existencias},
        {u"compra"_s, u"Registrar la Compra"_s, u"CompraCrear"_s, true, false, D::Entra,
         R::Ninguna},
        {u"entrada"_s, u"Entrada al Almacen"_s, u"EntradaCrear"_s, false, true, D::Entra,
         R::Ninguna},
        {u"rechazo"_s, u"Enviar Devolución"_s, u"RechazoCrear"_s, false, false, D::Sale,
         R::Existencias},
        {u"saldofavor"_s, std::nullopt, u"SaldoaFavorCrear"_s, false, false, D::Ninguna,
         R::Existencias},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.clave);
        const TipoDocumento* tipo = BuscarTipoDocumento(caso.clave);
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(tipo->titulo, caso.titulo);
        EXPECT_EQ(tipo->ColumnaCrear(), caso.crear);
        EXPECT_EQ(tipo->pagoInmediato, caso.pago);
        EXPECT_EQ(tipo->almacen, caso.almacen);
        EXPECT_EQ(tipo->direccion, caso.direccion);
        EXPECT_EQ(tipo->revision, caso.revision);
        // `fechaentrega` is the one type among these cases that reads its lines with the delivery
        // date query; the others use the query with prices.
        EXPECT_EQ(tipo->consulta,
                  caso.clave == u"fechaentrega"_s ? ConsultaLineas::FechasEntrega
                                                  : ConsultaLineas::ConPrecios);
    }
    EXPECT_EQ(BuscarTipoDocumento(u"venta"_s)->ColumnaCancelar(), u"VentaCancelar"_s);
}

// Each right column must be one of the user record's 97 columns, or the gate refuses it.
TEST(TiposDocumentoTest, ColumnasDeDerechosDeCadaTipo)
{
    // `cobrar` is left out because it has no permission columns. The names do not follow from the
    // keys, as `credito` uses NotaCreditoModificar and `fechaentrega` uses EntregaModificar, so
    // they are written out here.
    const std::pair<QString, QString> modificar[] = {
        {u"cotizacion"_s, u"CotizacionModificar"_s},
        {u"pedido"_s, u"PedidoModificar"_s},
        {u"venta"_s, u"VentaModificar"_s},
        {u"factura"_s, u"FacturaModificar"_s},
        {u"salida"_s, u"SalidaModificar"_s},
        {u"devolucion"_s, u"DevolucionModificar"_s},
        {u"credito"_s, u"NotaCreditoModificar"_s},
        {u"requisicion"_s, u"RequisicionModificar"_s},
        {u"fechaentrega"_s, u"EntregaModificar"_s},
        {u"compra"_s, u"CompraModificar"_s},
        {u"entrada"_s, u"EntradaModificar"_s},
        {u"rechazo"_s, u"RechazoModificar"_s},
        {u"saldofavor"_s, u"SaldoaFavorModificar"_s},
    };
    for (const auto& [clave, columna] : modificar) {
        SCOPED_TRACE(clave);
        const TipoDocumento* tipo = BuscarTipoDocumento(clave);
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(tipo->ColumnaModificar(), columna);
        for (const QString& derecho :
             {tipo->ColumnaCrear(), tipo->ColumnaModificar(), tipo->ColumnaCancelar()})
            EXPECT_TRUE(clsPermisosUsuario::EsColumnaPermiso(derecho)) << derecho;
    }
}

TEST(TiposDocumentoTest, CadaDerechoSeLeeDelRegistroDeSuColumna)
{
    // Each flag of the type's record answers for the column of that name, and no other; a
    // flag without a column (no document type can be reprinted) grants nothing.
    for (const TipoDocumento& tipo : TiposDocumento()) {
        SCOPED_TRACE(tipo.clave);
        // Pairs each column name with the matching field of the permission record. The pointer to
        // member lets the loops below compare actions and pass them to Derecho without a switch.
        const struct
        {
            QString columna;
            quint8 clsPermisosDocumentos::*accion;
        } acciones[] = {
            {tipo.ColumnaCrear(), &clsPermisosDocumentos::Crear},
            {tipo.ColumnaConsultar(), &clsPermisosDocumentos::Consultar},
            {tipo.ColumnaModificar(), &clsPermisosDocumentos::Modificar},
            {tipo.ColumnaCancelar(), &clsPermisosDocumentos::Cancelar},
            {tipo.ColumnaReimprimir(), &clsPermisosDocumentos::Reimprimir},
        };
        EXPECT_TRUE(tipo.ColumnaReimprimir().isEmpty());
        for (const auto& accion : acciones) {
            SCOPED_TRACE(accion.columna);
            // A column name may be empty for two reasons only: the type has no permission record,
            // or the action is reprinting. Any other empty name would be a right that nobody can
            // be granted.
            EXPECT_EQ(accion.columna.isEmpty(),
                      !tipo.permisos || accion.accion == &clsPermisosDocumentos::Reimprimir);
            if (accion.columna.isEmpty())
                continue;
            // A new user per action, with just this column set. For VentaCrear, Derecho must then
            // give 1 for Crear and 0 for the other four actions. If the name were not in
            // TablaPermisos, nothing would be set and the expected 1 would fail.
            clsPermisosUsuario usuario;
            for (const ColumnaPermiso& permiso : clsPermisosUsuario::TablaPermisos())
                if (permiso.nombre == accion.columna)
                    permiso.Valor(usuario) = 1;
            for (const auto& otra : acciones)
                EXPECT_EQ(tipo.Derecho(usuario, otra.accion), otra.accion == accion.accion ? 1 : 0)
                    << otra.columna;
        }
    }
}

TEST(EstadoDocumentoTest, FacturadoComparaElFolioEntero)
{
    using namespace EstadoDocumento;
    EXPECT_EQ(Facturado(u"A1"_s), u"Facturado A1"_s);
    EXPECT_TRUE(EsFacturadoPor(u"Facturado A1"_s, u"A1"_s));
    // A pattern match would take these as the same invoice.
    EXPECT_FALSE(EsFacturadoPor(u"Facturado A10"_s, u"A1"_s));
    // In an SQL LIKE pattern the underscore stands for any single character. It is tried on both
    // sides, in the stored state and in the folio asked for, and has to count as a plain character
    // in each.
    EXPECT_FALSE(EsFacturadoPor(u"Facturado A_"_s, u"A1"_s));
    EXPECT_FALSE(EsFacturadoPor(u"Facturado A1"_s, u"A_"_s));
    EXPECT_EQ(FolioFactura(u"Facturado B7"_s), u"B7"_s);
    // A state without the invoice prefix gives an empty folio, so callers can tell "not invoiced"
    // from an invoice number.
    EXPECT_TRUE(FolioFactura(u"Cancelado"_s).isEmpty());
    EXPECT_TRUE(EsCancelado(u"Cancelado"_s));
    // States compare with exact capitals, like the type keys: `cancelado` is not the cancelled
    // state and `Venta` is not a converted one.
    EXPECT_FALSE(EsCancelado(u"cancelado"_s));
    EXPECT_TRUE(EsPagado(u"Pagado"_s));
    EXPECT_TRUE(EsConvertido(u"venta"_s));
    EXPECT_FALSE(EsConvertido(u"Venta"_s));
    EXPECT_FALSE(EsConvertido(u""_s));
}
