// A document is checked, saved and cancelled from its model alone, as the counter sale and
// every later caller will: no window is made.

#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "documents/CancelarDocumento.h"
#include "documents/ComprobarExistencias.h"
#include "documents/ConjuntoLineas.h"
#include "documents/Documento.h"
#include "documents/GuardarDocumento.h"
#include "documents/ValidarDocumento.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Runs a document through its whole life using the helpers in order: Nuevo writes the draft lines,
// Revisar fills in the totals and validates, Guardar stores it, and Guardado builds the form in
// which it can be cancelled. Revisar has to come before Guardar, because a document from Nuevo has
// no totals of its own yet.
class DocumentoSinVentanaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modModulo::DecMoneda = 2;
        // Customer C1 has ample credit and product A has 10 in stock, the figure that the stock
        // checks below count from. The settings are deleted before they are inserted, so each is
        // present once with the value given here.
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Credito) "
                 "VALUES ('C1','Uno',100000)"_s,
                 u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('CONTADO', 0)"_s,
                 u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                 "Existencias_producto,Categoria_producto,Costo_promedio_producto,"
                 "Iva_producto,Ieps_producto,P1_producto) "
                 "VALUES ('A','A',10,'Producto',0,'0','0',10)"_s,
                 u"DELETE FROM dato WHERE Dato IN ('CreditoEnMostrador','CreditoConHuella',"
                 "'ComprobarExistencias')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('CreditoEnMostrador','1'), "
                 "('CreditoConHuella','0'), ('ComprobarExistencias','1')"_s});
        // Comes after the seeding, so that what it loads includes the rows just written.
        CargarDatos();
    }

    /// A new document of `tipo` for customer C1 with one line of `cantidad` of A at 10.
    Documento Nuevo(const QString& tipo, double cantidad)
    {
        Documento d;
        d.TipoDocumento = tipo;
        d.encabezado.CodigoEmpresa = u"C1"_s;
        d.encabezado.nombreEmpresa = u"Uno"_s;
        d.encabezado.condicion = u"CONTADO"_s;
        d.encabezado.RegIepsEmpresa = u"NA"_s;
        d.encabezado.fecha = QDate(2026, 12, 17);
        d.encabezado.formaPago = u"Efectivo"_s;
        // NuevoFolioTabla hands the callback the number of the new line set, and the line is
        // inserted under it. That number is the link between the document and its rows in
        // documentoaux; an empty one means that no set was made. A quantity of 2 gives an amount
        // of 20.
        d.FolioTabla = ConjuntoLineas(c).NuevoFolioTabla([&](const QString& set) {
            return c.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                              "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                              "VALUES ('A','A',?,10,?,0,?,?,'caja1')"_s,
                              {cantidad, cantidad * 10, set.toLongLong(), tipo});
        });
        return d;
    }

    // Totals are read back from the stored lines and put into `d` before validating, since the
    // validator works on `d`. If they cannot be read the result is false and no validation takes
    // place.
    bool Revisar(Documento& d)
    {
        const std::optional<TotalesDocumento> totales = LeerTotalesDocumento(c, d.FolioTabla);
        if (!totales)
            return false;
        d.totales = *totales;
        OpcionesValidacion opciones;
        opciones.maximoLineas = 10;
        opciones.pendiente = opciones.vencida = opciones.excedente = opciones.rango = 2;
        // Handed over as a callback, so the stock check runs when the validator asks for it. It
        // captures `d` by reference, which is sound because `d` outlives the call to Validar.
        opciones.comprobarExistencias = [&] { return ComprobarExistencias(c, d, 0, u"1"_s); };
        return ValidadorDocumento(c, d, opciones).Validar();
    }

    // The document is taken as const, so folio and control number come back only in the result.
    // Guardado needs that result to complete a copy.
    ResultadoGuardado Guardar(const Documento& d)
    {
        RespuestasGuardado respuestas;
        respuestas.hora = u" 10:00:00"_s;
        respuestas.estacion = EstacionGuardado::Actual();
        return GuardarDocumento(c).Guardar(d, respuestas);
    }

    /// The saved document as a later caller loads it: number, control number and folio.
    Documento Guardado(Documento d, const ResultadoGuardado& r)
    {
        // The document number is not taken from the result but looked up by folio and document
        // name, so `d.TipoDocumento` has to be the type of the row wanted.
        d.NoDocumento = c.ValorEscalar(u"SELECT No_Documento FROM `%1` WHERE Folio_Documento=? "
                                       "AND Nombre_Documento=?"_s.arg(d.Tabla()),
                                       {r.folio, d.TipoDocumento})
                            .toString();
        d.origen.NumeroControl = r.control;
        d.encabezado.folio = r.folio;
        // The draft lines are gone once the document is saved, so the copy no longer points at a
        // set in documentoaux.
        d.FolioTabla = u"0"_s;
        return d;
    }

    // A null or missing value converts to 0, so the checks that expect 0 count rows instead of
    // reading a column.
    double Numero(const QString& sql, const QVariantList& valores = {})
    {
        return c.ValorEscalar(sql, valores).toDouble();
    }

    // The order of these members matters: the connection and the session are both built from `bd`,
    // and reverse destruction ends the session while the database still exists.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

} // namespace

TEST_F(DocumentoSinVentanaTest, NotaYFacturaSeRevisanGuardanYCancelan)
{
    // Both types run against the same database, so the first pass must bring the stock back to 10
    // for the second to find 8 after saving.
    for (const QString& tipo : {u"venta"_s, u"factura"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        Documento d = Nuevo(tipo, 2);
        ASSERT_FALSE(d.FolioTabla.isEmpty());
        {
            // No answer is scripted, and the block ends the recorder right after the review. An
            // empty list shows that a valid document passes without a single dialog.
            DialogosGuionados guion;
            ASSERT_TRUE(Revisar(d));
            EXPECT_TRUE(guion.Vistos().empty());
        }
        EXPECT_EQ(d.totales.Total, 20);

        const ResultadoGuardado r = Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje.toStdString();
        // 10 in stock less the 2 sold, for the sale note and for the invoice alike.
        EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
                  8);
        EXPECT_EQ(Numero(u"SELECT Total_Documento FROM `%1` WHERE Folio_Documento=? "
                         "AND Nombre_Documento=?"_s.arg(d.Tabla()),
                         {r.folio, tipo}),
                  20);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                         {d.FolioTabla.toLongLong()}),
                  0);
        // An invoice made from nothing leaves its sale note beside it, under its number.
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa WHERE Control_Documento=?"_s,
                         {r.control.toLongLong()}),
                  1);

        const Documento guardado = Guardado(d, r);
        ASSERT_FALSE(guardado.NoDocumento.isEmpty());
        CancelarDocumento cancelacion(c, guardado, 0);
        ASSERT_TRUE(EjecutarEnTransaccion(c, [&] { return cancelacion.Cancelar(); }));
        EXPECT_EQ(c.ValorEscalar(
                       u"SELECT Estado_Documento FROM `%1` WHERE No_Documento=?"_s.arg(d.Tabla()),
                       {guardado.NoDocumento.toLongLong()})
                      .toString(),
                  u"Cancelado"_s);
        // Cancelled once, it is not cancelled again.
        EXPECT_FALSE(EjecutarEnTransaccion(c, [&] { return cancelacion.Cancelar(); }));
        // The reason tells this refusal apart from a cancellation that failed for some other
        // cause.
        EXPECT_EQ(cancelacion.Rechazo(), RechazoCancelacion::YaCancelado);
        if (tipo == u"factura"_s) {
            // The invoice moved no stock back: its sale note carries it, and can be cancelled
            // now that the invoice is.
            EXPECT_EQ(
                Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
                8);
            // The note shares the control number of the invoice but has a folio of its own, so
            // only the folio is replaced. Together with the type set below, it lets Guardado find
            // the row of the note.
            ResultadoGuardado deLaNota = r;
            deLaNota.folio = c.ValorEscalar(u"SELECT Folio_Documento FROM documentoventa "
                                            "WHERE Control_Documento=?"_s,
                                            {r.control.toLongLong()})
                                 .toString();
            Documento nota = d;
            nota.TipoDocumento = u"venta"_s;
            CancelarDocumento cancelarNota(c, Guardado(nota, deLaNota), 0);
            ASSERT_TRUE(EjecutarEnTransaccion(c, [&] { return cancelarNota.Cancelar(); }));
        }
        // The 2 units are back: through the note itself for a sale, and through the accompanying
        // note for an invoice.
        EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
                  10);
    }
}

TEST_F(DocumentoSinVentanaTest, LaRevisionRechazaLoQueNoHayYNadaSeEscribe)
{
    // 25 are asked for against 10 in stock. The one scripted answer accepts the one dialog
    // expected, and the stock and the sale table must then be as they were.
    Documento d = Nuevo(u"venta"_s, 25);
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Revisar(d));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 10);
}
