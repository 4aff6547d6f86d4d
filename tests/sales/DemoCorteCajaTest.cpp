// The demo company as tools/run makes it: the wizard closes its till 1's open period.
#include "sales/CorteCajaPrueba.h"

#include <memory>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "platform/LienzoGrabado.h"
#include "sales/FrmCorteCaja.h"
#include "sales/ImpresionCorte.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

// Drives the wizard with clicks over the data of the demo script: the first click goes past the
// opening step, the second asks for the cash that stays and closes. The outcome is then read from
// the table rather than from the form.
TEST(DemoCorteCajaTest, ElCorteCierraElPeriodoDeLaCaja1)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    ErrorBd error;
    // The demo data goes in before the session and CargarDatos, so what they read is the demo
    // company and not an empty database.
    ASSERT_TRUE(EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        << error.Mensaje;
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The permission is set before the session is made from this user, since the session takes it
    // as an argument.
    usuario.CorteCaja.Crear = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    modModulo::Estacion.CajaEstacion = u"1"_s;

    // The answers are used in the order given. The second is No here; the test below answers Si at
    // the same point and gets a printed ticket.
    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    guion.PermitirMas(); // the drawer of a demo station may have no port
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.windowTitle(), u"Corte de Caja (Estacion: 1)"_s);
    // The float the period opened with is set aside before counting.
    EXPECT_EQ(f.TxtAnteriorEnCaja->text(), u"500.00"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    // Queued between the two clicks, because the tender dialog belongs to the second one and that
    // click does not return until the dialog is closed.
    AceptarCajaCon(u"500"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // The period is closed with the cashier's name and its 500. The one opened after it has no
    // cashier yet and begins with the same 500.
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, UsuarioCorte, ActualEnCaja "
                    "FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"1 | 1 | PRUEBA | 500", "1 | 0 |  | 500"}));
}

TEST(DemoCorteCajaTest, LosFormatosCajaImprimenElCorte)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    ErrorBd error;
    ASSERT_TRUE(EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        << error.Mensaje;
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.CorteCaja.Crear = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    modModulo::Estacion.CajaEstacion = u"1"_s;
    BarrasDePrueba barras; // the "Ticket" style, no printer that takes raw text
    // Registers a pointer to a local object, so it is taken out again at the end of the test,
    // before barras is destroyed.
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
    // A ticket left by an earlier run would otherwise pass for the one printed here.
    QFile::remove(imprime);

    DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
    guion.PermitirMas(); // the drawer of a demo station may have no port
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    // Read while the wizard still holds the period; the closing is printed a second time from this
    // Id further down.
    const qint64 id = f.IdCorte;
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    AceptarCajaCon(u"500"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());

    QFile archivo(imprime);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray ticket = archivo.readAll();
    const QList<QByteArray> lineas = ticket.split('\n');
    // Fatal on purpose: the checks below index the lines directly, and a short ticket would be
    // read out of bounds.
    ASSERT_GE(lineas.size(), 30);
    // The file is in Windows-1252, where \xED is the accented i. The literal is split there
    // because the "a" that follows would be read as another hex digit. Splitting at the line feed
    // leaves the carriage return at the end of each line.
    EXPECT_EQ(lineas[0],
              "   Abarrotes y Ferreter\xED"
              "a La Esperanza\r");
    EXPECT_EQ(lineas[1], "             CORTE DE CAJA\r");
    // The label and the value are pushed to the two edges of a 40-column line: 7 + 27 + 6 = 40.
    // The two amounts below follow the same sum, 15 + 19 + 6 and 14 + 20 + 6.
    EXPECT_EQ(lineas[4], "Cajero:" + QByteArray(27, ' ') + "PRUEBA\r");
    EXPECT_EQ(lineas[7], "VENTAS\r");
    // The float the demo's period opened with.
    EXPECT_TRUE(lineas.contains("Fondo anterior:" + QByteArray(19, ' ') + "500.00\r"))
        << ticket.toStdString();
    EXPECT_TRUE(lineas.contains("Queda en caja:" + QByteArray(20, ' ') + "500.00\r"))
        << ticket.toStdString();
    // The last piece is empty because the ticket ends with a line feed.
    EXPECT_EQ(lineas.last(), QByteArray());

    // The drawn "Nota A" of the same closing.
    barras.estilo = 2;
    QList<LienzoGrabado::Llamada> llamadas;
    ImpresionCorte([&llamadas](const QString&) -> std::unique_ptr<LienzoImpresion> {
        // The canvas is handed over to the printing code and is gone by the time the checks run.
        // Its destructor therefore copies the recorded calls into the list outside, which has to
        // outlive it.
        struct Guardado : LienzoGrabado
        {
            QList<Llamada>* destino = nullptr;
            ~Guardado() override { *destino = Llamadas(); }
        };
        auto lienzo = std::make_unique<Guardado>();
        lienzo->destino = &llamadas;
        return lienzo;
    }).ImprimirCorte(u"Caja"_s, id, &barras);
    QStringList textos;
    // Just the drawn texts are compared, not their positions, so moving a field on the note does
    // not break the test.
    for (const auto& llamada : llamadas)
        if (llamada.operacion == u"Texto"_s)
            textos << llamada.texto;
    EXPECT_TRUE(textos.contains(u"CORTE DE CAJA"_s));
    EXPECT_TRUE(textos.contains(u"Firma del cajero"_s));
    EXPECT_TRUE(textos.contains(u"500.00"_s));
    EXPECT_TRUE(textos.contains(u"PRUEBA"_s));
    // The document must be ended after the last thing drawn on it.
    EXPECT_EQ(llamadas.last().operacion, u"FinDocumento"_s);
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
}
