// The demo company as tools/run makes it behaves as a shop: its user's sale lowers the stock
// shown, with the registry defaults tools/run writes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QProcess>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ConjuntoLineas.h"
#include "documents/Documento.h"
#include "documents/EntradaProductos.h"
#include "documents/FrmDocumentos.h"
#include "documents/GuardarDocumento.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Turns a path relative to the source tree into a full one, so the tests don't depend on the
// working directory.
QString Fuente(const QString& ruta)
{
    return QString::fromUtf8(KORVATEL_FUENTE) + u'/' + ruta;
}

/// Runs tools/demo-registro on the test's own registry file, the one `Registro` reads.
bool EscribirRegistroDemo()
{
    QProcess proceso;
    proceso.start(Fuente(u"tools/demo-registro"_s), {Registro().Archivo()});
    // False when the tool can't be started, takes more than 30 seconds, crashes or returns an
    // error code. The exit status is looked at first because after a crash the exit code means
    // nothing.
    return proceso.waitForFinished(30000) && proceso.exitStatus() == QProcess::NormalExit
        && proceso.exitCode() == 0;
}

class DemoTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the connection is open by now. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override
    {
        // As tools/run: the first user with every right, then db/demo.sql.
        QString columnas;
        QString unos;
        // Both texts grow by one entry per column, so names and values stay matched, and a right
        // added to the list later is granted here without further change.
        for (const QString& columna : clsPermisosUsuario::ColumnasPermisos()) {
            columnas += u", `"_s + columna + u'`';
            unos += u", 1"_s;
        }
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO usuario (Usuario, Nombre, Contrasena"_s + columnas
                               + u") VALUES ('admin', 'Administrador', ''"_s + unos + u")"_s));
        ErrorBd error;
        ASSERT_TRUE(EjecutarScript(c, Fuente(u"db/demo.sql"_s), &error)) << error.Mensaje;
        // Comes last, when the user and the demo rows are already in the database.
        CargarDatos();
    }

    // Reads a single value as a number. A result that can't be converted comes back as 0.
    double Numero(const QString& sql, const QVariantList& valores = {})
    {
        return c.ValorEscalar(sql, valores).toDouble();
    }

    // The order matters: the connection and the session are built from this database.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

} // namespace

TEST_F(DemoTest, LaVentaDelUsuarioDemoBajaLasExistencias)
{
    ASSERT_TRUE(modModulo::UsuarioActual->ObtenerPermisos(u"admin"_s));
    // Mode 0 is the one that works on Existencias_producto, which is why the sale below must lower
    // that column and leave Verificador_producto alone.
    EXPECT_EQ(modModulo::UsuarioActual->Existencias, 0);
    ASSERT_TRUE(EscribirRegistroDemo());
    // The fallback is "0", so the "1" expected next can only come from what the demo tool wrote.
    const QString actualizar = Registro().GetSetting(u"venta"_s, u"ActualizarInventario"_s, u"0"_s);
    EXPECT_EQ(actualizar, u"1"_s);

    // Reads the column again at each call, so the same lambda gives the figures before and after
    // the sale.
    const auto existencias = [&](const char* columna) {
        return Numero(u"SELECT %1 FROM producto WHERE Codigo_producto='A0001'"_s.arg(
            QString::fromLatin1(columna)));
    };
    const double antes = existencias("Existencias_producto");
    const double verificadorAntes = existencias("Verificador_producto");

    Documento d;
    d.TipoDocumento = u"venta"_s;
    d.encabezado.CodigoEmpresa = u"000"_s;
    d.encabezado.nombreEmpresa = u"VENTAS DE MOSTRADOR"_s;
    d.encabezado.condicion = u"CONT"_s;
    d.encabezado.fecha = QDate(2026, 12, 17);
    d.encabezado.formaPago = u"01 Efectivo"_s;
    // Taken from the registry value and not fixed to true, so the demo's setting really decides
    // whether the sale moves stock.
    d.encabezado.actualizarInventario = actualizar == u"1"_s;
    // The line is complete as inserted: 2 units at 29 make 58, and Actualizados 0 says that none
    // of them has left the stock yet. The set number is passed on from the callback, so row and
    // document agree.
    d.FolioTabla = ConjuntoLineas(c).NuevoFolioTabla([&](const QString& conjunto) {
        return c.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                          "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                          "VALUES ('A0001','ARROZ SUPER EXTRA 1 KG',2,29,58,0,?,'venta',"
                          "'caja1')"_s,
                          {conjunto.toLongLong()});
    });
    ASSERT_NE(d.FolioTabla, u"0"_s);
    RespuestasGuardado respuestas;
    respuestas.hora = u" 10:00:00"_s;
    respuestas.estacion = EstacionGuardado::Actual();
    const ResultadoGuardado r = GuardarDocumento(c).Guardar(d, respuestas);
    ASSERT_TRUE(r.Guardado()) << r.mensaje.toStdString();

    EXPECT_EQ(existencias("Existencias_producto"), antes - 2);
    // The sale of 2 must touch one column only; a change here would mean that the stock was taken
    // under another mode.
    EXPECT_EQ(existencias("Verificador_producto"), verificadorAntes);
}

// The demo's invoices show their taxes: a fresh station's invoice window breaks the 16 % IVA
// of an article out of its price, where the program's own default shows none.
TEST_F(DemoTest, LaFacturaDelDemoDesglosaSuIva)
{
    // The program's defaults have to come first: once the demo tool has written its keys they stay
    // in the registry file, and the second pass would no longer differ from the first.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo registry" : "program defaults");
        if (demo) {
            ASSERT_TRUE(EscribirRegistroDemo());
        }
        const auto ventana = VentanaDocumentoDePrueba{.tipo = u"factura"_s}.Abrir();
        // The option follows the registry: chosen with the demo's keys, not chosen with the
        // defaults.
        EXPECT_EQ(ventana->OptDesglose[1]->isChecked(), demo);
        ventana->CodigoEncontrado = u"A0005"_s; // REFRESCO SABOR COLA 600 ML, IVA 16 %
        ventana->InsertarLinea();
        // The totals mean nothing unless the article really became a line of this window's set, so
        // this check is fatal.
        ASSERT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla = ?"_s,
                         {ventana->Modelo().FolioTabla}),
                  1);
        // The totals are read from the text on screen and so are already rounded, which is why the
        // comparisons below allow a small difference.
        const double subtotal = ventana->TxtTotales[0]->text().toDouble();
        const double iva = ventana->TxtTotales[3]->text().toDouble();
        const double total = ventana->TxtTotales[4]->text().toDouble();
        EXPECT_GT(total, 0);
        if (demo) {
            // The tax is worked out on the subtotal: a subtotal of 100.00 would show 16.00, and
            // both would add up to the total of 116.00.
            EXPECT_NEAR(iva, subtotal * 0.16, 0.01);
            EXPECT_NEAR(subtotal + iva, total, 0.005);
        } else {
            EXPECT_EQ(iva, 0);
        }
        ventana->LimpiarDocumento();
    }
}

// Only missing keys are written: what the user chose stays, and so do the other keys.
TEST_F(DemoTest, ElRegistroDemoConservaLoQueElUsuarioCambio)
{
    // One row per section for the key ActualizarInventario. The venta row is the telling one: the
    // user's "0" must survive although the tool writes "1" where that key is missing. In pedido
    // the key is absent and must stay absent.
    const struct
    {
        const char* seccion;
        const char* antes; // nullptr: not in the file
        const char* despues;
    } casos[] = {
        {"venta", "0", "0"},      {"factura", nullptr, "1"}, {"salida", nullptr, "1"},
        {"entrada", "1", "1"},    {"compra", nullptr, "1"},  {"pedido", nullptr, nullptr},
        {"cotizacion", "1", "1"},
    };
    // These printer and tax choices stand for settings made by the user, and they are compared
    // again after each run of the tool.
    Registro().SaveSetting(u"factura"_s, u"MostrarDesglose"_s, u"2"_s);
    Registro().SaveSetting(u"venta"_s, u"Impresora"_s, u"Epson"_s);
    for (const auto& caso : casos)
        if (caso.antes)
            Registro().SaveSetting(QString::fromLatin1(caso.seccion), u"ActualizarInventario"_s,
                                   QString::fromLatin1(caso.antes));
    Registro().SaveSetting(u"salida"_s, u"Impresora"_s, u"PDF"_s);
    Registro().SaveSetting(u"DOC"_s, u"TamañoGrilla"_s, u"10"_s);

    // The second run finds the keys the first one wrote and must leave the same result, so the
    // tool can be run repeatedly.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(EscribirRegistroDemo());
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.seccion);
            // The fallback "ninguno" is a value that no row uses, so a missing key can be told
            // from one written as "0" or "1".
            EXPECT_EQ(Registro().GetSetting(QString::fromLatin1(caso.seccion),
                                            u"ActualizarInventario"_s, u"ninguno"_s),
                      caso.despues ? QString::fromLatin1(caso.despues) : u"ninguno"_s);
        }
        EXPECT_EQ(Registro().GetSetting(u"salida"_s, u"Impresora"_s), u"PDF"_s);
        EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"MostrarDesglose"_s), u"2"_s);
        EXPECT_EQ(Registro().GetSetting(u"venta"_s, u"Impresora"_s), u"Epson"_s);
        // Where nothing was chosen: the ticket printer for the closings.
        EXPECT_EQ(Registro().GetSetting(u"CorteCaja"_s, u"Impresora"_s), u"Ticket"_s);
        EXPECT_EQ(Registro().GetSetting(u"DOC"_s, u"TamañoGrilla"_s), u"10"_s);
    }
}

// A scanned barcode finds each demo article, and one customer buys on credit.
TEST_F(DemoTest, ArticulosConCodigoDeBarrasYUnClienteACredito)
{
    EntradaProductos entrada(c);
    auto productos = c.Consultar(u"SELECT Codigo_producto, C_barras_producto FROM producto"_s);
    ASSERT_TRUE(productos);
    while (productos->Siguiente()) {
        const QString codigo = productos->Valor(0).toString();
        const QString barras = productos->Valor(1).toString();
        SCOPED_TRACE(codigo.toStdString());
        ASSERT_FALSE(barras.isEmpty());
        // The search has to lead back to the same article. If two shared a barcode, it could
        // return only one code and the other would fail here.
        EXPECT_EQ(entrada.BuscarCodigo(barras), std::optional<QString>(codigo));
    }

    // The join also requires the customer's payment condition to exist in condpago, with a term of
    // more than zero days; a credit limit alone isn't enough.
    EXPECT_GT(Numero(u"SELECT COUNT(*) FROM cliente JOIN condpago ON CondPago=Codigo_cond "
                     "WHERE Credito>0 AND Dias>0 AND Actividad=1"_s),
              0);
}

// After a paid note for a customer on credit, the window's next note is the walk-in
// customer's whole: code, name, condition and the price its level gives, with the price
// right or without it.
TEST_F(DemoTest, TrasLaNotaDeUnClienteLaSiguienteEsDelPublico)
{
    ASSERT_TRUE(modModulo::UsuarioActual->ObtenerPermisos(u"admin"_s));
    BarrasDePrueba barras;
    // Installed before a window is opened, so that the windows find this object when they ask for
    // the service.
    Servicio<BarrasImpresion>::Instalar(&barras);
    // Asks the window for its set number at each call, because the note that follows a save has
    // its lines in a different set.
    const auto precio = [&](const FrmDocumentos& v) {
        return Numero(u"SELECT Precio FROM documentoaux WHERE FolioTabla=? AND Codigo='A0002'"_s,
                      {v.Modelo().FolioTabla});
    };
    // The price right mustn't matter for the reset: with it or without it, the next note has to
    // return to the walk-in customer.
    for (const bool derechoPrecios : {true, false}) {
        SCOPED_TRACE(derechoPrecios ? "con derecho a precios" : "sin derecho a precios");
        auto v = VentanaDocumentoDePrueba{.tipo = u"venta"_s,
                                          .mostrar = MostrarVentana::Activa,
                                          .tamano = {1200, 800}}
                     .Abrir();
        v->ChkPrecios->setChecked(derechoPrecios);
        v->ChkModoLector->setChecked(true);
        v->ChkPago->setChecked(true);
        // Replaced by an empty function so that nothing waits for the cashier when the sale is
        // saved.
        v->MostrarCambio = [] {};
        // Answers in place of the payment window. It puts the whole amount found in ValorDialogo
        // into the first entry and hands the amounts back both in the result and through
        // ImportesPago. The mode must be read from EstadoDialogo before that global is overwritten
        // with the answer.
        v->PedirFormaPago = []() -> std::optional<DatosFormaPago> {
            DatosFormaPago datos;
            datos.modo = modModulo::EstadoDialogo;
            datos.importes[0] = modModulo::ValorDialogo;
            modModulo::ImportesPago = datos.importes;
            modModulo::EstadoDialogo = 1;
            return datos;
        };
        v->TxtBuscar->setFocus();
        v->TxtBuscar->setText(u"C0001"_s);
        // The code is confirmed with a real Return key on the focused field, so the customer is
        // loaded through the same path as at the counter.
        QTest::keyClick(v->TxtBuscar, Qt::Key_Return);
        ASSERT_EQ(v->Dato[1]->text(), u"MARIA GUADALUPE HERNANDEZ LOPEZ"_s);
        EXPECT_EQ(v->CmbCond->currentText(), u"CR30"_s);
        TeclearCodigo(*v, u"A0002"_s);
        // This customer's level gives 34 where the walk-in customer pays 36. The difference is
        // what reveals a level left over from the previous note.
        EXPECT_EQ(precio(*v), 34);

        DialogosGuionados guion;
        guion.PermitirMas();
        v->Guardar();
        ASSERT_TRUE(v->Modelo().DocumentoValido);
        // The notes of the first pass stay in the table, so the second pass finds two. A balance
        // of 0 shows that the note was paid although the customer's condition is credit.
        ASSERT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa WHERE No_Cliente='C0001' "
                         "AND Saldo_Documento=0"_s),
                  derechoPrecios ? 1 : 2);

        EXPECT_EQ(v->TxtBuscar->text(), u"000"_s);
        EXPECT_EQ(v->TxtCodigo->text(), u"000"_s);
        EXPECT_EQ(v->Dato[1]->text(), u"VENTAS DE MOSTRADOR"_s);
        EXPECT_EQ(v->CmbCond->currentText(), u"CONT"_s);
        EXPECT_EQ(v->CmbPrecio->currentIndex(), 5);
        // The document behind the window is checked as well as the fields, since a screen that was
        // reset over an old header would still save the next note to C0001.
        EXPECT_EQ(v->Modelo().encabezado.CodigoEmpresa, u"000"_s);
        EXPECT_EQ(v->Modelo().encabezado.condicion, u"CONT"_s);
        TeclearCodigo(*v, u"A0002"_s);
        EXPECT_EQ(precio(*v), 36);
        v->Guardar();
        // The second note is read back from the table, so the reset is proven in what was saved.
        // The highest No_Documento is the note just written.
        EXPECT_EQ(Filas(c,
                        u"SELECT No_Cliente, Condicion_pago FROM documentoventa "
                        "ORDER BY No_Documento DESC LIMIT 1"_s),
                  std::vector<std::string>{"000 | CONT"});
    }
    // Takes the local object out of the service before it is destroyed, so that no pointer to it
    // remains for the tests that follow.
    Servicio<BarrasImpresion>::Instalar(nullptr);
}
