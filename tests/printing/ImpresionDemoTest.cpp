// The demo company prints its sale notes, invoices and credit notes on "Nota A" as documents:
// company, party, lines, totals and the amount in words; and its sale notes' "Ticket" as text.
#include <memory>

#include <gtest/gtest.h>

#include <QFile>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Windows1252.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/BarrasImpresion.h"
#include "platform/LienzoGrabado.h"
#include "platform/LienzoImpresora.h"
#include "printing/clsImprimirDocumento.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Fixture that prints saved documents with clsImprimirDocumento from a database filled by
// db/demo.sql, so the formats and the company data are the ones that script loads. SetUp seeds the
// database and installs the toolbar double. Each test then saves a document with Documento, gives
// the print job a canvas factory, and checks either the calls recorded on the canvas or the text
// file left in the program folder.
class ImpresionDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As tools/run: the first user, then db/demo.sql.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO usuario (Usuario, Nombre, Contrasena) VALUES "
                               "('admin', 'Administrador', '')"_s));
        ErrorBd error;
        ASSERT_TRUE(
            EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
            << error.Mensaje;
        CargarDatos();
        // Style 2 picks the "Nota A" format. The ticket test changes it to 1 before it prints.
        barras.estilo = 2;
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
    }

    void TearDown() override
    {
        // What was installed is the address of a fixture member, so it has to be withdrawn before
        // `barras` is destroyed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
    }

    // A saved document of `tipo` in `tabla` for customer C0001, two lines of rice and beans.
    void Documento(const QString& tipo, const QString& tabla)
    {
        // A table name cannot be a bound parameter, so `tabla` goes in through arg() and only the
        // type is bound. The total agrees with the lines below: 24 x 29 = 696, 8 x 40 = 320,
        // together 1016. All of it is still owed.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO %1 (Folio_Documento, Nombre_Documento, Fecha_Documento, No_cliente, "
            "NombreCliente, Condicion_Pago, Usuario_Documento, Subtotal_Documento, "
            "Descuento_Documento, Iva_Documento, Total_Documento, Abonado_Documento, "
            "Saldo_Documento) VALUES ('A-17', ?, '2026-12-17 10:30:00', 'C0001', "
            "'MARIA GUADALUPE HERNANDEZ LOPEZ', 'CR30', 'admin', 1016, 0, 0, 1016, 0, 1016)"_s.arg(
                tabla),
            {tipo}));
        // Lines belong to their document by folio and type name together, hence `tipo` bound once
        // for each line.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, Cantidad, "
            "Verificador, Precio, Descuento, Costo) VALUES "
            "('A-17', ?, 'A0001', 'ARROZ SUPER EXTRA 1 KG', 24, 0, 29, 0, 22.5), "
            "('A-17', ?, 'A0002', 'FRIJOL PINTO 1 KG', 8, 0, 40, 0, 31)"_s,
            {tipo, tipo}));
    }

    // Order matters: the connection and the session are made from `bd`, so it is declared first
    // and destroyed after them.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
};

TEST_F(ImpresionDemoTest, LasNotasADelDemoMuestranElDocumento)
{
    // Invoices and credit notes share a table and, here, the folio A-17; the type alone tells
    // their rows apart.
    const struct
    {
        const char* tipo;
        const char* tabla;
        const char* titulo;
    } casos[] = {{"venta", "documentoventa", "NOTA DE VENTA"},
                 {"factura", "documento", "FACTURA"},
                 {"credito", "documento", "NOTA DE CRÉDITO"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        Documento(QString::fromUtf8(caso.tipo), QString::fromUtf8(caso.tabla));
        QList<LienzoGrabado::Llamada> llamadas;
        {
            // The inner block ends the job before `llamadas` is read, because the canvas hands
            // over its calls only when it is destroyed.
            clsImprimirDocumento trabajo([&](const QString&) -> std::unique_ptr<LienzoImpresion> {
                struct Grabado : LienzoGrabado
                {
                    explicit Grabado(QList<Llamada>& d)
                        : destino(d)
                    { }
                    // A derived destructor runs while its base is still whole, so the recorded
                    // calls can be read here for the last time.
                    ~Grabado() override { destino = Llamadas(); }
                    QList<Llamada>& destino;
                };
                return std::make_unique<Grabado>(llamadas);
            });
            trabajo.Impresion(QString::fromUtf8(caso.tipo), u"A-17"_s, u"cliente"_s,
                              QString::fromUtf8(caso.tabla), u"2"_s, u"Principal"_s);
        }
        QStringList textos;
        for (const LienzoGrabado::Llamada& llamada : llamadas)
            if (llamada.operacion == u"Texto"_s)
                textos << llamada.texto;
        // Each expected value must be one whole drawn text; order and position are not checked.
        // The street and the tax number are not in Documento's insert, so they have to come from
        // the customer's own row.
        for (const QString& esperado :
             {u"Abarrotes y Ferretería La Esperanza"_s, QString::fromUtf8(caso.titulo), u"A-17"_s,
              u"17/12/2026"_s, u"MARIA GUADALUPE HERNANDEZ LOPEZ"_s, u"CALLE MORELOS 312"_s,
              u"HELG780312AB1"_s, u"ARROZ SUPER EXTRA 1 KG"_s, u"696.00"_s, u"FRIJOL PINTO 1 KG"_s,
              u"320.00"_s, u"1,016.00"_s, ImporteConLetra(u"1016.00"_s)})
            EXPECT_TRUE(textos.contains(esperado)) << esperado;
        EXPECT_EQ(llamadas.last().operacion, u"FinDocumento"_s);
    }
}

TEST_F(ImpresionDemoTest, ElTicketDelDemoEsTextoEnImprimeTxt)
{
    Documento(u"venta"_s, u"documentoventa"_s);
    barras.estilo = 1;
    barras.impresora.clear();
    // The factory is still required, but its recording is not looked at: the result of this format
    // is the file.
    clsImprimirDocumento trabajo([](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return std::make_unique<LienzoGrabado>();
    });
    trabajo.Impresion(u"venta"_s, u"A-17"_s, u"cliente"_s, u"documentoventa"_s, u"2"_s,
                      u"Principal"_s);
    QFile archivo(RutaPrograma(u"imprime.txt"_s));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The ticket is 40 characters wide. The rice line loses its "1 KG" to fit the description
    // column, while the bean's 17 characters print whole.
    const QString guiones(40, u'-');
    const QStringList lineas{
        u"   Abarrotes y Ferretería La Esperanza"_s,
        u"            RFC AFE0803126K4"_s,
        u"     Av. Miguel Hidalgo 245, Centro"_s,
        u"            León, Guanajuato"_s,
        u"           Tel. 477 713 5820"_s,
        u" "_s,
        u"NOTA DE VENTA                       A-17"_s,
        u"17/12/2026                      10:30:00"_s,
        u"Cliente: MARIA GUADALUPE HERNANDEZ LOPEZ"_s,
        u"Cajero:  Administrador"_s,
        guiones,
        u"  Cant.  Descripción             Importe"_s,
        guiones,
        u"  24.00  ARROZ SUPER EXTRA        696.00"_s,
        u"   8.00  FRIJOL PINTO 1 KG        320.00"_s,
        guiones,
        u"                   Subtotal:    1,016.00"_s,
        u"                  Descuento:        0.00"_s,
        u"                        IVA:        0.00"_s,
        u"                      Total:    1,016.00"_s,
        u"UN MIL DIECISEIS PESOS 00/100 M.N."_s,
        u"                   Efectivo:        0.00"_s,
        u"                     Cambio:        0.00"_s,
        // The note still owes its total: the promissory rows print.
        u"            Saldo pendiente:    1,016.00"_s,
        u" "_s,
        u"         ¡Gracias por su compra!"_s,
        QString(),
    };
    // The file holds Windows-1252 bytes, so it is decoded before comparing. The empty last entry
    // of the list makes the expected text end in a line break.
    EXPECT_EQ(Windows1252::Decodificar(archivo.readAll()), lineas.join(u"\r\n"_s));
}

} // namespace
