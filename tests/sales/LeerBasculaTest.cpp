/*
 * Drives bascula.Leer() against a test serial port. A test stores settings through Registro,
 * queues the port's answer and the dialog replies, calls Leer, and then checks the returned text,
 * the bytes the port received, the messages shown and that the port is closed. Three outcomes are
 * told apart: a text with the reading, an empty text after the time limit or a failure that was
 * shown, and no value at all, without message, when the settings name no usable port or line.
 * Answers and replies must be queued before Leer, because it returns only when the reading is
 * over. The one test without a port checks how the line settings become a termios mode.
 */
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "core/Registro.h"
#include "sales/LeerBascula.h"
#include "support/DialogosGuionados.h"
#include "support/PuertoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString seccion = u"BASCULA"_s;

// Builds the expected message from an errno value: the system's own text, then the number, so
// EINVAL ends in " - 22" on Linux. strerror answers in the locale's encoding, hence fromLocal8Bit
// rather than fromUtf8.
QString MensajeDeFallo(int numero)
{
    return u"No se pudo abrir la bascula "_s + QString::fromLocal8Bit(std::strerror(numero))
        + u" - "_s + QString::number(numero);
}

class LeerBasculaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside Iniciar leaves only Iniciar; the macro makes SetUp stop as
        // well, so no test body runs without its port.
        ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(3));
        // Only the port is stored here. A test that writes no other key reads with the defaults
        // for speed, bits, parity and request.
        Poner(u"Puerto"_s, u"COM3"_s);
    }

    void Poner(const QString& clave, const QString& valor)
    {
        Registro().SaveSetting(seccion, clave, valor);
    }

    void ExpectSinMensajes() { EXPECT_TRUE(guion.Vistos().empty()); }

    PuertoDePrueba puerto;
    DialogosGuionados guion;
    LeerBascula bascula;
};

TEST_F(LeerBasculaTest, ConLosAjustesPorDefectoPideConPYQuitaLaMarca)
{
    struct Caso
    {
        const char* nombre;
        std::vector<QByteArray> piezas;
        QString resultado;
    };
    // The mark "kg" may be split between pieces ("50k" and then "g"), so it has to be looked for
    // in the joined text. Each occurrence is cut out and the rest stays as it came: leading
    // blanks, sign and line ends, as "-0.5\r\nkg\r\n" gives "-0.5\r\n\r\n".
    const Caso casos[] = {
        {"de una vez", {"  1.250kg"}, u"  1.250"_s},
        {"en tres piezas", {"  1.2", "50k", "g"}, u"  1.250"_s},
        {"la marca dos veces", {"kg  1.250kg"}, u"  1.250"_s},
        {"signo y fin de linea quedan", {"-0.5\r\nkg\r\n"}, u"-0.5\r\n\r\n"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        puerto.Responder(1, caso.piezas);
        EXPECT_EQ(bascula.Leer(), std::optional<QString>(caso.resultado));
        // 0x50 is the letter P. Every round expects exactly one byte, so a request sent twice
        // would fail here.
        EXPECT_EQ(puerto.Recibido().toHex(), QByteArray("50"));
        EXPECT_FALSE(bascula.PuertoAbierto());
    }
    ExpectSinMensajes();
}

TEST_F(LeerBasculaTest, SinLaMarcaExactaTerminaAlLimiteYLiberaElPuerto)
{
    // The mark is compared with its case, so "KG" does not end the reading. The text received so
    // far is dropped: the result is empty, not "  1.250KG".
    puerto.Responder(1, {"  1.250KG"});
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(QString()));
    // The lower bound shows that the reading waited its full time, the upper one that it ended by
    // the limit, with 1500 ms to spare for a slow machine.
    EXPECT_GE(reloj.elapsed(), LeerBascula::Limite);
    EXPECT_LT(reloj.elapsed(), LeerBascula::Limite + 1500);
    EXPECT_FALSE(bascula.PuertoAbierto());
    ExpectSinMensajes();
    // Closed for good: the next reading opens it and reads.
    puerto.Responder(1, {"2.000kg"});
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(u"2.000"_s));
}

TEST_F(LeerBasculaTest, SolicitudQueNoEsUnCodigoMuestraElFallo)
{
    // The setting holds the code of the byte as a number, so the letter itself is refused like 256
    // and -1, the values just outside 0 to 255, and like an empty text.
    for (const QString& solicitud : {u"P"_s, u"256"_s, u"-1"_s, u""_s}) {
        SCOPED_TRACE(solicitud.toStdString());
        // The failure message comes up inside Leer, so its reply has to be waiting before the
        // call.
        guion.Responder(Respuesta::Aceptar);
        Poner(u"Solicitud"_s, solicitud);
        EXPECT_EQ(bascula.Leer(), std::optional<QString>(QString()));
        EXPECT_FALSE(bascula.PuertoAbierto());
        ASSERT_EQ(guion.Vistos().size(), 1u);
        const DialogosGuionados::Visto& visto = guion.Vistos()[0];
        EXPECT_EQ(visto.texto, MensajeDeFallo(EINVAL));
        EXPECT_EQ(visto.titulo, u"Korvatel"_s);
        EXPECT_EQ(visto.botones, Botones::Aceptar);
        // Empties the record of dialogs, so that the count of one holds for the next value too.
        guion.Limpiar();
    }
    // Nothing reached the device in any of the four rounds: a bad request code is never sent in
    // part or as another byte.
    EXPECT_TRUE(puerto.Leer(0).isEmpty());
    // Any code from 0 to 255 is one byte.
    Poner(u"Solicitud"_s, u"255"_s);
    puerto.Responder(1, {"1kg"});
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(u"1"_s));
    EXPECT_EQ(puerto.Recibido().toHex(), QByteArray("ff"));
}

TEST_F(LeerBasculaTest, UnDispositivoQueNoEsUnaLineaMuestraElFallo)
{
    QTemporaryDir carpeta;
    // A regular file can be opened but is no terminal, so the terminal calls on it fail with
    // ENOTTY. The file staying at size 0 shows that no request was written before that failure.
    const QString archivo = carpeta.filePath(u"archivo"_s);
    QFile vacio(archivo);
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    // The "Puertos" section maps a COM name to the path of its device, which lets the test put any
    // path behind COM5.
    Registro().SaveSetting(u"Puertos"_s, u"COM5"_s, archivo);
    Poner(u"Puerto"_s, u"COM5"_s);
    guion.Responder(Respuesta::Aceptar);
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(QString()));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, MensajeDeFallo(ENOTTY));
    EXPECT_EQ(QFileInfo(archivo).size(), 0);
    EXPECT_FALSE(bascula.PuertoAbierto());
}

TEST_F(LeerBasculaTest, PuertoQueNoEsUnComExistenteTerminaSinResultadoNiMensaje)
{
    QTemporaryDir carpeta;
    const QString falta = carpeta.filePath(u"ttyFalta"_s);
    Registro().SaveSetting(u"Puertos"_s, u"COM7"_s, falta);
    // The names fail for different reasons: not a COM port, numbers 0 and 100 out of range, lower
    // case, a device path in place of a COM name, and COM7, whose mapped path does not exist. All
    // give nullopt, not the empty text of a failed reading.
    for (const QString& nombre :
         {u"X"_s, u"LPT1"_s, u"COM0"_s, u"COM100"_s, u"com3"_s, puerto.Dispositivo(), u"COM7"_s}) {
        SCOPED_TRACE(nombre.toStdString());
        Poner(u"Puerto"_s, nombre);
        EXPECT_EQ(bascula.Leer(), std::nullopt);
    }
    // Trying to open a missing device must not create a file at its path.
    EXPECT_FALSE(QFileInfo::exists(falta));
    EXPECT_TRUE(puerto.Leer(0).isEmpty());
    ExpectSinMensajes();
}

TEST_F(LeerBasculaTest, PuertosMayoresQueNueveSeLeen)
{
    PuertoDePrueba doce;
    ASSERT_NO_FATAL_FAILURE(doce.Iniciar(12));
    Poner(u"Puerto"_s, u"COM12"_s);
    doce.Responder(1, {"0.750kg"});
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(u"0.750"_s));
    EXPECT_EQ(doce.Recibido().toHex(), QByteArray("50"));
    // The port of SetUp, number 3, stays silent, so COM12 was not taken for another port.
    EXPECT_TRUE(puerto.Leer(0).isEmpty());
}

// A pseudo-terminal keeps the speed, stop bits and the kind of parity of what it is set to, but
// always reports 8 data bits without parity: those two are checked on the mode the line sets.
TEST_F(LeerBasculaTest, LaLineaTomaLosAjustesGuardados)
{
    struct Caso
    {
        const char* baudios;
        const char* datos;
        const char* parada;
        const char* paridad;
        std::vector<const char*> stty; // as `stty -a` words them
    };
    // termios has one flag for more than one stop bit, so "1.5" with 5 data bits reads back as
    // cstopb, just like "2". Mark and space parity are cmspar with and without parodd.
    const Caso casos[] = {
        {"19200", "7", "2", "Par", {"speed 19200 baud", " cstopb ", " -parodd ", " -cmspar "}},
        {"9600", "8", "1", "Ninguna", {"speed 9600 baud", " -cstopb ", " -parodd ", " -cmspar "}},
        {"4800", "5", "1.5", "Impar", {"speed 4800 baud", " cstopb ", " parodd ", " -cmspar "}},
        {"115200", "6", "1", "Marca", {"speed 115200 baud", " -cstopb ", " parodd ", " cmspar "}},
        {"1200", "8", "1", "Espacio", {"speed 1200 baud", " -parodd ", " cmspar "}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.baudios);
        Poner(u"Baudios"_s, QString::fromUtf8(caso.baudios));
        Poner(u"BitsDatos"_s, QString::fromUtf8(caso.datos));
        Poner(u"BitsParada"_s, QString::fromUtf8(caso.parada));
        Poner(u"Paridad"_s, QString::fromUtf8(caso.paridad));
        puerto.Responder(1, {"1kg"});
        EXPECT_EQ(bascula.Leer(), std::optional<QString>(u"1"_s));
        puerto.Recibido();
        // Line ends and semicolons become blanks and one is added at the end, so each word can be
        // searched with a blank on both sides. Otherwise "parodd" would also be found within
        // "-parodd".
        const QString stty = puerto.Stty().replace(u'\n', u' ').replace(u';', u' ') + u' ';
        for (const char* palabra : caso.stty)
            EXPECT_TRUE(stty.contains(QString::fromUtf8(palabra))) << palabra << "\n" << stty;
        // No flow control, whatever the line held before.
        for (const char* palabra : {" -crtscts ", " -ixon ", " -ixoff ", " clocal ", " -icanon "})
            EXPECT_TRUE(stty.contains(QString::fromUtf8(palabra))) << palabra << "\n" << stty;
    }
    ExpectSinMensajes();
}

TEST(LineaSerieTest, ElModoLlevaTamanoParidadYParada)
{
    struct Caso
    {
        AjustesLinea ajustes;
        tcflag_t tamano;
        tcflag_t paridad; // PARENB, PARODD and CMSPAR
        speed_t velocidad;
    };
    const Caso casos[] = {
        {{19200, 7, 2, Paridad::Par}, CS7, PARENB, B19200},
        {{9600, 8, 1, Paridad::Ninguna}, CS8, 0, B9600},
        {{300, 5, 1, Paridad::Impar}, CS5, PARENB | PARODD, B300},
        {{921600, 6, 2, Paridad::Marca}, CS6, PARENB | PARODD | CMSPAR, B921600},
        {{110, 8, 1, Paridad::Espacio}, CS8, PARENB | CMSPAR, B110},
    };
    // The starting mode has nearly everything set that the result must not keep: flow control,
    // line editing, echo, odd parity and two stop bits. A ModoDeLinea that only added flags would
    // pass from a zeroed termios but not from this one.
    termios antes{};
    antes.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
    antes.c_iflag = IXON | IXOFF | ICRNL;
    antes.c_lflag = ICANON | ECHO;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ajustes.baudios);
        ASSERT_TRUE(LineaSerie::AjustesValidos(caso.ajustes));
        const termios modo = ModoDeLinea(antes, caso.ajustes);
        EXPECT_EQ(modo.c_cflag & CSIZE, caso.tamano);
        EXPECT_EQ(modo.c_cflag & (PARENB | PARODD | CMSPAR), caso.paridad);
        EXPECT_EQ(bool(modo.c_cflag & CSTOPB), caso.ajustes.bitsParada == 2);
        // The mask also covers CRTSCTS, so one comparison proves that it was cleared and that
        // CLOCAL and CREAD were set.
        EXPECT_EQ(modo.c_cflag & (CRTSCTS | CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(modo.c_iflag & (IXON | IXOFF | IXANY | ICRNL), tcflag_t(0));
        EXPECT_EQ(modo.c_lflag & (ICANON | ECHO), tcflag_t(0));
        EXPECT_EQ(cfgetispeed(&modo), caso.velocidad);
        EXPECT_EQ(cfgetospeed(&modo), caso.velocidad);
    }
    // Each entry breaks one rule: a speed termios has no constant for, speed 0, which termios uses
    // to hang up, data bits outside 5 to 8, and stop bits other than 1 or 2.
    for (const AjustesLinea& mal :
         {AjustesLinea{12345, 8, 1}, AjustesLinea{0, 8, 1}, AjustesLinea{9600, 9, 1},
          AjustesLinea{9600, 4, 1}, AjustesLinea{9600, 8, 3}, AjustesLinea{9600, 8, 0}})
        EXPECT_FALSE(LineaSerie::AjustesValidos(mal)) << mal.baudios << " " << mal.bitsDatos;
}

TEST_F(LeerBasculaTest, AjustesQueLaLineaNoTomaTerminanSinResultadoNiMensaje)
{
    struct Caso
    {
        const char* clave;
        const char* valor;
    };
    const Caso casos[] = {
        {"Baudios", "12345"}, {"Baudios", "rapido"}, {"BitsDatos", "9"},
        {"BitsDatos", "4"},   {"BitsParada", "3"},   {"Paridad", "Otra"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + "=" + caso.valor);
        // All four keys go back to their defaults before one bad value is stored. Otherwise the
        // bad speed of the first round would make the later rounds pass on its own.
        Registro().DeleteSetting(seccion, u"Baudios"_s);
        Registro().DeleteSetting(seccion, u"BitsDatos"_s);
        Registro().DeleteSetting(seccion, u"BitsParada"_s);
        Registro().DeleteSetting(seccion, u"Paridad"_s);
        Poner(QString::fromUtf8(caso.clave), QString::fromUtf8(caso.valor));
        EXPECT_EQ(bascula.Leer(), std::nullopt);
        EXPECT_FALSE(bascula.PuertoAbierto());
    }
    EXPECT_TRUE(puerto.Leer(0).isEmpty());
    ExpectSinMensajes();
}

TEST_F(LeerBasculaTest, UnaSegundaLecturaCierraLaPrimera)
{
    std::optional<QString> segunda;
    // The second reading starts from the event loop that the first one runs while it waits, so it
    // is nested inside it on the same object. It has to fire before the first reaches its time
    // limit.
    QTimer::singleShot(300, [&] { segunda = bascula.Leer(); });
    // The scale answers once both requests came.
    puerto.Responder(2, {"  2.000kg"});
    guion.Responder(Respuesta::Aceptar);
    // The nested call closes the port under the first reading, which then fails with EBADF and an
    // empty text, while the second gets the answer. The two bytes received show that both had sent
    // their request.
    EXPECT_EQ(bascula.Leer(), std::optional<QString>(QString()));
    EXPECT_EQ(segunda, std::optional<QString>(u"  2.000"_s));
    EXPECT_EQ(puerto.Recibido().toHex(), QByteArray("5050"));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, MensajeDeFallo(EBADF));
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
    EXPECT_FALSE(bascula.PuertoAbierto());
}

} // namespace
