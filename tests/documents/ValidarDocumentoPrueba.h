/*
 * Holds the fixture and the dialog checks shared by the validator tests. The constructor prepares
 * a test database, a session whose user may modify the listed document types, and a document that
 * passes validation, so a test changes just what it wants to see refused. Rows go in through
 * Linea, Nota and Dato, Validar runs the checks, and EsperarAviso or EsperarPregunta compare the
 * scripted dialogs with the expected ones.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "documents/ValidarDocumento.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

inline const QString noSePudo =
    u"No se pudo revisar el documento antes de guardarlo, no se guardó. "
    "Inténtalo de nuevo."_s;

inline clsPermisosUsuario UsuarioQueModifica()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (clsPermisosDocumentos* d :
         {&usuario.Cotizacion, &usuario.Pedido, &usuario.Venta, &usuario.Factura, &usuario.Salida,
          &usuario.Devolucion, &usuario.NotaCredito, &usuario.Requisicion, &usuario.Entrega,
          &usuario.Compra, &usuario.Entrada, &usuario.Rechazo, &usuario.SaldoaFavor})
        d->Modificar = 1;
    return usuario;
}

class ValidarDocumentoTest : public ::testing::Test
{
protected:
    ValidarDocumentoTest()
    {
        modModulo::DecMoneda = 2;
        // A new document that passes every check: the cases spoil one thing each.
        documento.TipoDocumento = u"pedido"_s;
        documento.DocumentoModificado = true;
        documento.FolioTabla = u"5"_s;
        opciones.maximoLineas = 10;
        documento.encabezado.condicion = u"CONTADO"_s;
        documento.encabezado.CodigoEmpresa = u"C1"_s;
        documento.encabezado.RegIepsEmpresa = u"NA"_s;
        // For these options 0 refuses with a notice, 1 asks the user and 2 lets the document pass
        // in silence. Starting at 2 keeps them out of tests about something else.
        opciones.pendiente = opciones.vencida = opciones.excedente = opciones.rango = 2;
        documento.encabezado.desglose = 0;
        Dato(u"CreditoEnMostrador"_s, u"1"_s);
        Dato(u"CreditoConHuella"_s, u"0"_s);
    }

    // Deleting first keeps one row per key when a test sets the same key again. CargarDatos must
    // follow the insert, or the program would go on using the values it loaded before.
    void Dato(const QString& clave, const QString& valor)
    {
        c.Ejecutar(u"DELETE FROM dato WHERE Dato=?"_s, {clave});
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES (?, ?)"_s, {clave, valor}));
        CargarDatos();
    }

    // The line takes its document type from `documento` at the time of the call, so a later change
    // of TipoDocumento does not reach lines already stored. The default set "5" matches the
    // FolioTabla of the fixture.
    void Linea(const QString& codigo, double cantidad, double precio = 10,
               const QString& conjunto = u"5"_s)
    {
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, "
            "Importe, FolioTabla, DocumentoTabla) VALUES (?, 'd', ?, ?, ?, ?, ?)"_s,
            {codigo, cantidad, precio, cantidad * precio, conjunto, documento.TipoDocumento}));
    }

    void Nota(const QString& folio, int diasAtras, const QString& condicion, double saldo,
              const QString& control = u"0"_s, const QString& estado = u"Pendiente"_s)
    {
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento, Fecha_Documento, "
            "No_Cliente, Condicion_Pago, Saldo_Documento, Estado_Documento, Control_Documento) "
            "VALUES ('venta', ?, NOW() - INTERVAL ? DAY, ?, ?, ?, ?, ?)"_s,
            {folio, diasAtras, documento.encabezado.CodigoEmpresa, condicion, saldo, estado,
             control}));
    }

    // Builds a new validator for each call, so nothing carries over between runs. A test that
    // needs UnaLinea or FaltaCondicion afterwards has to keep a validator of its own.
    bool Validar() { return ValidadorDocumento(c, documento, opciones).Validar(); }

    int Contar(const QString& sql) { return c.ValorEscalar(sql).toInt(); }

    // Declaration order matters here: the connection and the session are both built from `bd`, and
    // all members exist before the constructor body starts writing rows.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioQueModifica()};
    Documento documento;
    OpcionesValidacion opciones;
};

inline void EsperarAviso(const DialogosGuionados& guion, const QString& texto,
                         const QString& titulo = u"Aviso"_s, Icono icono = Icono::Informacion)
{
    // Exactly one dialog is allowed, and the assertion also guards the index below. It leaves only
    // this helper when it fails; the calling test continues.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, texto);
    EXPECT_EQ(guion.Vistos()[0].titulo, titulo);
    EXPECT_EQ(guion.Vistos()[0].icono, icono);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
}

// Takes a single dialog, so a test can check several questions of one script in turn. It expects
// no icon and Yes as the default; the price range question differs in both and is checked by hand.
inline void EsperarPregunta(const DialogosGuionados::Visto& visto, const QString& texto)
{
    EXPECT_EQ(visto.texto, texto);
    EXPECT_EQ(visto.titulo, u"Aviso"_s);
    EXPECT_EQ(visto.icono, Icono::Ninguno);
    EXPECT_EQ(visto.botones, Botones::SiNo);
    EXPECT_EQ(visto.porDefecto, Respuesta::Si);
}
