// Usage: bench_inicio [COUNT]
// Times the start road on a demo company (a current-schema test database with db/demo.sql) on
// the running test server: from the start routine's first step to the login window waiting,
// and from the login accepted to the main window's opening returned. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "bench/EntornoBench.h"
#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/FrmInicio.h"
#include "login/SecuenciaInicio.h"
#include "platform/CopiasPrograma.h"
#include "shell/RegistroPrincipal.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the start routine repeatedly inside one process and splits each pass into two times.
// Preparar sets up what the routine needs: demo data, a user and the two station files. Main calls
// back when the login window shows, and that callback fills in the user and presses the button, so
// one clock serves both halves. This key has to be the same in the installation, the user row and
// the connection file.
const QByteArray clave("Bn4Kx8Wq2Z");

// Takes its own copy because it sorts, and reads the first value before the order is lost. 20 runs
// give the mean of the 10th and 11th values, 3 runs the 2nd. ms must not be empty.
void Informar(const char* que, std::vector<double> ms)
{
    const double primera = ms.front(); // cold: the first statements, windows and fonts
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double mediana = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("%-34s first %7.1f ms   median %7.1f ms   max %7.1f ms   (%zu runs)\n", que,
                primera, mediana, ms.back(), n);
}

bool Preparar(BaseDePrueba& bd)
{
    Conexion& c = bd.ConexionPrueba();
    ErrorBd error;
    if (!EjecutarScript(c, QStringLiteral(KORVATEL_FUENTE "/db/demo.sql"), &error)) {
        std::fprintf(stderr, "db/demo.sql: %s\n", qPrintable(error.Mensaje));
        return false;
    }
    // The station's box has an open period, so the start asks nothing.
    if (!c.Ejecutar(u"DELETE FROM cortecaja WHERE NumeroCaja = 1"_s)
        || !c.Ejecutar(u"INSERT INTO cortecaja (NumeroCaja, CorteRealizado) VALUES (1, 0)"_s)
        || !c.Ejecutar(u"INSERT INTO usuario (Usuario, Nombre, Contrasena) VALUES ('medida', "
                       "'Medida', AES_ENCRYPT('clave', ?))"_s,
                       {QString::fromLatin1(clave)})) {
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
        return false;
    }
    const DatosServidor& s = BaseDePrueba::Servidor();
    RegistroConexion registro;
    registro.Codigo = u"001"_s;
    registro.Descripcion = u"Demo"_s;
    registro.BaseDatos = bd.Nombre();
    registro.Servidor = s.servidor;
    registro.Usuario = s.usuario;
    registro.Contrasena = Encriptar(s.contrasena.toLatin1(), 1, clave);
    registro.NombreConexion = u"demo"_s;
    registro.Puerto = s.puerto;
    registro.Posicion = 1;
    ValoresEstacion estacion;
    // The same box whose period is opened above.
    estacion.CajaEstacion = u"1"_s;
    return EscribirArchivoEstacion(RutaPrograma(u"beep.dat"_s), estacion)
        && EscribirArchivoConexiones(RutaPrograma(u"beep2.dat"_s), {registro});
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // Chosen before the registration below, so that it already finds the bench's own folder.
    UsarCarpetaCopias(entorno.Ruta(u"copias"_s));
    RegistrarCopiaPrograma();
    if (!Instalacion().GuardarClaveContrasenas(clave))
        return 1;

    // Text that is not a number reads as 0 and becomes 1, so Informar gets at least one value.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BaseDePrueba bd(VersionActual);
    // No test is running here, so an assertion that failed while the database was built is kept in
    // the ad hoc result. It is looked at first, before Preparar uses the database.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() || !Preparar(bd))
        return 1;

    RegistrarVentanasPrincipal();

    std::vector<double> hastaLogin;
    std::vector<double> hastaPrincipal;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        qint64 aceptado = 0;
        OpcionesInicio opciones;
        // Runs inside Main, once the clock below has started. Filling the fields is left out of
        // both times: with the window at 80 ms, the fields filled at 82 and Main back at 200, the
        // entries are 80 and 118.
        opciones.alMostrarLogin = [&](FrmInicio& ventana) {
            hastaLogin.push_back(double(reloj.nsecsElapsed()) / 1e6);
            ventana.Combo1->setCurrentText(u"medida"_s);
            ventana.txtPassword->setText(u"clave"_s);
            aceptado = reloj.nsecsElapsed();
            ventana.CmdAceptar->click();
        };
        reloj.start();
        if (!Main(opciones)) {
            std::fprintf(stderr, "run %d: the start road did not reach the main window\n", i + 1);
            return 1;
        }
        hastaPrincipal.push_back(double(reloj.nsecsElapsed() - aceptado) / 1e6);
        // The next pass must begin like a fresh start, so the windows are closed, their pending
        // events handled and the logged-in user dropped, all outside the measured time.
        for (QWidget* ventana : QApplication::topLevelWidgets())
            ventana->close();
        QApplication::processEvents();
        modModulo::UsuarioActual.reset();
    }
    Informar("start to login window", hastaLogin);
    Informar("login accepted to main window", hastaPrincipal);
    return 0;
}
